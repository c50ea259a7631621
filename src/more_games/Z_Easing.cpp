/*
 * Turns elapsed time into an eased value. progress() gives the elapsed share, each curve bends it
 * into a shape that goes from 0 to about 1, and apply() cuts shape x factor to whole steps before
 * scaling by ratioValue. The share is not capped, so a dt beyond animationTime carries a curve
 * past its end.
 */
#include "more_games/Z_Easing.h"

#include <cmath>

namespace more_games {

namespace {

// The share of the run at dt; a run of no length is over once time has passed.
double progress(double dt, double animationTime) {
    // Written as a negation so that a NaN duration also lands here, not in the division.
    if (!(animationTime > 0)) return dt > 0 ? 1.0 : 0.0;
    const double p = dt / animationTime;
    return std::isfinite(p) ? p : 0.0;
}

double apply(double origin, double shape, double ratioValue, double factor) {
    return origin + Z_Easing::wholePart(shape * factor) * ratioValue;
}

}  // namespace

double Z_Easing::wholePart(double v) {
    if (!std::isfinite(v)) return 0.0;
    // The nudge points away from zero: 0.29 x 100 gives 28.999999999999996, which becomes 29, not
    // 28.
    return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9));
}

double Z_Easing::normal(double origin, double dt, double animationTime, double ratioValue, double factor) {
    return apply(origin, progress(dt, animationTime), ratioValue, factor);
}

double Z_Easing::easeIn(double origin, double dt, double animationTime, double ratioValue, double factor) {
    const double p = progress(dt, animationTime);
    return apply(origin, p * p * p, ratioValue, factor);
}

double Z_Easing::easeOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    const double q = progress(dt, animationTime) - 1;
    return apply(origin, q * q * q + 1, ratioValue, factor);
}

double Z_Easing::easeInOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    const double q = 2 * progress(dt, animationTime);
    // The halves meet at 0.5 when q is 1; a share of 0.25 gives 0.0625 and 0.75 gives 0.9375.
    const double shape = q < 1 ? q * q * q / 2 : ((q - 2) * (q - 2) * (q - 2) + 2) / 2;
    return apply(origin, shape, ratioValue, factor);
}

double Z_Easing::elasticOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    const double p = progress(dt, animationTime);
    // The sine peaks at about 1.236 near p = 0.89, then falls back to about 1 at p = 1.
    return apply(origin, 1.23607 * std::sin(2.19911 * p * p * p), ratioValue, factor);
}

double Z_Easing::strongElasticOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    const double p = progress(dt, animationTime);
    return apply(origin, 1.7013 * std::sin(2.51327 * p * p * p), ratioValue, factor);
}

}  // namespace more_games

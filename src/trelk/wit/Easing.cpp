/*
 * Turns elapsed time into an eased value in three stages: progress() gives the share of the run, a
 * curve bends that share into a shape, and apply() cuts shape x factor to whole steps before
 * scaling by ratioValue and adding origin. The rest moves curves in and out of script values.
 * kCurves and the values built in curveValue() share one index order, and value() and fromValue()
 * depend on that to find the same curve in both directions.
 */
#include "trelk/wit/Easing.h"

#include <cmath>
#include <iterator>

namespace trelk::wit {

namespace {

// The full travel is factor x ratioValue. With origin 10, ratioValue 0.2 and factor 1000, easeIn
// at a quarter of the run has shape 0.015625, so 15.625 becomes 15 steps and the answer is 13.
double apply(double origin, double shape, double ratioValue, double factor) {
    return origin + Easing::wholePart(shape * factor) * ratioValue;
}

// The function value that carries a curve, so an options record can hand it back unchanged.
struct CurveValue {
    Easing::Curve curve;
    platform::Value operator()(const platform::List& args) const {
        // Missing arguments read as 0. Without a factor the step count is 0, so the curve answers
        // origin.
        auto arg = [&args](std::size_t i) { return i < args.size() ? args[i].toNumber() : 0.0; };
        return curve(arg(0), arg(1), arg(2), arg(3), arg(4));
    }
};

}  // namespace

double Easing::progress(double dt, double animationTime) {
    // Written as a negation so that a NaN length also lands here instead of reaching the division.
    if (!(animationTime > 0)) return dt > 0 ? 1.0 : 0.0;
    double p = dt / animationTime;
    // The share is not clamped: a dt past animationTime gives more than 1, and the curves carry on
    // beyond their end.
    return std::isfinite(p) ? p : 0.0;
}

double Easing::wholePart(double v) {
    if (!std::isfinite(v)) return 0.0;
    // The nudge follows the sign, so 289.9999999999 counts as 290 and -2.7 still becomes -2.
    return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9));
}

double Easing::normal(double origin, double dt, double animationTime, double ratioValue, double factor) {
    return apply(origin, progress(dt, animationTime), ratioValue, factor);
}

double Easing::easeIn(double origin, double dt, double animationTime, double ratioValue, double factor) {
    double p = progress(dt, animationTime);
    return apply(origin, p * p * p, ratioValue, factor);
}

double Easing::easeOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    double q = progress(dt, animationTime) - 1;
    return apply(origin, q * q * q + 1, ratioValue, factor);
}

double Easing::easeInOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    double q = 2 * progress(dt, animationTime);
    // Two cubic halves meet at 0.5 when q is 1. A share of 0.25 gives 0.0625 and 0.75 gives
    // 0.9375.
    double shape = q < 1 ? q * q * q / 2 : ((q - 2) * (q - 2) * (q - 2) + 2) / 2;
    return apply(origin, shape, ratioValue, factor);
}

double Easing::elasticOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    double p = progress(dt, animationTime);
    // The sine passes its peak before the run ends: the shape reaches about 1.236 near p = 0.89,
    // then falls back to 1 at p = 1.
    return apply(origin, 1.23607 * std::sin(2.19911 * p * p * p), ratioValue, factor);
}

double Easing::strongElasticOut(double origin, double dt, double animationTime, double ratioValue, double factor) {
    double p = progress(dt, animationTime);
    return apply(origin, 1.7013 * std::sin(2.51327 * p * p * p), ratioValue, factor);
}

// One shared function value per curve: a copy of a Value shares its function, so identity
// tells which curve an options record carries.
namespace {
constexpr Easing::Curve kCurves[] = {&Easing::normal,  &Easing::easeIn,     &Easing::easeOut,
                                     &Easing::easeInOut, &Easing::elasticOut, &Easing::strongElasticOut};
const platform::Value& curveValue(std::size_t i) {
    static const platform::Value values[] = {
        platform::Value(platform::Function(CurveValue{kCurves[0]})), platform::Value(platform::Function(CurveValue{kCurves[1]})),
        platform::Value(platform::Function(CurveValue{kCurves[2]})), platform::Value(platform::Function(CurveValue{kCurves[3]})),
        platform::Value(platform::Function(CurveValue{kCurves[4]})), platform::Value(platform::Function(CurveValue{kCurves[5]}))};
    return values[i];
}
}  // namespace

platform::Value Easing::value(Curve curve) {
    for (std::size_t i = 0; i < std::size(kCurves); ++i)
        if (kCurves[i] == curve) return curveValue(i);
    if (!curve) return platform::Value(nullptr);
    // A curve outside the table gets a new function value on each call, and fromValue() answers
    // null for it.
    return platform::Value(platform::Function(CurveValue{curve}));
}

Easing::Curve Easing::fromValue(const platform::Value& value) {
    if (!value.isFunction()) return nullptr;
    for (std::size_t i = 0; i < std::size(kCurves); ++i)
        if (curveValue(i) == value) return kCurves[i];
    return nullptr;
}

Easing::Curve Easing::byName(std::string_view name) {
    if (name == "normal") return &Easing::normal;
    if (name == "easeIn") return &Easing::easeIn;
    if (name == "easeOut") return &Easing::easeOut;
    if (name == "easeInOut") return &Easing::easeInOut;
    if (name == "elasticOut") return &Easing::elasticOut;
    if (name == "strongElasticOut") return &Easing::strongElasticOut;
    return nullptr;
}

}  // namespace trelk::wit

#pragma once
// The cross-promotion module's easing table: six curves over the elapsed share of a run,
// quantised to whole steps. Each answers origin + whole part of (f(p) x factor) x ratioValue,
// p = dt / animationTime, so with the defaults a value moves in thousandths of its way.

namespace more_games {

class Z_Easing {
public:
    // (origin, dt in whole ms, animationTime, ratioValue, factor) -> the value at dt.
    using Curve = double (*)(double origin, double dt, double animationTime, double ratioValue, double factor);

    static double normal(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double easeIn(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double easeOut(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double easeInOut(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double elasticOut(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double strongElasticOut(double origin, double dt, double animationTime, double ratioValue, double factor);

    // The whole part toward zero, forgiving the last bits of a product such as 0.29 x 1000.
    [[nodiscard]] static double wholePart(double v);
};

}  // namespace more_games

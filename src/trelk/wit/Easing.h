#pragma once
// The animator's easing table: six curves over the elapsed share of a run, quantised to whole
// steps. Each answers origin + whole part of (f(p) x factor) x ratioValue, p = dt / animationTime,
// so with the defaults a value moves in thousandths of its way.

#include <functional>
#include <string_view>

#include "platform/core/Value.h"

namespace trelk::wit {

class Easing {
public:
    // (origin, dt in whole ms, animationTime, ratioValue, factor) -> the value at dt.
    using Curve = double (*)(double origin, double dt, double animationTime, double ratioValue, double factor);

    static double normal(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double easeIn(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double easeOut(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double easeInOut(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double elasticOut(double origin, double dt, double animationTime, double ratioValue, double factor);
    static double strongElasticOut(double origin, double dt, double animationTime, double ratioValue, double factor);

    // A curve as a function value for options records ("ease"); fromValue reads it back,
    // answering null for any other value.
    [[nodiscard]] static platform::Value value(Curve curve);
    [[nodiscard]] static Curve fromValue(const platform::Value& value);
    // One of the six by its name, or null.
    [[nodiscard]] static Curve byName(std::string_view name);

    // The share of the run at dt. A run of no length is at its start until time has passed.
    [[nodiscard]] static double progress(double dt, double animationTime);
    // The whole part toward zero, forgiving the last bits of a product such as 0.29 x 1000.
    [[nodiscard]] static double wholePart(double v);
};

}  // namespace trelk::wit

/*
 * Turns an easing name into a function of progress from 0 to 1. A name is split into a family and
 * a form, the family gives an ease-in curve, and build derives the asked form from it. Linear
 * names are handled apart, and a name that does not resolve gets the default curve.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <map>
#include <string>

namespace platform {

namespace {

double bounceOut(double t) {
    // Four arcs of the same parabola, each meeting the next at height 1. The second has its low
    // point of 0.75 at t = 1.5 / 2.75.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

using Curve = double (*)(double);

// Each family as its ease-in curve; out and in-out are derived from it.
const std::map<std::string, Curve, std::less<>>& families() {
    static const std::map<std::string, Curve, std::less<>> f = {
        {"Quad", [](double t) { return t * t; }},
        {"Cubic", [](double t) { return t * t * t; }},
        {"Quart", [](double t) { return t * t * t * t; }},
        {"Quint", [](double t) { return t * t * t * t * t; }},
        {"Sine", [](double t) { return 1 - std::cos(t * M_PI / 2); }},
        {"Expo", [](double t) { return t == 0 ? 0.0 : std::pow(2, 10 * (t - 1)); }},
        {"Circ", [](double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }},
        {"Back", [](double t) { const double s = 1.70158; return t * t * ((s + 1) * t - s); }},
        {"Elastic", [](double t) {
             // The ends are returned exactly, as the formula would give about -0.0005 at t = 0.
             if (t == 0 || t == 1) return t;
             const double p = 0.3, s = p / 4;
             double u = t - 1;
             return -(std::pow(2, 10 * u) * std::sin((u - s) * (2 * M_PI) / p));
         }},
        {"Bounce", [](double t) { return 1 - bounceOut(1 - t); }},
    };
    return f;
}

EaseFunction build(Curve in, std::string_view form) {
    if (form == "easeIn") return [in](double t) { return in(t); };
    if (form == "easeOut") return [in](double t) { return 1 - in(1 - t); };
    // Two half-size copies that meet at 0.5. With Quad, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    return [in](double t) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; };
}

bool splitName(std::string_view name, Curve& curve, std::string_view& form) {
    auto dot = name.find('.');
    // A bare form such as "easeOut" means Quad. On failure form may already be written, but curve
    // is left as it was.
    std::string_view family = dot == std::string_view::npos ? "Quad" : name.substr(0, dot);
    form = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (form != "easeIn" && form != "easeOut" && form != "easeInOut") return false;
    auto it = families().find(family);
    if (it == families().end()) return false;
    curve = it->second;
    return true;
}

}  // namespace

EaseFunction Ease::byName(std::string_view name) {
    if (name == "linear" || name == "Linear.easeNone" || name == "Linear.easeIn" || name == "Linear.easeOut" ||
        name == "Linear.easeInOut") {
        return [](double t) { return t; };
    }
    Curve curve = nullptr;
    std::string_view form;
    if (splitName(name, curve, form)) return build(curve, form);
    // The result is not checked, so DEFAULT must be a name that splitName accepts; otherwise curve
    // stays null and the returned function would call it.
    splitName(DEFAULT, curve, form);
    return build(curve, form);
}

bool Ease::known(std::string_view name) {
    if (name.substr(0, 6) == "linear" || name.substr(0, 7) == "Linear.") return true;
    Curve curve = nullptr;
    std::string_view form;
    return splitName(name, curve, form);
}

}  // namespace platform

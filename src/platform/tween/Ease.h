#pragma once
// Named easing curves of the tweening library: progress t in 0..1 to eased progress.
// Names: "linear", and for each family Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back,
// Elastic, Bounce the forms "Family.easeIn", "Family.easeOut", "Family.easeInOut".
// "easeIn", "easeOut", "easeInOut" alone mean the Quad family; "easeOut" is the default.

#include <functional>
#include <string_view>

namespace platform {

using EaseFunction = std::function<double(double)>;

class Ease {
public:
    static constexpr std::string_view DEFAULT = "easeOut";
    // The curve for a name; an unknown name answers the default curve.
    [[nodiscard]] static EaseFunction byName(std::string_view name);
    [[nodiscard]] static bool known(std::string_view name);
};

}  // namespace platform

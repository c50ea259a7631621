#pragma once
// Small arithmetic over named numbers, for symbol families: "10+n*5", "n%3", "floor(n/4)",
// "n%2==0 ? 40 : 60", "rnd(n)". Operators + - * / % ^, comparisons, && || !, ?: and the
// functions floor ceil round abs sqrt sin cos (degrees) min max pow clamp lerp mod rnd.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Expression {
public:
    using Variables = std::map<std::string, double, std::less<>>;

    // The value of the text, or nullopt with a reason in error.
    [[nodiscard]] static std::optional<double> evaluate(std::string_view text, const Variables& vars,
                                                        std::string* error = nullptr);
    // A repeatable number in [0, 1) for any input: the same n gives the same value on every run.
    [[nodiscard]] static double hash01(double n);
};

}  // namespace platform

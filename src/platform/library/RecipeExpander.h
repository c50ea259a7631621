#pragma once
// Expands a family block into many symbols from one template. In every string of the
// template "{expr}" is replaced by the value of the expression (the member number is n;
// "{n:03}" pads to three digits) and a string that starts with "=" becomes the number it
// computes; {"choose": "n%3", "of": [a, b, c]} picks one variant; "vars" names computed
// values; "overrides" patches chosen members.

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/library/Expression.h"

namespace platform {

class RecipeExpander {
public:
    using Json = nlohmann::ordered_json;
    struct Member {
        std::string name;
        long long number = 0;
        Json symbol;
    };
    static constexpr int MAX_MEMBERS = 10000;
    // Problems are appended to errors as whole texts naming the file and the family. Without
    // `symbols` only the members' names and numbers are worked out (and the family's own
    // problems found); expandMember makes one member's symbol later.
    [[nodiscard]] static std::vector<Member> expand(const Json& family, const std::string& file,
                                                    std::vector<std::string>& errors, bool symbols = true);
    // The symbol of the member numbered n; a template fault already in `faults` is not repeated.
    [[nodiscard]] static Json expandMember(const Json& family, long long n, const std::string& file,
                                           std::vector<std::string>& errors, std::set<std::string>& faults);
    // Leaves out of errors the template faults already in `faults` (and adds the new ones).
    static void dropRepeated(std::vector<std::string>& errors, std::set<std::string>& faults);
    // One value expanded under the given names; problems go to errors with the context prefixed.
    [[nodiscard]] static Json expandValue(const Json& value, const Expression::Variables& vars,
                                          const std::string& context, std::vector<std::string>& errors);
    // Text with its "{expr}" placeholders replaced.
    [[nodiscard]] static std::string substitute(const std::string& text, const Expression::Variables& vars,
                                                const std::string& context, std::vector<std::string>& errors);
};

}  // namespace platform

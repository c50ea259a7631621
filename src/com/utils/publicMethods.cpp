/*
 * Answers two questions about a name, each in a single pass: one gathers digits and converts them
 * to a wrapped 32-bit int, the other cuts out the first run of name characters. No state is kept,
 * so calls may come in any order.
 */
#include "com/utils/publicMethods.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Value.h"

namespace com::utils {

namespace {
bool isNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// A number to a 32-bit int as the game's int conversion does: cut toward zero, wrapped.
int toInt32(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::fmod(std::trunc(d), 4294967296.0);
    // Lifts a negative remainder into the unsigned range: -1 becomes 4294967295, which casts back
    // to -1.
    if (t < 0) t += 4294967296.0;
    return static_cast<int>(static_cast<std::uint32_t>(t));
}
}  // namespace

int publicMethods::getNumber(std::string_view element) {
    std::string kept;
    for (std::size_t i = 0; i < element.size(); ++i) {
        const char c = element[i];
        const bool nonZeroDigit = c >= '1' && c <= '9';
        // Keeping the last character lets rochii10 give 10, while an inner zero is lost: x105
        // gives 15.
        if (nonZeroDigit || i + 1 == element.size()) kept += c;
    }
    if (kept.empty()) return 0;
    return toInt32(platform::parseNumber(kept));
}

std::string publicMethods::getName(std::string_view element) {
    std::size_t start = 0;
    while (start < element.size() && !isNameChar(element[start])) ++start;
    std::size_t end = start;
    while (end < element.size() && end - start < MAX_NAME_LENGTH && isNameChar(element[end])) ++end;
    return std::string(element.substr(start, end - start));
}

}  // namespace com::utils

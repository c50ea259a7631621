#pragma once
// Splits a library symbol name such as rochii12 into its category key (the first run of
// letters and underscores) and its item number. Numbers 1 to 99 read back exactly.

#include <cstddef>
#include <string>
#include <string_view>

namespace com::utils {

class publicMethods {
public:
    publicMethods() = delete;

    static constexpr std::size_t MAX_NAME_LENGTH = 100;

    // Digits 1-9 kept, every other character dropped except the last one; the kept text as a
    // whole number, or 0 when it is not one.
    [[nodiscard]] static int getNumber(std::string_view element);
    // The first run of up to 100 characters of A-Z, a-z and "_"; "" when there is none.
    [[nodiscard]] static std::string getName(std::string_view element);
};

}  // namespace com::utils

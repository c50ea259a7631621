#pragma once
// Where a won clip keeps its origin, which tells the reward panel how to draw it.

#include <string_view>

namespace gift_system {

struct GiftPosition {
    // The clip's origin is its centre.
    static constexpr std::string_view CENTER_POSITION = "center";
    // The clip's origin is its top-left corner.
    static constexpr std::string_view ZERO_POSITION = "zero";
};

}  // namespace gift_system

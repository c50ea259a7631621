#pragma once
// Where the banner stands: at the top edge (the default) or at the bottom edge.

#include <string_view>

namespace ads {

class adPosition {
public:
    static constexpr std::string_view TOP = "top";
    static constexpr std::string_view BOTTOM = "bottom";
};

}  // namespace ads

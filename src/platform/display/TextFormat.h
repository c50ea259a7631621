#pragma once
// How a text field's characters look. Unset fields take the field's defaults.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class TextAlign { Left, Center, Right, Justify };

struct TextFormat {
    std::optional<std::string> font;   // a font name; mapped to a bundled file
    std::optional<double> size;        // pixels
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<TextAlign> align;
    std::optional<double> leading;     // extra pixels between lines
    std::optional<double> letterSpacing;
};

}  // namespace platform

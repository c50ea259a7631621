#pragma once
// Reads the drawing steps of a library symbol (fills, lines, gradients, rectangles, circles,
// ellipses, paths) into graphics commands, and the library's colours. Problems go to the
// symbol's checks; a faulty step is left out and the rest of the drawing still loads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/library/JsonChecks.h"

namespace platform {

class DrawingParser {
public:
    using Json = JsonChecks::Json;

    explicit DrawingParser(JsonChecks& checks) : checks_(checks) {}

    // One step (an object) or a list of steps; the fill left open at the end is closed.
    [[nodiscard]] std::vector<GraphicsCommand> parse(const Json& steps, const std::string& where);

    // Colours: 0xRRGGBB numbers, "#rgb", "#rrggbb", "#rrggbbaa", "0xRRGGBB", "hsl(h, s, l)",
    // "hsla(h, s, l, a)", {"hsl": [h, s, l]} (s and l in percent) and a few names.
    struct Color {
        std::uint32_t rgb = 0;
        double alpha = 1.0;
    };
    [[nodiscard]] static std::optional<Color> parseColor(const Json& value);
    [[nodiscard]] static std::uint32_t hslToRgb(double hue, double saturation, double lightness);

private:
    void parseDrawingOp(const Json& op, Graphics& g, const std::string& where);
    void parsePath(const Json& path, Graphics& g, const std::string& where);
    void error(const std::string& where, const std::string& what) { checks_.error(where, what); }
    void checkKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known) {
        checks_.checkKeys(obj, where, known);
    }
    std::optional<double> number(const Json& obj, const char* key, const std::string& where) {
        return checks_.number(obj, key, where);
    }
    std::optional<std::string> text(const Json& obj, const char* key, const std::string& where) {
        return checks_.text(obj, key, where);
    }

    JsonChecks& checks_;
};

}  // namespace platform

#pragma once
// Reads one symbol's JSON into a SymbolDefinition, checking every key and type. A problem
// is reported as a text naming the file and the symbol, and only the faulty part is left
// out: the rest of the symbol still loads.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/library/SymbolDefinition.h"

namespace platform {

class SymbolParser {
public:
    using Json = nlohmann::ordered_json;
    using ImageCache = std::map<std::string, BitmapDataPtr, std::less<>>;

    // assetsFolder is where image paths start; images are loaded once through the cache.
    SymbolParser(std::string file, std::string assetsFolder, ImageCache& images, std::vector<std::string>& errors);

    [[nodiscard]] SymbolDefinitionPtr parse(const std::string& name, const Json& json);

    // Colours: 0xRRGGBB numbers, "#rgb", "#rrggbb", "#rrggbbaa", "0xRRGGBB", "hsl(h, s, l)",
    // "hsla(h, s, l, a)", {"hsl": [h, s, l]} (s and l in percent) and a few names.
    struct Color {
        std::uint32_t rgb = 0;
        double alpha = 1.0;
    };
    [[nodiscard]] static std::optional<Color> parseColor(const Json& value);
    [[nodiscard]] static std::uint32_t hslToRgb(double hue, double saturation, double lightness);

private:
    void error(const std::string& where, const std::string& what);
    void checkKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known);
    std::optional<double> number(const Json& obj, const char* key, const std::string& where);
    std::optional<bool> boolean(const Json& obj, const char* key, const std::string& where);
    std::optional<std::string> text(const Json& obj, const char* key, const std::string& where);
    int frameOf(const std::string& key, const std::string& where);

    std::vector<GraphicsCommand> parseDrawing(const Json& ops, const std::string& where);
    void parseDrawingOp(const Json& op, class Graphics& g, const std::string& where);
    void parsePath(const Json& path, class Graphics& g, const std::string& where);
    std::optional<ElementDef> parseElement(const Json& json, const std::string& where, bool timeline);
    void parseProps(const Json& obj, ElementProps& props, const std::string& where);
    void parseText(const Json& obj, TextDef& out, const std::string& where);
    void parseKeyframes(const Json& json, ElementDef& e, const std::string& where);
    std::optional<FrameAction> parseAction(const Json& json, const std::string& where);
    int lastFrameUsed(const ElementDef& e) const;

    std::string file_;
    std::string assets_;
    ImageCache& images_;
    std::vector<std::string>& errors_;
    std::string symbol_;
    SymbolDefinition* current_ = nullptr;
};

}  // namespace platform

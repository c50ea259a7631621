#pragma once
// Reads one symbol's JSON into a SymbolDefinition, checking every key and type. A problem
// is reported as a text naming the file and the symbol, and only the faulty part is left
// out: the rest of the symbol still loads.

#include <map>
#include <string>
#include <vector>

#include "platform/library/DrawingParser.h"
#include "platform/library/JsonChecks.h"
#include "platform/library/SymbolDefinition.h"

namespace platform {

// The symbol's structure: its kind, elements (instances, texts, images, drawings, nested
// children), their properties and keyframes, frames, labels and actions. Drawings are read by
// DrawingParser, the checks shared with it are JsonChecks.
class SymbolParser : private JsonChecks {
public:
    using Json = JsonChecks::Json;
    using ImageCache = std::map<std::string, BitmapDataPtr, std::less<>>;

    // assetsFolder is where image paths start; images are loaded once through the cache.
    SymbolParser(std::string file, std::string assetsFolder, ImageCache& images, std::vector<std::string>& errors);

    [[nodiscard]] SymbolDefinitionPtr parse(const std::string& name, const Json& json);

private:
    int frameOf(const std::string& key, const std::string& where);

    std::optional<ElementDef> parseElement(const Json& json, const std::string& where, bool timeline);
    void parseProps(const Json& obj, ElementProps& props, const std::string& where);
    void parseText(const Json& obj, TextDef& out, const std::string& where);
    void parseKeyframes(const Json& json, ElementDef& e, const std::string& where);
    std::optional<FrameAction> parseAction(const Json& json, const std::string& where);
    int lastFrameUsed(const ElementDef& e) const;

    std::string assets_;
    ImageCache& images_;
    DrawingParser drawing_{*this};
    SymbolDefinition* current_ = nullptr;
};

}  // namespace platform

#pragma once
// The parsed form of one library symbol: its kind, its own drawing, its children (elements)
// with their timeline spans and keyframes, its frames, labels and authored actions. Made
// once at load; every instance is built from it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DrawingData.h"
#include "platform/display/Graphics.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextField.h"

namespace platform {

struct SymbolDefinition;

// Transform and appearance values that an element or a keyframe may set.
struct ElementProps {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
};

struct Keyframe {
    int frame = 1;
    ElementProps props;
    bool tween = false;  // interpolate towards the next keyframe
};

struct TextDef {
    std::string text;
    TextFormat format;
    double width = 100.0;
    double height = 100.0;
    bool multiline = false;
    bool wordWrap = false;
    TextFieldAutoSize autoSize = TextFieldAutoSize::None;
};

// One child of a symbol, a container or a button state.
struct ElementDef {
    enum class Kind { Instance, Drawing, Text, Image, Container };
    Kind kind = Kind::Container;
    std::string name;
    ElementProps props;
    bool mouseEnabled = true;

    std::string symbol;                                 // Instance: the symbol's name
    std::shared_ptr<const SymbolDefinition> resolved;  // Instance: set by the library's link pass
    bool broken = false;                                // Instance: it would contain itself
    std::shared_ptr<const DrawingData> drawing;         // Drawing, and a Container's own drawing (null: none)
    TextDef text;                                       // Text
    std::string imagePath;                              // Image, relative to the assets folder
    BitmapDataPtr image;                                // Image: loaded once, null when missing
    std::vector<ElementDef> children;                   // Container

    int spanFrom = 0, spanTo = 0;  // frames on which the element exists; 0: all
    std::vector<Keyframe> keyframes;  // sorted by frame
};

struct FrameAction {
    enum class Kind { Stop, Play, GotoAndPlay, GotoAndStop, Dispatch, Set, RemoveSelf, Script };
    Kind kind = Kind::Stop;
    std::string target;  // a named child of the clip; "" is the clip itself
    Value frame;         // goto: number or label
    std::string name;    // event type, property name or script name
    Value value;         // set: the value
    bool bubbles = false;
};

struct SymbolDefinition {
    enum class Kind { MovieClip, Sprite, Shape, Button };
    std::string name;
    std::string file;  // where it was defined, for error texts
    Kind kind = Kind::MovieClip;
    std::shared_ptr<const DrawingData> drawing;  // null: none
    std::vector<ElementDef> children;
    // Button states (the up state is required for a visible button).
    std::optional<ElementDef> up, over, down, hit;
    int totalFrames = 1;
    std::vector<std::pair<std::string, int>> labels;
    std::map<int, std::vector<FrameAction>> actions;
    // True when any element has a span or keyframes, or any frame has actions.
    bool animated = false;
};

using SymbolDefinitionPtr = std::shared_ptr<SymbolDefinition>;

}  // namespace platform

/*
 * Walks one symbol's JSON object and fills a new SymbolDefinition section by section. The order
 * matters: labels are read before children and actions, because both may name a frame by its
 * label. parse drives the walk, and current_ points at the definition in progress so that frameOf
 * can search its labels. parseElement calls itself for nested children and leaves text, transforms
 * and keyframes to smaller readers. A faulty value is reported through error and leaves a default
 * or a gap behind, after which the walk goes on. The frame count is worked out last, from the
 * labels, spans, keyframes and actions kept by then.
 */
#include "platform/library/SymbolParser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {
// Every instance of the symbol draws from the one parsed list.
std::shared_ptr<const DrawingData> shared(std::vector<GraphicsCommand> commands) {
    // An empty list becomes null, the definition's mark for "no drawing", so users of the pointer
    // test for null and not for an empty list.
    if (commands.empty()) return nullptr;
    return std::make_shared<const DrawingData>(std::move(commands));
}
}  // namespace

// The image cache is held by reference: it belongs to the caller, must outlive the parser, and
// carries loaded images over to any other parser given the same cache.
SymbolParser::SymbolParser(std::string file, std::string assetsFolder, ImageCache& images,
                           std::vector<std::string>& errors)
    : JsonChecks(std::move(file), errors), assets_(std::move(assetsFolder)), images_(images) {}

// Turns a frame number or a label into a frame number, or reports the problem and returns 0. Real
// frames start at 1, so callers test for <= 0 and need not report an unknown label themselves.
int SymbolParser::frameOf(const std::string& key, const std::string& where) {
    char* end = nullptr;
    long f = std::strtol(key.c_str(), &end, 10);
    // Only a key that is a number to its last character counts as one: "12" gives frame 12, while
    // "12a" is looked up as a label. A label spelled "5" can therefore not be reached by name, as
    // it reads as frame 5.
    if (!key.empty() && end && *end == '\0') {
        if (f >= 1) return static_cast<int>(f);
        error(where, "frame " + key + " is not a frame (frames count from 1)");
        return 0;
    }
    // Searches only the labels of the symbol being parsed, so they must already be in the
    // definition when this runs.
    for (const auto& [label, frame] : current_->labels) {
        if (label == key) return frame;
    }
    error(where, "no frame label \"" + key + "\"");
    return 0;
}

// A key that is absent leaves its property unset rather than zero, so a keyframe holds just the
// values it mentions.
void SymbolParser::parseProps(const Json& obj, ElementProps& p, const std::string& where) {
    if (auto v = number(obj, "x", where)) p.x = v;
    if (auto v = number(obj, "y", where)) p.y = v;
    // "scale" is read before the two axes so that an axis can override it: scale 2 with scaleX 3
    // gives scaleX 3 and scaleY 2. Reading it later would wipe out the single-axis values.
    if (auto v = number(obj, "scale", where)) p.scaleX = p.scaleY = v;
    if (auto v = number(obj, "scaleX", where)) p.scaleX = v;
    if (auto v = number(obj, "scaleY", where)) p.scaleY = v;
    if (auto v = number(obj, "rotation", where)) p.rotation = v;
    if (auto v = number(obj, "alpha", where)) p.alpha = v;
    if (auto v = boolean(obj, "visible", where)) p.visible = v;
}

// Fields that are missing or refused keep what TextDef starts with, for example a width and height
// of 100 and no auto-size.
void SymbolParser::parseText(const Json& obj, TextDef& out, const std::string& where) {
    out.text = text(obj, "text", where).value_or("");
    if (auto v = text(obj, "font", where)) out.format.font = v;
    if (auto v = number(obj, "size", where)) out.format.size = v;
    if (obj.contains("color")) {
        if (auto c = DrawingParser::parseColor(obj["color"])) out.format.color = c->rgb;
        else error(where, "text colour " + obj["color"].dump() + " is not a colour");
    }
    if (auto v = boolean(obj, "bold", where)) out.format.bold = v;
    if (auto v = boolean(obj, "italic", where)) out.format.italic = v;
    if (auto v = number(obj, "leading", where)) out.format.leading = v;
    if (auto v = number(obj, "letterSpacing", where)) out.format.letterSpacing = v;
    if (auto v = text(obj, "align", where)) {
        if (*v == "left") out.format.align = TextAlign::Left;
        else if (*v == "center" || *v == "centre") out.format.align = TextAlign::Center;
        else if (*v == "right") out.format.align = TextAlign::Right;
        else if (*v == "justify") out.format.align = TextAlign::Justify;
        else error(where, "align \"" + *v + "\" is not left, center, right or justify");
    }
    if (auto v = number(obj, "width", where)) out.width = *v;
    if (auto v = number(obj, "height", where)) out.height = *v;
    if (auto v = boolean(obj, "multiline", where)) out.multiline = *v;
    if (auto v = boolean(obj, "wordWrap", where)) out.wordWrap = *v;
    if (auto v = text(obj, "autoSize", where)) {
        if (*v == "none") out.autoSize = TextFieldAutoSize::None;
        else if (*v == "left") out.autoSize = TextFieldAutoSize::Left;
        else if (*v == "center" || *v == "centre") out.autoSize = TextFieldAutoSize::Center;
        else if (*v == "right") out.autoSize = TextFieldAutoSize::Right;
        else error(where, "autoSize \"" + *v + "\" is not none, left, center or right");
    }
}

// Accepts two forms: an object whose keys are frames or labels, and a list whose items carry their
// own "frame". Both feed the same lambda, and the result holds at most one keyframe per frame, in
// rising order.
void SymbolParser::parseKeyframes(const Json& json, ElementDef& e, const std::string& where) {
    auto one = [&](const Json& k, int frame, const std::string& at) {
        if (!k.is_object()) {
            error(at, "a keyframe must be an object");
            return;
        }
        checkKeys(k, at, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible", "tween"});
        // The frame's own problem has been reported by the caller. The test comes after the key
        // check so that misspelled keys are still reported for a keyframe that is then dropped.
        if (frame <= 0) return;
        Keyframe kf;
        kf.frame = frame;
        parseProps(k, kf.props, at);
        kf.tween = boolean(k, "tween", at).value_or(false);
        // Two different keys can mean one frame: with label "mid" on 5, both "5" and "mid" arrive
        // here as 5. The first one read is kept and the second is reported and dropped.
        auto same = std::find_if(e.keyframes.begin(), e.keyframes.end(), [&](const Keyframe& o) { return o.frame == frame; });
        if (same != e.keyframes.end()) {
            error(at, "two keyframes on frame " + std::to_string(frame));
            return;
        }
        e.keyframes.push_back(std::move(kf));
    };
    if (json.is_object()) {
        for (const auto& [key, k] : json.items()) one(k, frameOf(key, where), where + " keyframe \"" + key + "\"");
    } else if (json.is_array()) {
        for (const Json& k : json) {
            int frame = 0;
            if (k.is_object() && k.contains("frame")) {
                const Json& f = k["frame"];
                frame = f.is_number_integer() ? frameOf(std::to_string(f.get<long long>()), where)
                        : f.is_string()       ? frameOf(f.get<std::string>(), where)
                                              : 0;
            }
            // Catches a missing "frame", a value of another type and a frame that did not resolve;
            // the keyframe still goes through the lambda to have its keys checked.
            if (frame <= 0) error(where, "a keyframe in a list needs \"frame\"");
            one(k, frame, where + " keyframe " + std::to_string(frame));
        }
    } else {
        error(where, "\"keyframes\" must be an object keyed by frame, or a list");
    }
    // Object keys are texts and need not come in numeric order ("10" can precede "2"), and a list
    // may be in any order. ElementDef promises keyframes sorted by frame.
    std::sort(e.keyframes.begin(), e.keyframes.end(), [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
}

// Returns nothing only when the JSON is not an object or has no content key; other faults are
// reported and the element is kept. timeline is true just for direct children of a movieclip, the
// only elements that may have spans and keyframes.
std::optional<ElementDef> SymbolParser::parseElement(const Json& json, const std::string& where0, bool timeline) {
    if (!json.is_object()) {
        error(where0, "an element must be an object, not " + describe(json));
        return std::nullopt;
    }
    ElementDef e;
    std::string where = where0;
    if (auto n = text(json, "name", where0)) {
        e.name = *n;
        where += " (\"" + e.name + "\")";
    }
    int contents = 0;
    for (const char* k : {"symbol", "text", "image", "children", "drawing"}) contents += json.contains(k) ? 1 : 0;
    // Children plus a drawing count as one content: 2 - 1 = 1 passes, while children, drawing and
    // text give 3 - 1 = 2 and are reported.
    if (json.contains("children") && json.contains("drawing")) --contents;  // a container with a drawing of its own
    if (contents > 1) error(where, "an element is one of symbol, text, image, children or drawing");

    // The order of these branches decides what an element with several contents becomes: one with
    // both symbol and text is read as an instance. "children" has to be tested before "drawing",
    // or a container with its own drawing would lose its children.
    if (json.contains("symbol")) {
        e.kind = ElementDef::Kind::Instance;
        e.symbol = text(json, "symbol", where).value_or("");
        checkKeys(json, where, {"name", "symbol", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible",
                                "mouseEnabled", "frames", "keyframes"});
    } else if (json.contains("text")) {
        e.kind = ElementDef::Kind::Text;
        parseText(json, e.text, where);
        checkKeys(json, where, {"name", "text", "font", "size", "color", "bold", "italic", "leading", "letterSpacing",
                                "align", "width", "height", "multiline", "wordWrap", "autoSize", "x", "y", "scale",
                                "scaleX", "scaleY", "rotation", "alpha", "visible", "mouseEnabled", "frames", "keyframes"});
    } else if (json.contains("image")) {
        e.kind = ElementDef::Kind::Image;
        e.imagePath = text(json, "image", where).value_or("");
        checkKeys(json, where, {"name", "image", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible",
                                "mouseEnabled", "frames", "keyframes"});
        if (!e.imagePath.empty()) {
            // The cache key is the path as written in the JSON, without the assets folder. An
            // empty path never gets here and leaves the image null.
            auto it = images_.find(e.imagePath);
            if (it == images_.end()) {
                ImageError why;
                std::string full = assets_.empty() ? e.imagePath : assets_ + "/" + e.imagePath;
                auto data = BitmapData::loadFile(full, &why);
                // A failed load is stored too, as null, so a missing file is tried once however
                // many elements use it.
                it = images_.emplace(e.imagePath, data).first;
                if (!data) error(where, "image \"" + e.imagePath + "\" could not be loaded (" + why.message + ")");
            } else if (!it->second) {
                // Each further element using a failed image is reported as well, without the
                // reason, because the cache keeps only the null.
                error(where, "image \"" + e.imagePath + "\" could not be loaded");
            }
            e.image = it->second;
        }
    } else if (json.contains("children")) {
        e.kind = ElementDef::Kind::Container;
        checkKeys(json, where, {"name", "children", "drawing", "x", "y", "scale", "scaleX", "scaleY", "rotation",
                                "alpha", "visible", "mouseEnabled", "frames", "keyframes"});
        if (json.contains("drawing")) e.drawing = shared(drawing_.parse(json["drawing"], where));
        const Json& ch = json["children"];
        if (!ch.is_array()) {
            error(where, "\"children\" must be a list");
        } else {
            for (std::size_t i = 0; i < ch.size(); ++i) {
                // Nested children are parsed with timeline off. A child that yields nothing is
                // skipped, so positions in the finished list can be lower than the JSON indexes
                // quoted in error texts.
                if (auto c = parseElement(ch[i], where + " children[" + std::to_string(i) + "]", false)) {
                    e.children.push_back(std::move(*c));
                }
            }
        }
    } else if (json.contains("drawing")) {
        e.kind = ElementDef::Kind::Drawing;
        checkKeys(json, where, {"name", "drawing", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha",
                                "visible", "mouseEnabled", "frames", "keyframes"});
        e.drawing = shared(drawing_.parse(json["drawing"], where));
    } else {
        error(where, "an element needs one of symbol, text, image, children or drawing");
        return std::nullopt;
    }
    parseProps(json, e.props, where);
    e.mouseEnabled = boolean(json, "mouseEnabled", where).value_or(true);

    // Leaves before the timing is read, so the element is kept with no span and no keyframes and
    // exists on every frame. lastFrameUsed relies on this when it ignores nested children.
    if ((json.contains("frames") || json.contains("keyframes")) && !timeline) {
        error(where, "\"frames\" and \"keyframes\" belong to children of a movieclip symbol");
        return e;
    }
    if (json.contains("frames")) {
        const Json& f = json["frames"];
        auto frameValue = [&](const Json& v) {
            if (v.is_number_integer()) return frameOf(std::to_string(v.get<long long>()), where);
            if (v.is_string()) return frameOf(v.get<std::string>(), where);
            // Another type gives 0, which the range test below turns into the error.
            return 0;
        };
        if (f.is_array() && f.size() == 2) {
            e.spanFrom = frameValue(f[0]);
            e.spanTo = frameValue(f[1]);
        } else if (f.is_number_integer() || f.is_string()) {
            // A single frame is a span of one: 4 becomes 4 to 4. In the list form, [3, "end"] with
            // label "end" on 10 becomes 3 to 10.
            e.spanFrom = e.spanTo = frameValue(f);
        }
        if (e.spanFrom <= 0 || e.spanTo < e.spanFrom) {
            error(where, "\"frames\" must be [first, last] frames (numbers or labels), first <= last");
            // Back to 0, which means all frames: an element with a bad span stays visible
            // throughout instead of vanishing.
            e.spanFrom = e.spanTo = 0;
        }
    }
    if (json.contains("keyframes")) parseKeyframes(json["keyframes"], e, where);
    return e;
}

// The short text form covers the three actions that need no argument and always leaves the target
// as the clip itself; the object form is needed for arguments or a named target.
std::optional<FrameAction> SymbolParser::parseAction(const Json& json, const std::string& where) {
    FrameAction a;
    if (json.is_string()) {
        std::string s = json.get<std::string>();
        if (s == "stop") a.kind = FrameAction::Kind::Stop;
        else if (s == "play") a.kind = FrameAction::Kind::Play;
        else if (s == "removeSelf") a.kind = FrameAction::Kind::RemoveSelf;
        else {
            error(where, "action \"" + s + "\" is not stop, play or removeSelf");
            return std::nullopt;
        }
        return a;
    }
    if (!json.is_object()) {
        error(where, "an action must be a text or an object");
        return std::nullopt;
    }
    checkKeys(json, where, {"stop", "play", "gotoAndPlay", "gotoAndStop", "dispatch", "bubbles", "set", "value",
                            "removeSelf", "script", "target"});
    a.target = text(json, "target", where).value_or("");
    int verbs = 0;
    for (const char* k : {"stop", "play", "gotoAndPlay", "gotoAndStop", "dispatch", "set", "removeSelf", "script"}) {
        verbs += json.contains(k) ? 1 : 0;
    }
    // Exactly one verb is required because a FrameAction holds a single kind. For stop, play and
    // removeSelf the presence of the key is what selects the action; its value is not read.
    if (verbs != 1) {
        error(where, "an action has exactly one of stop, play, gotoAndPlay, gotoAndStop, dispatch, set, removeSelf, script");
        return std::nullopt;
    }
    // The frame is stored as given, number or text, and not resolved with frameOf: the target may
    // be another clip, whose labels are not in current_. A goto therefore does not check that its
    // label exists, nor does it lengthen the timeline.
    auto gotoTarget = [&](const char* key) -> bool {
        const Json& f = json[key];
        if (f.is_number_integer() && f.get<long long>() >= 1) a.frame = Value(f.get<long long>());
        else if (f.is_string()) a.frame = Value(f.get<std::string>());
        else {
            error(where, "\"" + std::string(key) + "\" takes a frame number or a label");
            return false;
        }
        return true;
    };
    if (json.contains("stop")) a.kind = FrameAction::Kind::Stop;
    else if (json.contains("play")) a.kind = FrameAction::Kind::Play;
    else if (json.contains("removeSelf")) a.kind = FrameAction::Kind::RemoveSelf;
    else if (json.contains("gotoAndPlay")) {
        a.kind = FrameAction::Kind::GotoAndPlay;
        if (!gotoTarget("gotoAndPlay")) return std::nullopt;
    } else if (json.contains("gotoAndStop")) {
        a.kind = FrameAction::Kind::GotoAndStop;
        if (!gotoTarget("gotoAndStop")) return std::nullopt;
    } else if (json.contains("dispatch")) {
        a.kind = FrameAction::Kind::Dispatch;
        auto t = text(json, "dispatch", where);
        if (!t || t->empty()) return std::nullopt;
        a.name = *t;
        a.bubbles = boolean(json, "bubbles", where).value_or(false);
    } else if (json.contains("set")) {
        a.kind = FrameAction::Kind::Set;
        auto t = text(json, "set", where);
        if (!t || t->empty() || !json.contains("value")) {
            error(where, "\"set\" takes a property name and a \"value\"");
            return std::nullopt;
        }
        a.name = *t;
        const Json& v = json["value"];
        if (v.is_boolean()) a.value = Value(v.get<bool>());
        else if (v.is_number_integer()) a.value = Value(v.get<long long>());
        else if (v.is_number()) a.value = Value(v.get<double>());
        else if (v.is_string()) a.value = Value(v.get<std::string>());
        else {
            error(where, "a \"set\" value is a number, a text or true/false");
            return std::nullopt;
        }
    } else if (json.contains("script")) {
        a.kind = FrameAction::Kind::Script;
        auto t = text(json, "script", where);
        if (!t || t->empty()) return std::nullopt;
        a.name = *t;
    }
    return a;
}

// Gives 0 for an element without timing. A span of 2 to 6 with a keyframe on 9 gives 9. Nested
// children are not visited, since they cannot carry timing.
int SymbolParser::lastFrameUsed(const ElementDef& e) const {
    int last = e.spanTo;
    for (const auto& k : e.keyframes) last = std::max(last, k.frame);
    return last;
}

// Returns null only when the JSON is not an object. Otherwise the caller gets a definition, even
// one with reported errors.
SymbolDefinitionPtr SymbolParser::parse(const std::string& name, const Json& json) {
    setSymbol(name);
    auto def = std::make_shared<SymbolDefinition>();
    // Must be set before any child or action is read, as frameOf follows this pointer without a
    // null test.
    current_ = def.get();
    def->name = name;
    def->file = file();
    if (!json.is_object()) {
        error("", "a symbol must be an object, not " + describe(json));
        return nullptr;
    }
    checkKeys(json, "", {"kind", "drawing", "children", "frames", "labels", "actions", "up", "over", "down", "hit"});
    if (auto k = text(json, "kind", "")) {
        if (*k == "movieclip") def->kind = SymbolDefinition::Kind::MovieClip;
        else if (*k == "sprite") def->kind = SymbolDefinition::Kind::Sprite;
        else if (*k == "shape") def->kind = SymbolDefinition::Kind::Shape;
        else if (*k == "button") def->kind = SymbolDefinition::Kind::Button;
        else error("", "kind \"" + *k + "\" is not movieclip, sprite, shape or button");
    }
    // Decides the rest of the parse: only a movieclip gets timed children, actions and more than
    // one frame. An unknown kind has been reported and stays a movieclip.
    const bool clip = def->kind == SymbolDefinition::Kind::MovieClip;
    // 0 means that no valid count was given, and the length is then derived from the frames in
    // use.
    int explicitFrames = 0;
    if (json.contains("frames")) {
        const Json& f = json["frames"];
        // The range is tested on the 64-bit value before the cast to int, so a huge number is
        // refused instead of being cut down to a wrong one.
        if (f.is_number_integer() && f.get<long long>() >= 1 && f.get<long long>() <= 100000) {
            explicitFrames = static_cast<int>(f.get<long long>());
        } else {
            error("", "\"frames\" must be a whole number of frames, at least 1");
        }
    }
    if (json.contains("labels")) {
        const Json& l = json["labels"];
        if (!l.is_object()) {
            error("", "\"labels\" must be an object of label: frame");
        } else {
            for (const auto& [label, frame] : l.items()) {
                if (frame.is_number_integer() && frame.get<long long>() >= 1 && frame.get<long long>() <= 100000) {
                    def->labels.emplace_back(label, static_cast<int>(frame.get<long long>()));
                } else {
                    error("labels", "label \"" + label + "\" needs a frame number from 1");
                }
            }
        }
    }
    if (json.contains("drawing")) def->drawing = shared(drawing_.parse(json["drawing"], ""));
    if (json.contains("children")) {
        const Json& ch = json["children"];
        if (def->kind == SymbolDefinition::Kind::Shape) {
            error("", "a shape symbol has a drawing only, no children");
        } else if (!ch.is_array()) {
            error("", "\"children\" must be a list");
        } else {
            for (std::size_t i = 0; i < ch.size(); ++i) {
                if (auto e = parseElement(ch[i], "children[" + std::to_string(i) + "]", clip)) {
                    def->children.push_back(std::move(*e));
                }
            }
        }
    }
    // A button state is one element without timing; several pieces have to be wrapped in a
    // container.
    for (const char* state : {"up", "over", "down", "hit"}) {
        if (!json.contains(state)) continue;
        if (def->kind != SymbolDefinition::Kind::Button) {
            error("", "\"" + std::string(state) + "\" belongs to button symbols");
            continue;
        }
        auto e = parseElement(json[state], state, false);
        // Copied into a std::string so that == compares the text and not the pointers.
        std::string s = state;
        if (s == "up") def->up = std::move(e);
        else if (s == "over") def->over = std::move(e);
        else if (s == "down") def->down = std::move(e);
        else def->hit = std::move(e);
    }
    // Also reached when "up" was present but parseElement returned nothing for it.
    if (def->kind == SymbolDefinition::Kind::Button && !def->up) error("", "a button needs an \"up\" state");
    if (json.contains("actions")) {
        const Json& acts = json["actions"];
        if (!clip) {
            error("", "\"actions\" belong to movieclip symbols");
        } else if (!acts.is_object()) {
            error("", "\"actions\" must be an object keyed by frame");
        } else {
            for (const auto& [key, list] : acts.items()) {
                int frame = frameOf(key, "actions");
                if (frame <= 0) continue;
                std::string where = "actions \"" + key + "\"";
                // The entry is created before the actions are parsed, so a frame with an empty
                // list still counts towards the length and makes the clip animated. A number and a
                // label for the same frame add to one list.
                auto& out = def->actions[frame];
                if (list.is_array()) {
                    for (const Json& a : list) {
                        if (auto parsed = parseAction(a, where)) out.push_back(std::move(*parsed));
                    }
                } else if (auto parsed = parseAction(list, where)) {
                    out.push_back(std::move(*parsed));
                }
            }
        }
    }

    // Highest frame mentioned anywhere: a label on 20, a span ending at 12 and an action on 30
    // give 30. It starts at 1 because a symbol has at least one frame.
    int used = 1;
    for (const auto& [label, frame] : def->labels) used = std::max(used, frame);
    for (const auto& [frame, list] : def->actions) used = std::max(used, frame);
    for (const auto& e : def->children) used = std::max(used, lastFrameUsed(e));
    // Only reported: a stated count wins over the frames in use. With 10 stated and 12 used, the
    // symbol has 10 frames, and what sits on frame 12 stays in the definition.
    if (explicitFrames > 0 && used > explicitFrames) {
        error("", "frame " + std::to_string(used) + " is used but the symbol has " + std::to_string(explicitFrames) +
                      " frames");
    }
    def->totalFrames = clip ? (explicitFrames > 0 ? explicitFrames : used) : 1;
    // A clip longer than one frame is animated even if nothing in it is timed, and a one-frame
    // clip is animated as soon as it has an action, a span or a keyframe.
    def->animated = clip && (def->totalFrames > 1 || !def->actions.empty() ||
                             std::any_of(def->children.begin(), def->children.end(), [](const ElementDef& e) {
                                 return e.spanFrom > 0 || !e.keyframes.empty();
                             }));
    // frameOf has no labels to search from here until the next parse.
    current_ = nullptr;
    return def;
}

}  // namespace platform

/*
 * Turns symbol definitions into live display objects. instantiate picks the object, from a bound
 * class or by the definition's kind, and buildInto fills it; buildInto calls buildElement for each
 * child or button state, and buildElement calls instantiate again for nested symbols. A counter
 * per thread, shared by instantiate and buildInto, stops runaway nesting. A part that cannot be
 * built comes back as null and is left out, so the rest of the symbol still appears.
 */
#include "platform/library/SymbolBuilder.h"

#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/library/AuthoredTimeline.h"
#include "platform/library/Library.h"

namespace platform {

namespace {
// Classes that build their own symbol in their constructor nest builds; a runaway nesting
// means a class creates itself.
constexpr int MAX_BUILD_DEPTH = 48;
// instantiate and buildInto each add one, so a plain nested symbol costs two and the limit of 48
// allows 24 levels: the 25th instantiate finds 48 and gives up.
thread_local int buildDepth = 0;

// Counting in the destructor keeps buildDepth right on every return path and when a constructor
// throws.
struct DepthGuard {
    DepthGuard() { ++buildDepth; }
    ~DepthGuard() { --buildDepth; }
};

DisplayObjectPtr makeOfKind(SymbolDefinition::Kind kind) {
    switch (kind) {
        case SymbolDefinition::Kind::Sprite: return make<Sprite>();
        case SymbolDefinition::Kind::Shape: return make<Shape>();
        case SymbolDefinition::Kind::Button: return make<SimpleButton>();
        case SymbolDefinition::Kind::MovieClip: break;
    }
    return make<MovieClip>();
}
}  // namespace

// A bound class goes before the definition's kind, and def may be null then: the class is made and
// just given the name. With neither a class nor a definition the answer is null.
DisplayObjectPtr SymbolBuilder::instantiate(std::string_view name, const std::shared_ptr<const SymbolDefinition>& def) {
    if (buildDepth >= MAX_BUILD_DEPTH) {
        Log::write("library: symbol \"" + std::string(name) + "\" nests too deeply (a class that creates itself?)");
        return nullptr;
    }
    DepthGuard guard;
    DisplayObjectPtr obj;
    if (auto factory = Library::classFactory(name)) {
        obj = factory();
        // A factory that answers null ends it here; the plain definition is not used in its place.
        if (!obj) return nullptr;
        // A class that built itself in its constructor has its symbol name already.
        if (obj->symbolName().empty()) {
            // Filling an object that already built itself would add its children a second time, so
            // an empty symbol name is the sign that it still needs its content.
            if (def) buildInto(*obj, def);
            else obj->setSymbolName(std::string(name));
        }
        return obj;
    }
    if (!def) return nullptr;
    obj = makeOfKind(def->kind);
    buildInto(*obj, def);
    return obj;
}

void SymbolBuilder::buildInto(DisplayObject& target, const std::shared_ptr<const SymbolDefinition>& def) {
    if (!def) return;
    DepthGuard guard;
    if (buildDepth > MAX_BUILD_DEPTH) {
        Log::write("library: symbol \"" + def->name + "\" nests too deeply");
        return;
    }
    // Set before the content, and instantiate reads it to tell that the object has been built.
    target.setSymbolName(def->name);
    if (auto* shape = dynamic_cast<Shape*>(&target)) {
        shape->graphics().drawGraphicsData(def->drawing);
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(&target); sprite && def->drawing) {
        // The drawing goes onto the sprite's own graphics, so it takes no place among the
        // children.
        sprite->graphics().drawGraphicsData(def->drawing);
    }
    auto* container = dynamic_cast<DisplayObjectContainer*>(&target);
    if (def->kind == SymbolDefinition::Kind::Button) {
        auto state = [](const std::optional<ElementDef>& e) { return e ? buildElement(*e) : nullptr; };
        DisplayObjectPtr up = state(def->up);
        if (auto* button = dynamic_cast<SimpleButton*>(&target)) {
            // A missing over state reuses the up object and a missing down state reuses over, so a
            // button with just an up state shares one instance for all three. The definition
            // decides this: a state that is defined but fails to build stays null. The hit state
            // has no fallback.
            DisplayObjectPtr over = def->over ? state(def->over) : up;
            DisplayObjectPtr down = def->down ? state(def->down) : over;
            button->setUpState(up);
            button->setOverState(over);
            button->setDownState(down);
            button->setHitTestState(state(def->hit));
        } else if (container && up) {
            container->addChild(up);  // a class that is no button still shows the look
        }
        return;
    }
    if (auto* clip = dynamic_cast<MovieClip*>(&target)) {
        clip->setTotalFrames(def->totalFrames);
        for (const auto& [label, frame] : def->labels) clip->addFrameLabel(label, frame);
        // An animated clip leaves its content to the timeline, so def->children is not built here.
        // A target that is no MovieClip skips this and gets those children as a still picture.
        if (def->animated) {
            clip->setTimeline(std::make_unique<AuthoredTimeline>(def));
            return;
        }
    }
    if (!container) return;
    for (const auto& e : def->children) {
        if (auto child = buildElement(e)) container->addChild(child);
    }
}

// Makes the object with its content first, then applies name, properties and mouse setting on top,
// so a placed instance can differ from its symbol.
DisplayObjectPtr SymbolBuilder::buildElement(const ElementDef& e) {
    DisplayObjectPtr obj;
    switch (e.kind) {
        case ElementDef::Kind::Instance:
            if (e.broken) return nullptr;
            obj = instantiate(e.symbol, e.resolved);
            break;
        case ElementDef::Kind::Drawing: {
            auto shape = make<Shape>();
            shape->graphics().drawGraphicsData(e.drawing);
            obj = shape;
            break;
        }
        case ElementDef::Kind::Text: {
            auto field = make<TextField>();
            // Format, size and wrapping are set before the text, and autoSize last, once the field
            // has its content.
            field->setDefaultTextFormat(e.text.format);
            field->setFieldSize(e.text.width, e.text.height);
            field->setMultiline(e.text.multiline);
            field->setWordWrap(e.text.wordWrap);
            field->setText(e.text.text);
            field->setAutoSize(e.text.autoSize);
            obj = field;
            break;
        }
        case ElementDef::Kind::Image:
            obj = make<Bitmap>(e.image);
            break;
        // A group written inside the definition, not a symbol of its own; nesting such groups does
        // not count towards MAX_BUILD_DEPTH.
        case ElementDef::Kind::Container: {
            auto sprite = make<Sprite>();
            sprite->graphics().drawGraphicsData(e.drawing);
            for (const auto& c : e.children) {
                if (auto child = buildElement(c)) sprite->addChild(child);
            }
            obj = sprite;
            break;
        }
    }
    if (!obj) return nullptr;
    if (!e.name.empty()) obj->setName(e.name);
    applyProps(*obj, e.props);
    // The mouse is switched off but never on here, so a class that disabled it in its constructor
    // keeps that.
    if (!e.mouseEnabled) obj->setMouseEnabled(false);
    return obj;
}

// Sets the properties that a holds and leaves the others as they are. With b, a number present in
// both is blended: x from 10 to 20 at t = 0.25 gives 12.5. One missing in b keeps a's value, and
// one present just in b is ignored. Rotation is blended as a plain number, so 170 to -170 passes
// through 0 rather than 180. visible comes from a alone.
void SymbolBuilder::applyProps(DisplayObject& o, const ElementProps& a, const ElementProps* b, double t) {
    auto value = [&](const std::optional<double>& from, const std::optional<double> ElementProps::*field) {
        if (b && (b->*field)) return *from + (*(b->*field) - *from) * t;
        return *from;
    };
    if (a.x) o.setX(value(a.x, &ElementProps::x));
    if (a.y) o.setY(value(a.y, &ElementProps::y));
    if (a.scaleX) o.setScaleX(value(a.scaleX, &ElementProps::scaleX));
    if (a.scaleY) o.setScaleY(value(a.scaleY, &ElementProps::scaleY));
    if (a.rotation) o.setRotation(value(a.rotation, &ElementProps::rotation));
    if (a.alpha) o.setAlpha(value(a.alpha, &ElementProps::alpha));
    if (a.visible) o.setVisible(*a.visible);
}

}  // namespace platform

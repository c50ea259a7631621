#pragma once
// The base of everything on the display list: a transform, visibility, a name, a weak link
// to its parent, bounds in any coordinate space, hit tests, a mask and a scroll rectangle.
//
// Bounds and hit tests count only visible objects: an invisible child adds nothing to its
// container's bounds and never takes a press.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/core/Geometry.h"
#include "platform/events/EventDispatcher.h"
#include "platform/render/RenderRecord.h"

namespace platform {

class BitmapData;
class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    [[nodiscard]] std::string className() const override { return "DisplayObject"; }

    // Transform and appearance.
    [[nodiscard]] double x() const { return x_; }
    [[nodiscard]] double y() const { return y_; }
    [[nodiscard]] double scaleX() const { return scaleX_; }
    [[nodiscard]] double scaleY() const { return scaleY_; }
    [[nodiscard]] double rotation() const { return rotation_; }  // degrees, -180..180
    [[nodiscard]] double alpha() const { return alpha_; }
    [[nodiscard]] bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) { setScaleX(v); setScaleY(v); }
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);
    void moveTo(double px, double py) { setX(px); setY(py); }

    // Size of the bounds in the parent's space; setting one changes the scale.
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    void setWidth(double w);
    void setHeight(double h);

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // The library symbol this instance was made from ("" when made in code).
    [[nodiscard]] const std::string& symbolName() const { return symbol_; }
    void setSymbolName(std::string s) { symbol_ = std::move(s); }

    [[nodiscard]] DisplayObjectContainer* parent() const { return parent_; }
    [[nodiscard]] std::shared_ptr<DisplayObjectContainer> parentShared() const;
    // The stage this object is on, or null when it is off the display list.
    [[nodiscard]] Stage* stage() const;
    [[nodiscard]] std::shared_ptr<DisplayObject> self() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

    // Input flags (the object itself; containers add mouseChildren).
    [[nodiscard]] bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    [[nodiscard]] bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    // A mask clips this object's drawing and hits. One mask masks one object at a time:
    // giving it to a second object releases the first.
    void setMask(const std::shared_ptr<DisplayObject>& m);
    [[nodiscard]] std::shared_ptr<DisplayObject> mask() const { return mask_; }
    [[nodiscard]] DisplayObject* maskedObject() const { return maskOwner_; }

    void setScrollRect(std::optional<Rectangle> r);
    [[nodiscard]] const std::optional<Rectangle>& scrollRect() const { return scrollRect_; }

    // Matrices: local (to the parent) and concatenated (to the stage or the topmost ancestor).
    [[nodiscard]] Matrix localMatrix() const;
    [[nodiscard]] Matrix concatenatedMatrix() const;
    void setLocalMatrix(const Matrix& m);

    // Bounds of this object in the space of targetSpace (null: this object's own space).
    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const;
    [[nodiscard]] Rectangle getBounds(const std::shared_ptr<DisplayObject>& targetSpace) const {
        return getBounds(targetSpace.get());
    }
    [[nodiscard]] Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
    [[nodiscard]] Point localToGlobal(Point p) const;
    [[nodiscard]] Point globalToLocal(Point p) const;
    // The pointer position in this object's space.
    [[nodiscard]] double mouseX() const;
    [[nodiscard]] double mouseY() const;

    // A point in stage coordinates against this object's bounds, or its drawn shape.
    [[nodiscard]] bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    // Bounding boxes in stage space overlap.
    [[nodiscard]] bool hitTestObject(const DisplayObject& other) const;

    // Content of this object alone (not its children), in local coordinates.
    [[nodiscard]] virtual Rectangle selfBounds() const { return {}; }
    // Everything drawSelf may touch, in local coordinates (ink that passes the bounds included).
    [[nodiscard]] virtual Rectangle paintBounds() const { return selfBounds(); }
    // The pictures drawSelf paints from, so their changes reach the objects showing them.
    virtual void forEachPicture(const std::function<void(BitmapData&)>&) const {}
    // Whether a local point lies on this object's own drawn content (shape) or its content bounds.
    [[nodiscard]] virtual bool hitSelf(Point local, bool shapeFlag) const;
    // Draws this object's own content in local coordinates.
    virtual void drawSelf(cairo_t*) const {}
    [[nodiscard]] virtual bool isContainer() const { return false; }

    // Dynamic properties: x, y, scaleX, scaleY, rotation, alpha, width, height, visible, name,
    // mouseX, mouseY, then the object's registered and extra properties.
    [[nodiscard]] std::optional<Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& value) override;

    // Reports a change of what this object draws (RenderChange bits) to the renderer, which
    // redraws only the areas of changed objects. Every change also bumps one revision.
    void changed(std::uint8_t what);
    [[nodiscard]] static std::uint64_t revision() { return revision_; }
    // The renderer's memory of this object between frames.
    [[nodiscard]] RenderRecord& renderRecord() const { return render_; }

protected:
    void propagationPath(std::vector<EventDispatcher*>& out) const override;
    // Marks every ancestor as holding a change below it.
    void markAncestors();
    // Bounds including children, in this object's own space, clipped by scroll rect and mask.
    [[nodiscard]] virtual Rectangle localBounds() const;

private:
    friend class DisplayObjectContainer;
    double x_ = 0.0, y_ = 0.0;
    double scaleX_ = 1.0, scaleY_ = 1.0;
    double rotation_ = 0.0;
    double alpha_ = 1.0;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool buttonMode_ = false;
    std::string name_;
    std::string symbol_;
    DisplayObjectContainer* parent_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOwner_ = nullptr;
    std::optional<Rectangle> scrollRect_;
    mutable RenderRecord render_;
    static inline std::uint64_t revision_ = 1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Finds a named child of a container with the type it is expected to have; a missing or
// mistyped child answers null and is logged once per owner class and name.
template <class T>
std::shared_ptr<T> child(const DisplayObject& parent, std::string_view name);

}  // namespace platform

#pragma once
// A container with a drawing of its own, and dragging.

#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;
    [[nodiscard]] std::string className() const override { return "Sprite"; }
    [[nodiscard]] Graphics& graphics() { return graphics_; }
    [[nodiscard]] const Graphics& graphics() const { return graphics_; }

    // Follows the pointer until stopDrag, optionally centred on it and kept inside bounds
    // (in the parent's space). One object drags at a time.
    void startDrag(bool lockCenter = false, std::optional<Rectangle> bounds = std::nullopt);
    void stopDrag();
    [[nodiscard]] bool dragging() const;
    // Called by the stage as the pointer moves.
    void followPointer();

    [[nodiscard]] Rectangle selfBounds() const override { return graphics_.bounds(); }
    [[nodiscard]] bool hitSelf(Point local, bool shapeFlag) const override;
    void drawSelf(cairo_t* cr) const override { graphics_.render(cr); }
    void forEachPicture(const std::function<void(BitmapData&)>& fn) const override { graphics_.forEachPicture(fn); }

private:
    Graphics graphics_{this};
    Point dragOffset_;
    std::optional<Rectangle> dragBounds_;
};

}  // namespace platform

/*
 * Adapts a Graphics to the display list: bounds, rendering, picture visits and hit tests are
 * answered by the one drawing the shape owns.
 */
#pragma once
// A display object that is only a vector drawing.

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
public:
    [[nodiscard]] std::string className() const override { return "Shape"; }
    // Callers draw through this reference, which is valid only while the shape lives.
    [[nodiscard]] Graphics& graphics() { return graphics_; }
    [[nodiscard]] const Graphics& graphics() const { return graphics_; }

    [[nodiscard]] Rectangle selfBounds() const override { return graphics_.bounds(); }
    [[nodiscard]] bool hitSelf(Point local, bool shapeFlag) const override;
    void drawSelf(cairo_t* cr) const override { graphics_.render(cr); }
    void forEachPicture(const std::function<void(BitmapData&)>& fn) const override { graphics_.forEachPicture(fn); }

private:
    Graphics graphics_{this};
};

}  // namespace platform

#pragma once
// Draws a display tree with cairo: the stage into the host's surface at the device's scale,
// or any object into a bitmap. Antialiased. Knows whether anything changed since it last drew.

#include <cstdint>

#include <cairo.h>

#include "platform/core/Geometry.h"

namespace platform {

class DisplayObject;
class Stage;

class Renderer {
public:
    // Draws the whole stage into a surface of the device's size (background first), then the
    // native views above it.
    void renderStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background = 0x000000);
    // True when the display list changed since the last renderStage.
    [[nodiscard]] bool needsRedraw() const;

    // Draws one object and its subtree into a context, in the object's own space then matrix.
    static void renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& matrix);

private:
    std::uint64_t lastRevision_ = 0;
};

}  // namespace platform

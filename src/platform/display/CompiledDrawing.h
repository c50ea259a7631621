#pragma once
// The replayable form of a drawing: its commands turned once into cairo paths and paints, in
// paint order (a fill painted when it closes, the strokes drawn while it was open on top of
// it), with the drawing's bounds, its hit test and its replay. Built by Graphics when its
// commands change; immutable once built, so copies of a drawing may share it.

#include <vector>

#include <cairo.h>

#include "platform/core/Geometry.h"
#include "platform/display/Graphics.h"

namespace platform {

class CompiledDrawing {
public:
    explicit CompiledDrawing(const std::vector<GraphicsCommand>& commands);
    ~CompiledDrawing();
    CompiledDrawing(const CompiledDrawing&) = delete;
    CompiledDrawing& operator=(const CompiledDrawing&) = delete;

    // Bounds of fills and strokes (strokes include half their thickness); empty for none.
    [[nodiscard]] Rectangle bounds() const;
    // Whether a local point lies on a fill or a stroke.
    [[nodiscard]] bool hitTest(Point local) const;
    // Replays the drawing into a cairo context in local coordinates, at the given alpha.
    void render(cairo_t* cr, double alpha) const;

    struct Op;

private:
    std::vector<Op> ops_;
};

}  // namespace platform

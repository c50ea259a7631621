#pragma once
// Paints a display tree with cairo, in paint order: an object's own drawing, then its children
// (last on top); scroll rectangles clip, masks cut, opacity applies to the object as one. A pass
// may leave out the objects that do not meet a list of rectangles, start part-way through the
// paint order (what comes before is on the target already), call back at one object, and show
// moving layers from their caches. A pass with no options paints everything exactly as it is.
//
// What a pass paints it paints whole and unclipped: cairo's image backend gives pixels that
// depend on the extents it draws in (gradients, picture sampling, rasterisation at a clip's
// edges), so an object drawn under a clip is not exactly the object drawn in full.

#include <functional>
#include <vector>

#include <cairo.h>

#include "platform/core/Geometry.h"
#include "platform/render/DeviceRect.h"

namespace platform {

class DisplayObject;
class Stage;

class TreePainter {
public:
    enum class Layers {
        None,    // every object drawn from its content
        Cached,  // a moving layer is its cached picture at its shown offset
        Fresh,   // a moving layer's content drawn anew at its shown offset (the reference picture)
    };
    struct Pass {
        // Only objects whose recorded area meets one of these (in the records' space) are painted.
        const std::vector<DeviceRect>* cull = nullptr;
        // Painting starts at this object: what comes before it in paint order is skipped.
        const DisplayObject* from = nullptr;
        // Called when painting reaches this object, before any of it is painted.
        const DisplayObject* mark = nullptr;
        std::function<void()> atMark;
        Layers layers = Layers::None;
    };

    // The stage, in the context's space (the device's), then the native views above it.
    static void paintStage(const Stage& stage, cairo_t* cr, const Pass& pass);
    // An object's own drawing and its children, in the context's space (the object's content).
    static void paintContent(const DisplayObject& object, cairo_t* cr, const Pass& pass);
    // One tile of a moving layer: the content drawn at `matrix`, the tile's part of the
    // layer's space into a cleared surface of the tile's size.
    static void paintTile(const DisplayObject& object, const Matrix& matrix, const DeviceRect& tile, cairo_surface_t* surface);

    // Where a mask stands in the space of the content it masks: at its own place on the display
    // list, or, off the list, beside the masked object.
    [[nodiscard]] static Matrix maskPlacement(const DisplayObject& masked, const DisplayObject& mask);
    // The area a mask leaves, in the masked object's content space (empty: nothing shows).
    [[nodiscard]] static Rectangle maskArea(const Matrix& placement, const DisplayObject& mask);
    [[nodiscard]] static cairo_matrix_t cairoMatrix(const Matrix& m);
    // Multiplies m into cr's matrix and answers true, unless the result draws nothing (scaled to
    // nothing, or not finite): cairo would take that as an error that stops all later drawing on
    // cr, so cr is left as it was and the answer is false.
    [[nodiscard]] static bool transform(cairo_t* cr, const Matrix& m);
    // Whether an object below full opacity is painted as one group (else its opacity passes down).
    [[nodiscard]] static bool opacityAsGroup(const DisplayObject& object);
};

}  // namespace platform

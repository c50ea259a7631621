/*
 * Shows a bitmap as a display object, drawing it through cairo at its own origin. Bounds, hit test
 * and drawing treat missing pixels as empty.
 */
#include "platform/display/Bitmap.h"

#include "platform/render/DrawState.h"

namespace platform {

Bitmap::Bitmap(BitmapDataPtr data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(BitmapDataPtr d) {
    // Compares pointers, so setting the same object again reports no change, even if its pixels
    // differ.
    if (d == data_) return;
    data_ = std::move(d);
    changed(RenderChange::Drawing);
}

void Bitmap::setSmoothing(bool s) {
    if (s == smoothing_) return;
    smoothing_ = s;
    changed(RenderChange::Drawing);
}

Rectangle Bitmap::selfBounds() const {
    if (!data_ || !data_->surface()) return {};
    return data_->rect();
}

// The whole rectangle counts as hit, transparent pixels included.
bool Bitmap::hitSelf(Point local, bool) const { return selfBounds().contains(local.x, local.y); }

void Bitmap::drawSelf(cairo_t* cr) const {
    if (!data_ || !data_->surface()) return;
    const DrawState& state = drawState();
    const double alpha = state.maskPass ? 1.0 : state.alpha;
    // Written this way round so that NaN is skipped too.
    if (!(alpha > 0.0)) return;
    cairo_set_source_surface(cr, data_->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
    if (alpha >= 1.0) {
        cairo_fill(cr);
    } else {
        // A fill takes no alpha, so the rectangle becomes a clip; restore removes it for later
        // drawing.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

}  // namespace platform

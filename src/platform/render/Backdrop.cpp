/*
 * Keeps an image surface that save() fills from a target and restore() paints back. choose() comes
 * first and leaves the picture invalid; the caller marks it valid with setValid() after filling
 * it. Without a surface, save() and restore() do nothing.
 */
#include "platform/render/Backdrop.h"

#include "platform/display/DisplayObject.h"

namespace platform {

Backdrop::~Backdrop() { clear(); }

void Backdrop::choose(const std::shared_ptr<DisplayObject>& boundary, int width, int height) {
    boundary_ = boundary;
    valid_ = false;
    if (surface_ && (cairo_image_surface_get_width(surface_) != width || cairo_image_surface_get_height(surface_) != height)) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (!surface_) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // On failure cairo returns an error surface rather than null, and it must be destroyed
        // too. Dropping the boundary with it leaves no boundary without a picture behind it.
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
            boundary_.reset();
        }
    }
}

void Backdrop::clear() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    boundary_.reset();
    valid_ = false;
}

void Backdrop::save(cairo_surface_t* target, const DamageList& damage) {
    if (!surface_) return;
    cairo_surface_flush(target);
    cairo_t* cr = cairo_create(surface_);
    damage.clip(cr);
    // SOURCE replaces the stored pixels, alpha included; the default operator would blend
    // translucent ones over the old picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, target, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Backdrop::restore(cairo_t* target) const {
    if (!surface_) return;
    cairo_save(target);
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target, surface_, 0, 0);
    cairo_paint(target);
    cairo_restore(target);
}

std::int64_t Backdrop::bytes() const {
    if (!surface_) return 0;
    return std::int64_t(cairo_image_surface_get_stride(surface_)) * cairo_image_surface_get_height(surface_);
}

}  // namespace platform

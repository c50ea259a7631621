#pragma once
// The picture of everything painted before one object of the stage (its boundary), kept at the
// device's size. While changes come only at or after the boundary in paint order, a frame copies
// this picture into its damaged areas and paints from the boundary on: what lies under the
// changes is never painted again, and the result is the very pixels a full redraw gives, since
// the same operations made them in the same order. Frames with changes before the boundary
// paint everything in their damage and update the picture there as they pass the boundary.

#include <memory>

#include <cairo.h>

#include "platform/render/DamageList.h"

namespace platform {

class DisplayObject;

class Backdrop {
public:
    Backdrop() = default;
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // The object the picture stops before, or null.
    [[nodiscard]] std::shared_ptr<DisplayObject> boundary() const { return boundary_.lock(); }
    // Whether the whole picture is up to date.
    [[nodiscard]] bool valid() const { return valid_ && surface_; }
    void setValid(bool v) { valid_ = v; }

    // A new boundary: the picture must be painted whole before it is used.
    void choose(const std::shared_ptr<DisplayObject>& boundary, int width, int height);
    void clear();

    // Copies target pixels into the picture within the damage (save), or the picture into a
    // context clipped to the damage (restore).
    void save(cairo_surface_t* target, const DamageList& damage);
    void restore(cairo_t* target) const;

    [[nodiscard]] std::int64_t bytes() const;

private:
    std::weak_ptr<DisplayObject> boundary_;
    cairo_surface_t* surface_ = nullptr;
    bool valid_ = false;
};

}  // namespace platform

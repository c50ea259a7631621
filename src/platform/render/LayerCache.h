#pragma once
// The cached picture of a subtree that is moving by translation only (a panorama while it pans,
// a strip while it flicks): its content drawn once at device resolution into a surface and shown
// at whole-pixel offsets from where it was drawn. The surface holds a window of the content
// around what is on screen; when the content moves past it, or something inside changes, the
// window is drawn anew. Every cache counts against one shared byte budget.

#include <cstdint>
#include <vector>

#include <cairo.h>

#include "platform/core/Geometry.h"
#include "platform/render/DeviceRect.h"

namespace platform {

class LayerCache {
public:
    // `matrix`: the content's matrix to the device when the cache is made (the layer's space).
    explicit LayerCache(const Matrix& matrix);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    [[nodiscard]] const Matrix& matrix() const { return matrix_; }
    // Whole device pixels from the layer's space to where it is shown now.
    [[nodiscard]] int dx() const { return dx_; }
    [[nodiscard]] int dy() const { return dy_; }
    // The offset for a content matrix of the same scale and rotation; false when it is not one.
    [[nodiscard]] bool offsetFor(const Matrix& content, int& dx, int& dy) const;
    void setOffset(int dx, int dy) { dx_ = dx; dy_ = dy; }

    // Everything the subtree paints, in the layer's space.
    DeviceRect contentArea;
    // Areas of changes inside, in the layer's space, as the tracker finds them.
    std::vector<DeviceRect> stale;
    // The window's picture is out of date.
    bool redraw = true;
    // Frames in a row it was shown without moving.
    int resting = 0;

    // The part of the layer's space the surface holds, and the surface (null while empty).
    [[nodiscard]] const DeviceRect& window() const { return window_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
    [[nodiscard]] std::int64_t bytes() const { return bytes_; }

    // Makes the window hold `needed` (layer space), growing it by `margin` pixels each way within
    // the content; a new window is to be drawn. False when the bytes would pass `budget` (the
    // cache is then left as it was).
    bool cover(const DeviceRect& needed, int margin, std::int64_t budget);

    // Bytes held by every cache together.
    [[nodiscard]] static std::int64_t bytesInUse();

private:
    Matrix matrix_;
    int dx_ = 0, dy_ = 0;
    DeviceRect window_;
    cairo_surface_t* surface_ = nullptr;
    std::int64_t bytes_ = 0;
};

}  // namespace platform

#pragma once
// The cached picture of a subtree that is moving by translation only (a panorama while it pans,
// a strip while it flicks): its content drawn at device resolution and shown at whole-pixel
// offsets from where it was drawn. The picture is kept in square tiles on a fixed grid of the
// layer's space, each drawn on its own (cairo's pixels depend on the extents it draws in, so a
// tile is the same picture whenever it is drawn): as the content moves, tiles coming into view
// are drawn and tiles far out of it are let go; a change inside draws the tiles it meets again.
// Fully opaque tiles are copied to the screen rather than blended. Every cache counts against
// one shared byte budget.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <cairo.h>

#include "platform/core/Geometry.h"
#include "platform/render/DeviceRect.h"

namespace platform {

class LayerCache {
public:
    static constexpr int TILE = 256;

    struct Tile {
        DeviceRect rect;  // in the layer's space
        cairo_surface_t* surface = nullptr;
        bool stale = true;
        bool opaque = false;
    };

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
    // Frames in a row it was shown without moving.
    int resting = 0;
    // Held still: a subtree that does not change, painted after a moving layer, shown from its
    // picture while that layer moves (so that it is not painted again under each frame's pan).
    bool still = false;

    // Keeps the tiles that meet `needed` (layer space) grown by `margin` pixels, within the
    // content; new ones are stale, tiles beyond are let go. False when the bytes would pass
    // `budget` (the cache is then left as it was).
    bool cover(const DeviceRect& needed, int margin, std::int64_t budget);
    // Marks the tiles meeting an area (layer space) to be drawn again.
    void invalidate(const DeviceRect& area);

    [[nodiscard]] const std::map<std::pair<int, int>, Tile>& tiles() const { return tiles_; }
    [[nodiscard]] std::map<std::pair<int, int>, Tile>& tiles() { return tiles_; }
    [[nodiscard]] std::int64_t bytes() const { return bytes_; }

    // Bytes held by every cache together.
    [[nodiscard]] static std::int64_t bytesInUse();
    // Whether every pixel of a surface is opaque.
    [[nodiscard]] static bool opaque(cairo_surface_t* surface);

private:
    Matrix matrix_;
    int dx_ = 0, dy_ = 0;
    std::map<std::pair<int, int>, Tile> tiles_;
    std::int64_t bytes_ = 0;
};

}  // namespace platform

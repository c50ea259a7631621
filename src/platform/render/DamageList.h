#pragma once
// The device pixels a frame must redraw: rectangles gathered from what changed, kept inside the
// screen and merged into a few, so that clipping stays cheap and nothing is drawn twice for long.

#include <cstdint>
#include <vector>

#include <cairo.h>

#include "platform/render/DeviceRect.h"

namespace platform {

class DamageList {
public:
    // At most this many rectangles after simplify().
    static constexpr std::size_t MAX_RECTS = 8;

    void add(const DeviceRect& r);
    void addAll(const DeviceRect& bounds) { clear(); add(bounds); full_ = true; }
    void clear();

    // Cuts every rectangle to the screen and merges them: overlapping or touching ones always,
    // then the pairs that waste least until few are left; past most of the screen, the screen.
    void simplify(const DeviceRect& screen);

    [[nodiscard]] bool empty() const { return rects_.empty(); }
    [[nodiscard]] const std::vector<DeviceRect>& rects() const { return rects_; }
    [[nodiscard]] std::int64_t area() const;
    [[nodiscard]] DeviceRect bounds() const;
    [[nodiscard]] bool intersects(const DeviceRect& r) const;
    // Clips a cairo context (in device space) to the rectangles.
    void clip(cairo_t* cr) const;
    // True when the whole screen is to be drawn.
    [[nodiscard]] bool full() const { return full_; }

private:
    std::vector<DeviceRect> rects_;
    bool full_ = false;
};

}  // namespace platform

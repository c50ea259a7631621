#pragma once
// A rectangle of whole device pixels, [x0, x1) x [y0, y1): what the renderer redraws, caches and
// hands to the host. Empty when it covers no pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Geometry.h"

namespace platform {

struct DeviceRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] int width() const { return x1 - x0; }
    [[nodiscard]] int height() const { return y1 - y0; }
    [[nodiscard]] std::int64_t area() const { return empty() ? 0 : std::int64_t(x1 - x0) * (y1 - y0); }
    [[nodiscard]] bool intersects(const DeviceRect& o) const {
        return !empty() && !o.empty() && o.x0 < x1 && x0 < o.x1 && o.y0 < y1 && y0 < o.y1;
    }
    [[nodiscard]] bool contains(const DeviceRect& o) const {
        return o.empty() || (!empty() && o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1);
    }
    [[nodiscard]] DeviceRect intersected(const DeviceRect& o) const {
        DeviceRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        return r.empty() ? DeviceRect{} : r;
    }
    // Union's bounding box; an empty rectangle adds nothing.
    [[nodiscard]] DeviceRect united(const DeviceRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    [[nodiscard]] DeviceRect moved(int dx, int dy) const {
        return empty() ? DeviceRect{} : DeviceRect{x0 + dx, y0 + dy, x1 + dx, y1 + dy};
    }
    [[nodiscard]] DeviceRect grown(int by) const {
        return empty() ? DeviceRect{} : DeviceRect{x0 - by, y0 - by, x1 + by, y1 + by};
    }
    bool operator==(const DeviceRect&) const = default;

    // The parts of this rectangle outside `cut`, as at most four rectangles appended to out.
    template <class Out>
    void subtract(const DeviceRect& cut, Out& out) const {
        if (empty()) return;
        const DeviceRect c = intersected(cut);
        if (c.empty()) {
            out.push_back(*this);
            return;
        }
        if (c.y0 > y0) out.push_back({x0, y0, x1, c.y0});
        if (c.y1 < y1) out.push_back({x0, c.y1, x1, y1});
        if (c.x0 > x0) out.push_back({x0, c.y0, c.x0, c.y1});
        if (c.x1 < x1) out.push_back({c.x1, c.y0, x1, c.y1});
    }

    // Covers everything.
    [[nodiscard]] static DeviceRect all() {
        constexpr int big = std::numeric_limits<int>::max() / 4;
        return {-big, -big, big, big};
    }
    // The pixels a rectangle in device units touches, grown by `pad` pixels for antialiasing.
    // Not finite or huge coordinates give the widest rectangle, so nothing is ever missed.
    [[nodiscard]] static DeviceRect around(const Rectangle& r, int pad) {
        if (r.width < 0 || r.height < 0) return {};
        const double limit = std::numeric_limits<int>::max() / 8;
        auto low = [&](double v) { return std::isfinite(v) && std::fabs(v) < limit ? int(std::floor(v)) - pad : -int(limit); };
        auto high = [&](double v) { return std::isfinite(v) && std::fabs(v) < limit ? int(std::ceil(v)) + pad : int(limit); };
        return {low(r.x), low(r.y), high(r.x + r.width), high(r.y + r.height)};
    }
};

}  // namespace platform

#include "platform/render/LayerCache.h"

#include <cmath>

namespace platform {

namespace {
std::int64_t g_bytes = 0;
}

LayerCache::LayerCache(const Matrix& matrix) : matrix_(matrix) {}

LayerCache::~LayerCache() {
    if (surface_) cairo_surface_destroy(surface_);
    g_bytes -= bytes_;
}

std::int64_t LayerCache::bytesInUse() { return g_bytes; }

bool LayerCache::offsetFor(const Matrix& m, int& dx, int& dy) const {
    if (m.a != matrix_.a || m.b != matrix_.b || m.c != matrix_.c || m.d != matrix_.d) return false;
    const double fx = m.tx - matrix_.tx, fy = m.ty - matrix_.ty;
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e7 || std::fabs(fy) > 1e7) return false;
    dx = static_cast<int>(std::lround(fx));
    dy = static_cast<int>(std::lround(fy));
    return true;
}

bool LayerCache::cover(const DeviceRect& needed, int margin, std::int64_t budget) {
    if (window_.contains(needed)) return true;
    DeviceRect next = needed.grown(margin).intersected(contentArea);
    next = next.united(needed);
    const std::int64_t nextBytes = next.area() * 4;
    if (next.empty() || g_bytes - bytes_ + nextBytes > budget) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, next.width(), next.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = surface;
    g_bytes += nextBytes - bytes_;
    bytes_ = nextBytes;
    window_ = next;
    redraw = true;
    return true;
}

}  // namespace platform

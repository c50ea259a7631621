/*
 * Keeps square ARGB32 tiles on a grid, for content drawn under one matrix. offsetFor() tells
 * whether another matrix differs by a shift alone, cover() creates and drops tiles to suit an area
 * and a memory budget, and invalidate() marks tiles stale without touching their pixels. g_bytes
 * totals the tile memory counted by the live caches, and bytes_ is this cache's share, taken off
 * again by the destructor.
 */
#include "platform/render/LayerCache.h"

#include <cmath>
#include <set>

namespace platform {

namespace {

std::int64_t g_bytes = 0;
constexpr std::int64_t TILE_BYTES = std::int64_t(LayerCache::TILE) * LayerCache::TILE * 4;

// Rounds down for negatives too, where plain division would round toward zero: -1 and -TILE both
// give cell -1, and -TILE - 1 gives -2.
int cell(int v) { return v >= 0 ? v / LayerCache::TILE : -((-v + LayerCache::TILE - 1) / LayerCache::TILE); }

// The grid cells an area meets.
template <class F>
void forEachCell(const DeviceRect& area, F&& fn) {
    if (area.empty()) return;
    // x1 and y1 lie just outside the area, so without the - 1 an area ending on a tile edge would
    // meet an extra row or column.
    for (int ty = cell(area.y0); ty <= cell(area.y1 - 1); ++ty) {
        for (int tx = cell(area.x0); tx <= cell(area.x1 - 1); ++tx) fn(tx, ty);
    }
}

}  // namespace

LayerCache::LayerCache(const Matrix& matrix) : matrix_(matrix) {}

LayerCache::~LayerCache() {
    for (auto& [key, tile] : tiles_) {
        if (tile.surface) cairo_surface_destroy(tile.surface);
    }
    g_bytes -= bytes_;
}

std::int64_t LayerCache::bytesInUse() { return g_bytes; }

bool LayerCache::offsetFor(const Matrix& m, int& dx, int& dy) const {
    if (m.a != matrix_.a || m.b != matrix_.b || m.c != matrix_.c || m.d != matrix_.d) return false;
    const double fx = m.tx - matrix_.tx, fy = m.ty - matrix_.ty;
    // The bound keeps the shift well inside int; it is then rounded to the nearest whole pixel,
    // 10.6 to 11.
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e7 || std::fabs(fy) > 1e7) return false;
    dx = static_cast<int>(std::lround(fx));
    dy = static_cast<int>(std::lround(fy));
    return true;
}

bool LayerCache::cover(const DeviceRect& needed, int margin, std::int64_t budget) {
    // Tiles in view are made; tiles near it are kept, so that a pan going back and forth over
    // a tile's edge does not draw it again and again.
    std::set<std::pair<int, int>> wanted, kept;
    forEachCell(needed.intersected(contentArea), [&](int tx, int ty) { wanted.insert({tx, ty}); });
    forEachCell(needed.grown(margin).intersected(contentArea), [&](int tx, int ty) { kept.insert({tx, ty}); });
    std::int64_t count = 0;
    // Counts what will remain: tiles in view, made or not, plus near ones that already exist. Four
    // in view and two old ones near them cost six tiles.
    for (const auto& key : kept) count += wanted.count(key) || tiles_.count(key);
    const std::int64_t next = count * TILE_BYTES;
    // The budget is shared by all caches, so this one's old share is swapped for the new. The test
    // comes before the first change, so a refusal here leaves the tiles as they were.
    if (g_bytes - bytes_ + next > budget) return false;
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (kept.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.surface) cairo_surface_destroy(it->second.surface);
        it = tiles_.erase(it);
    }
    for (const auto& key : wanted) {
        if (tiles_.count(key)) continue;
        Tile t;
        t.rect = {key.first * TILE, key.second * TILE, (key.first + 1) * TILE, (key.second + 1) * TILE};
        t.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, TILE, TILE);
        if (cairo_surface_status(t.surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(t.surface);
            return false;
        }
        tiles_.emplace(key, t);
    }
    g_bytes += next - bytes_;
    bytes_ = next;
    return true;
}

void LayerCache::invalidate(const DeviceRect& area) {
    forEachCell(area, [&](int tx, int ty) {
        auto it = tiles_.find({tx, ty});
        if (it != tiles_.end()) it->second.stale = true;
    });
}

// Alpha is the top byte of each pixel, and the first one below 255 ends the scan.
bool LayerCache::opaque(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

}  // namespace platform

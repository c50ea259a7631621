/*
 * Keeps a picture as a cairo image surface and converts between the plain ARGB that callers use
 * and the premultiplied pixels stored in it. Direct pixel access flushes the surface first and,
 * after a write, marks the touched area dirty; every change then goes through pixelsChanged, which
 * tells the registered viewers to redraw. Decoded pictures take over the codec's surface instead
 * of copying it. After dispose the surface is null, and the pixel methods then read 0 or do
 * nothing.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/display/DisplayObject.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// Zero and negative sizes become 1 and 10000 becomes 8192, so a picture has at least one pixel.
int clampDimension(int v) { return std::clamp(v, 1, BitmapData::MAX_DIMENSION); }

// Adding 127 before dividing by 255 rounds to the nearest value. For 0x80FF4000, alpha is 128, red
// becomes 128 and green (64 * 128 + 127) / 255 = 32, giving 0x80802000. Low alpha loses colour for
// good: at alpha 1 a channel of 100 is stored as 0.
std::uint32_t premultiplied(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}

// A caller can tighten the pixel cap but not raise it, because of the min.
ImageCodec::Limits limits(std::uint64_t maxPixels = BitmapData::MAX_PICTURE_PIXELS) {
    return {BitmapData::MAX_PICTURE_SIDE, BitmapData::MAX_ENCODED_BYTES, std::min(maxPixels, BitmapData::MAX_PICTURE_PIXELS)};
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(clampDimension(width)), height_(clampDimension(height)), transparent_(transparent) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // Out of memory: a one-pixel picture keeps every caller working.
        cairo_surface_destroy(surface_);
        // The size kept here must match the real surface, since bounds checks rely on it; callers
        // should read width() and height() back instead of assuming what they asked for.
        width_ = height_ = 1;
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    }
    fillRect(rect(), fillColor);
}

BitmapData::~BitmapData() {
    if (surface_) cairo_surface_destroy(surface_);
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

// Outside the picture, or after dispose, the result is 0, the same as for a fully transparent
// pixel.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // The stride counts bytes, so the row is found on the byte pointer before the cast to whole
    // pixels.
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride)[x];
    std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    // Undoes the premultiplication with rounding: a stored 32 at alpha 128 gives (32 * 255 + 64) /
    // 128 = 64. The cap matters when pixels written directly to the surface hold a channel above
    // their alpha, which would otherwise spill into the neighbouring channel.
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

// Every call notifies all viewers; for many pixels it is cheaper to write to surface() and call
// markDirty once.
void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride)[x] = premultiplied(argb);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
    pixelsChanged();
}

// Replaces pixels, alpha included, and does not blend. Edges are rounded, not the size, so
// rectangles that share an edge neither overlap nor leave a gap: 0 to 2.5 and 2.5 to 5 both meet
// at column 3. An empty or negative size changes nothing and notifies nobody.
void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
    if (!surface_ || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
    if (!transparent_) argb |= 0xFF000000u;
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, height_);
    const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), 0, height_);
    if (x1 <= x0 || y1 <= y0) return;
    const std::uint32_t p = premultiplied(argb);
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        std::fill(row + x0, row + x1, p);
    }
    cairo_surface_mark_dirty_rectangle(surface_, x0, y0, x1 - x0, y1 - y0);
    pixelsChanged();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, bool smoothing) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    if (!smoothing) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Renderer::renderObject(source, cr, matrix);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    pixelsChanged();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    // The constructor falls back to one pixel when memory runs out, so the sizes are compared
    // before copying. A disposed source gives a blank picture of its old size. Equal width and
    // format mean equal strides, which lets one memcpy move all the rows.
    if (!surface_ || !copy->surface_ || copy->width_ != width_ || copy->height_ != height_) return copy;
    cairo_surface_flush(surface_);
    cairo_surface_flush(copy->surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::memcpy(cairo_image_surface_get_data(copy->surface_), cairo_image_surface_get_data(surface_),
                std::size_t(stride) * height_);
    cairo_surface_mark_dirty(copy->surface_);
    return copy;
}

// Drops only this object's reference: a cairo pattern made from the surface keeps it alive. The
// width and height stay as they were.
void BitmapData::dispose() {
    if (!surface_) return;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    pixelsChanged();
}

void BitmapData::addViewer(const std::shared_ptr<DisplayObject>& viewer) {
    if (!viewer) return;
    // Dead viewers are dropped here, so the list does not grow with objects that are long gone.
    std::erase_if(viewers_, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
    for (const auto& w : viewers_) {
        // Two pointers share an owner when neither orders before the other; this finds a duplicate
        // without locking the weak pointer.
        if (!w.owner_before(viewer) && !viewer.owner_before(w)) return;
    }
    viewers_.push_back(viewer);
}

// The lock keeps each viewer alive during its call. changed must not lead back to addViewer on
// this picture, since that would alter the list being walked.
void BitmapData::pixelsChanged() {
    for (const auto& w : viewers_) {
        if (auto v = w.lock()) v->changed(RenderChange::Drawing);
    }
}

void BitmapData::markDirty() {
    if (surface_) cairo_surface_mark_dirty(surface_);
    pixelsChanged();
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::vector<std::uint8_t>& bytes, ImageError* error) {
    return decode(bytes, MAX_PICTURE_PIXELS, error);
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels,
                                               ImageError* error) {
    std::string message;
    bool hasAlpha = true;
    if (maxPixels == 0) {
        if (error) error->message = "no pixels left to decode into";
        return nullptr;
    }
    cairo_surface_t* s = ImageCodec::decode(bytes.data(), bytes.size(), limits(maxPixels), &message, &hasAlpha);
    if (!s) {
        if (error) error->message = message;
        return nullptr;
    }
    // The one-pixel surface is only a placeholder: it is destroyed and the decoded one takes its
    // place, owned from then on by the new object. The size is read from that surface so that the
    // two agree.
    auto bd = std::make_shared<BitmapData>(1, 1, hasAlpha, 0);
    cairo_surface_destroy(bd->surface_);
    bd->surface_ = s;
    bd->width_ = cairo_image_surface_get_width(s);
    bd->height_ = cairo_image_surface_get_height(s);
    return bd;
}

std::shared_ptr<BitmapData> BitmapData::loadFile(const std::string& path, ImageError* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) error->message = "cannot open " + path;
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::streamoff>(in.tellg());
    // A failed tellg gives -1, hence the test for a negative size; checking before the vector is
    // made keeps a huge file from being allocated.
    if (size < 0 || static_cast<std::uint64_t>(size) > MAX_ENCODED_BYTES) {
        if (error) error->message = path + ": file too large";
        return nullptr;
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) {
        if (error) error->message = "cannot read " + path;
        return nullptr;
    }
    auto bd = decode(bytes, error);
    if (!bd && error) error->message = path + ": " + error->message;
    return bd;
}

std::vector<std::uint8_t> BitmapData::encodePng() const { return ImageCodec::encodePng(surface_); }

std::vector<std::uint8_t> BitmapData::encodeJpeg(int quality) const { return ImageCodec::encodeJpeg(surface_, quality); }

bool BitmapData::savePng(const std::string& path) const {
    auto bytes = encodePng();
    // Encoding comes first, so a failed encode leaves an existing file at this path untouched.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace platform

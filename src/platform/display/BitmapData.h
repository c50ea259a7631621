#pragma once
// A W x H picture in memory (premultiplied ARGB32 through cairo). Pixels read back
// unpremultiplied; a fully transparent pixel reads 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/core/Geometry.h"

namespace platform {

class DisplayObject;

// The outcome of decoding or encoding: a value or a clear error text.
struct ImageError {
    std::string message;
};

class BitmapData {
public:
    // Largest bitmap made in memory.
    static constexpr int MAX_DIMENSION = 8192;
    static constexpr std::size_t MAX_ENCODED_BYTES = 64u * 1024u * 1024u;
    // Largest picture decoded: more than a phone screen shows, refused from its header before
    // any pixel is decoded, so a hostile file cannot take the memory or the time.
    static constexpr int MAX_PICTURE_SIDE = 4096;
    static constexpr std::uint64_t MAX_PICTURE_PIXELS = 8ull * 1024ull * 1024ull;

    // Transparent starts fully transparent filled with fillColor's alpha; opaque ignores alpha.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool transparent() const { return transparent_; }
    [[nodiscard]] Rectangle rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

    [[nodiscard]] std::uint32_t getPixel(int x, int y) const;    // 0xRRGGBB
    [[nodiscard]] std::uint32_t getPixel32(int x, int y) const;  // 0xAARRGGBB, 0 when fully transparent
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& r, std::uint32_t argb);
    // Draws a display object (and its children) in the object's own space, then the matrix.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, bool smoothing = true);
    [[nodiscard]] std::shared_ptr<BitmapData> clone() const;
    void dispose();

    // Decoding by content (PNG or JPEG signatures only); garbage or oversize is an error.
    [[nodiscard]] static std::shared_ptr<BitmapData> decode(const std::vector<std::uint8_t>& bytes, ImageError* error = nullptr);
    // The same with a tighter pixel cap (at most MAX_PICTURE_PIXELS).
    [[nodiscard]] static std::shared_ptr<BitmapData> decode(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels,
                                                            ImageError* error);
    [[nodiscard]] static std::shared_ptr<BitmapData> loadFile(const std::string& path, ImageError* error = nullptr);
    [[nodiscard]] std::vector<std::uint8_t> encodePng() const;
    [[nodiscard]] std::vector<std::uint8_t> encodeJpeg(int quality = 80) const;
    bool savePng(const std::string& path) const;

    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
    // Call after writing the surface's pixels directly.
    void markDirty();

    // An object that draws this picture, told of every change of its pixels (the renderer
    // registers what it draws; an object may be registered more than once, it is kept once).
    void addViewer(const std::shared_ptr<DisplayObject>& viewer);

private:
    void pixelsChanged();
    std::vector<std::weak_ptr<DisplayObject>> viewers_;
    int width_;
    int height_;
    bool transparent_;
    cairo_surface_t* surface_ = nullptr;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace platform

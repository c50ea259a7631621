#pragma once
// PNG and JPEG to and from cairo ARGB32 image surfaces (premultiplied). The format of an
// input is told by its signature; errors of any kind come back as text, never as a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace platform {

class ImageCodec {
public:
    struct Limits {
        int maxDimension = 8192;
        std::size_t maxBytes = 64u * 1024u * 1024u;
        std::uint64_t maxPixels = 0;  // width x height; 0: only the side is capped
    };
    enum class Format { Unknown, Png, Jpeg };

    [[nodiscard]] static Format sniff(const std::uint8_t* data, std::size_t size);
    // A new surface the caller owns, or null with *error set. hasAlpha tells whether the
    // image carried transparency.
    [[nodiscard]] static cairo_surface_t* decode(const std::uint8_t* data, std::size_t size, const Limits& limits,
                                                 std::string* error, bool* hasAlpha = nullptr);
    // Empty on failure.
    [[nodiscard]] static std::vector<std::uint8_t> encodePng(cairo_surface_t* surface);
    [[nodiscard]] static std::vector<std::uint8_t> encodeJpeg(cairo_surface_t* surface, int quality);
};

}  // namespace platform

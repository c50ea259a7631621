/*
 * Decodes PNG and JPEG bytes into premultiplied ARGB32 surfaces and encodes such surfaces back.
 * decode() checks the size and picks a decoder by signature; each decoder reads the header,
 * applies the caps before it allocates pixels, then converts rows through premultiply(). Both
 * encoders take their rows through unpremultiply(), as the files hold straight colour. Library
 * errors leave by longjmp to a setjmp in the same function, so state that must survive the jump
 * sits in a heap struct made before the setjmp.
 */
#include "platform/render/ImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace platform {

namespace {

// Scales colour by alpha with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 0
// stores plain zero, so the colour of a fully transparent pixel is lost.
std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (a == 255) return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    if (a == 0) return 0;
    auto mul = [a](std::uint8_t c) { return std::uint32_t((c * a + 127) / 255); };
    return (std::uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// One pixel of a premultiplied surface as straight r, g, b, a.
void unpremultiply(std::uint32_t p, std::uint8_t out[4]) {
    std::uint32_t a = p >> 24;
    out[3] = static_cast<std::uint8_t>(a);
    if (a == 0) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    // Adding a / 2 rounds to nearest; 100 at alpha 128 gives 199, so a trip through premultiply()
    // can lose a step. The cap catches colour above its alpha: 129 at alpha 128 would give 257 and
    // wrap in a byte.
    auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    out[0] = un((p >> 16) & 0xFF);
    out[1] = un((p >> 8) & 0xFF);
    out[2] = un(p & 0xFF);
}

cairo_surface_t* newSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // cairo reports failure through an error surface and not a null pointer, so it is turned into
    // null here for the callers to test.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    return s;
}

// ---- PNG ----

struct PngRead {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    char message[256] = "PNG: damaged data";
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
};

// libpng must not get control back from an error handler, so this keeps the text for decodePng()
// and jumps to its setjmp.
void pngError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<PngRead*>(png_get_error_ptr(png));
    if (st) std::snprintf(st->message, sizeof st->message, "PNG: %s", msg ? msg : "damaged data");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* st = static_cast<PngRead*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, and png_error does not return, so the
    // copy stays inside the input.
    if (n > st->size - st->pos) png_error(png, "truncated data");
    std::memcpy(out, st->data + st->pos, n);
    st->pos += n;
}

cairo_surface_t* decodePng(const std::uint8_t* data, std::size_t size, const ImageCodec::Limits& limits,
                           std::string* error, bool* hasAlpha) {
    auto st = std::make_unique<PngRead>();
    st->data = data;
    st->size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, st.get(), pngError, pngWarning);
    if (!png) {
        *error = "PNG: out of memory";
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    // Control comes back here after an error further down. st was made before the setjmp, so its
    // buffers are still freed when the function returns.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        *error = st->message;
        return nullptr;
    }
    // libpng's own bound only keeps its header reading sane; the caps are checked right after it.
    png_set_user_limits(png, 65535, 65535);
    png_set_read_fn(png, st.get(), pngReadBytes);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0) png_error(png, "image has no pixels");
    if (w > png_uint_32(limits.maxDimension) || h > png_uint_32(limits.maxDimension)) {
        // The text is written and the jump made directly, because png_error would go through
        // pngError() and replace it.
        std::snprintf(st->message, sizeof st->message, "PNG: %u x %u is larger than %d pixels a side", unsigned(w),
                      unsigned(h), limits.maxDimension);
        png_longjmp(png, 1);
    }
    if (limits.maxPixels && std::uint64_t(w) * h > limits.maxPixels) {
        std::snprintf(st->message, sizeof st->message, "PNG: %u x %u is more than %llu pixels", unsigned(w), unsigned(h),
                      static_cast<unsigned long long>(limits.maxPixels));
        png_longjmp(png, 1);
    }
    int colorType = png_get_color_type(png, info);
    // Asked before the transforms below, which leave each image with an alpha channel. A tRNS
    // chunk counts too, as it carries transparency for palette, grey and RGB images.
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // These bring palette, grey, low-depth and 16-bit images to 8-bit r, g, b, a, with 255 where
    // the file has no alpha. They must be set before png_read_update_info(), which makes the row
    // size below reflect them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // An interlaced image arrives in several passes over the same rows, so the whole picture has
    // to be buffered before it can be converted.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4) png_error(png, "unsupported pixel layout");
    st->pixels.resize(std::size_t(w) * h * 4);
    st->rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) st->rows[y] = st->pixels.data() + std::size_t(y) * w * 4;
    png_read_image(png, st->rows.data());
    png_read_end(png, nullptr);
    // libpng is finished before the surface exists, so no jump can happen while the surface is
    // held.
    png_destroy_read_struct(&png, &info, nullptr);

    cairo_surface_t* s = newSurface(int(w), int(h));
    if (!s) {
        *error = "PNG: out of memory";
        return nullptr;
    }
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (png_uint_32 y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * stride);
        const std::uint8_t* in = st->rows[y];
        for (png_uint_32 x = 0; x < w; ++x, in += 4) out[x] = premultiply(in[0], in[1], in[2], in[3]);
    }
    cairo_surface_mark_dirty(s);
    if (hasAlpha) *hasAlpha = alpha;
    return s;
}

struct PngWrite {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> row;
    char message[256] = "";
};

void pngWriteBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* st = static_cast<PngWrite*>(png_get_io_ptr(png));
    st->out.insert(st->out.end(), data, data + n);
}

void pngFlush(png_structp) {}

// ---- JPEG ----

struct JpegError {
    // Must stay first: cinfo->err points at mgr, and jpegErrorExit() casts that pointer back to
    // the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 8] = "JPEG: damaged data";
};

// libjpeg expects this not to return; its stock version ends the process. The text is formatted
// while cinfo is still alive, as the code after the jump destroys it.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    char buf[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, buf);
    std::snprintf(err->message, sizeof err->message, "JPEG: %s", buf);
    std::longjmp(err->jump, 1);
}

// Warnings mean damaged or truncated data, which the decoder would paper over with grey.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) jpegErrorExit(cinfo);
}

struct JpegRead {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::vector<std::uint8_t> row;
    // Held here and not in a local, since a local changed after setjmp has no reliable value after
    // the jump.
    cairo_surface_t* surface = nullptr;
};

cairo_surface_t* decodeJpeg(const std::uint8_t* data, std::size_t size, const ImageCodec::Limits& limits,
                            std::string* error) {
    auto st = std::make_unique<JpegRead>();
    // jpeg_std_error() fills in the whole manager, so the two handlers have to be replaced after
    // it.
    st->cinfo.err = jpeg_std_error(&st->err.mgr);
    st->err.mgr.error_exit = jpegErrorExit;
    st->err.mgr.emit_message = jpegMessage;
    // Set up before jpeg_create_decompress(), which can itself raise an error.
    if (setjmp(st->err.jump)) {
        jpeg_destroy_decompress(&st->cinfo);
        if (st->surface) cairo_surface_destroy(st->surface);
        *error = st->err.message;
        return nullptr;
    }
    jpeg_create_decompress(&st->cinfo);
    // The source reads straight from data without copying, so the bytes must stay in place until
    // decoding ends.
    jpeg_mem_src(&st->cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&st->cinfo, TRUE);
    if (st->cinfo.image_width == 0 || st->cinfo.image_height == 0) {
        std::snprintf(st->err.message, sizeof st->err.message, "JPEG: image has no pixels");
        std::longjmp(st->err.jump, 1);
    }
    if (st->cinfo.image_width > JDIMENSION(limits.maxDimension) || st->cinfo.image_height > JDIMENSION(limits.maxDimension)) {
        std::snprintf(st->err.message, sizeof st->err.message, "JPEG: %u x %u is larger than %d pixels a side",
                      unsigned(st->cinfo.image_width), unsigned(st->cinfo.image_height), limits.maxDimension);
        std::longjmp(st->err.jump, 1);
    }
    if (limits.maxPixels && std::uint64_t(st->cinfo.image_width) * st->cinfo.image_height > limits.maxPixels) {
        std::snprintf(st->err.message, sizeof st->err.message, "JPEG: %u x %u is more than %llu pixels",
                      unsigned(st->cinfo.image_width), unsigned(st->cinfo.image_height),
                      static_cast<unsigned long long>(limits.maxPixels));
        std::longjmp(st->err.jump, 1);
    }
    // Makes libjpeg convert grey and YCbCr to RGB; it must be set between reading the header,
    // which picks a default, and starting. A colour space it cannot convert ends in the error
    // path.
    st->cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&st->cinfo);
    const int w = int(st->cinfo.output_width), h = int(st->cinfo.output_height);
    if (st->cinfo.output_components != 3) {
        std::snprintf(st->err.message, sizeof st->err.message, "JPEG: unsupported colour layout");
        std::longjmp(st->err.jump, 1);
    }
    st->surface = newSurface(w, h);
    if (!st->surface) {
        std::snprintf(st->err.message, sizeof st->err.message, "JPEG: out of memory");
        std::longjmp(st->err.jump, 1);
    }
    st->row.resize(std::size_t(w) * 3);
    unsigned char* dst = cairo_image_surface_get_data(st->surface);
    int stride = cairo_image_surface_get_stride(st->surface);
    while (st->cinfo.output_scanline < st->cinfo.output_height) {
        // Read before jpeg_read_scanlines(), which advances output_scanline.
        int y = int(st->cinfo.output_scanline);
        JSAMPROW rows[1] = {st->row.data()};
        jpeg_read_scanlines(&st->cinfo, rows, 1);
        auto* out = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * stride);
        const std::uint8_t* in = st->row.data();
        for (int x = 0; x < w; ++x, in += 3) out[x] = premultiply(in[0], in[1], in[2], 255);
    }
    // Finishing can still fail, so the surface stays in st until this is over and the error path
    // can release it.
    jpeg_finish_decompress(&st->cinfo);
    jpeg_destroy_decompress(&st->cinfo);
    cairo_surface_mark_dirty(st->surface);
    cairo_surface_t* s = st->surface;
    st->surface = nullptr;
    return s;
}

struct JpegWrite {
    jpeg_compress_struct cinfo;
    JpegError err;
    std::vector<std::uint8_t> row;
    // Allocated by libjpeg with malloc and possibly replaced as the output grows, so it is
    // released with free().
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
};

// The encoders read pixels as 32-bit words, so other formats, other backends, null and surfaces in
// an error state are refused, and both then return an empty vector.
bool isImage(cairo_surface_t* s) {
    return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
}

}  // namespace

ImageCodec::Format ImageCodec::sniff(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t PNG_SIG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, PNG_SIG, 8) == 0) return Format::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

cairo_surface_t* ImageCodec::decode(const std::uint8_t* data, std::size_t size, const Limits& limits,
                                    std::string* error, bool* hasAlpha) {
    std::string local;
    // The decoders write to *error without a test, so it must point somewhere.
    if (!error) error = &local;
    if (size > limits.maxBytes) {
        *error = "image data too large (" + std::to_string(size) + " bytes)";
        return nullptr;
    }
    switch (sniff(data, size)) {
        case Format::Png: return decodePng(data, size, limits, error, hasAlpha);
        case Format::Jpeg:
            // A JPEG reports no alpha even if decoding then fails, while decodePng() sets the flag
            // on success alone.
            if (hasAlpha) *hasAlpha = false;
            return decodeJpeg(data, size, limits, error);
        case Format::Unknown: break;
    }
    *error = size == 0 ? "no image data" : "not a PNG or JPEG image";
    return nullptr;
}

std::vector<std::uint8_t> ImageCodec::encodePng(cairo_surface_t* surface) {
    if (!isImage(surface)) return {};
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    auto st = std::make_unique<PngWrite>();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, st.get(), pngWriteBytes, pngFlush);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    st->row.resize(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) unpremultiply(in[x], &st->row[std::size_t(x) * 4]);
        png_write_row(png, st->row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(st->out);
}

// JPEG has no alpha, so it is dropped and not blended: half-transparent red is saved as full red,
// and fully transparent pixels as black.
std::vector<std::uint8_t> ImageCodec::encodeJpeg(cairo_surface_t* surface, int quality) {
    if (!isImage(surface)) return {};
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    auto st = std::make_unique<JpegWrite>();
    st->cinfo.err = jpeg_std_error(&st->err.mgr);
    st->err.mgr.error_exit = jpegErrorExit;
    if (setjmp(st->err.jump)) {
        jpeg_destroy_compress(&st->cinfo);
        std::free(st->buffer);
        return {};
    }
    jpeg_create_compress(&st->cinfo);
    jpeg_mem_dest(&st->cinfo, &st->buffer, &st->bufferSize);
    st->cinfo.image_width = JDIMENSION(w);
    st->cinfo.image_height = JDIMENSION(h);
    st->cinfo.input_components = 3;
    st->cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and they reset the quality
    // tables, so the quality comes after.
    jpeg_set_defaults(&st->cinfo);
    jpeg_set_quality(&st->cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&st->cinfo, TRUE);
    st->row.resize(std::size_t(w) * 3);
    std::uint8_t px[4];
    while (st->cinfo.next_scanline < st->cinfo.image_height) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src + std::size_t(st->cinfo.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            unpremultiply(in[x], px);
            std::memcpy(&st->row[std::size_t(x) * 3], px, 3);
        }
        JSAMPROW rows[1] = {st->row.data()};
        jpeg_write_scanlines(&st->cinfo, rows, 1);
    }
    jpeg_finish_compress(&st->cinfo);
    // buffer and bufferSize are final only once jpeg_finish_compress() has run; the copy lets
    // libjpeg's block be freed.
    std::vector<std::uint8_t> out(st->buffer, st->buffer + st->bufferSize);
    jpeg_destroy_compress(&st->cinfo);
    std::free(st->buffer);
    return out;
}

}  // namespace platform

#pragma once
// The bundled fonts: every font name maps to DejaVu Sans (bold for bold styles, italic
// slanted from the upright face), loaded with FreeType straight from the files, unhinted and
// with unhinted metrics, so text measures the same on every machine. Sized fonts and glyph advances are cached.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include <cairo.h>

namespace platform {

// One face at one pixel size, with its line metrics and a glyph cache.
class SizedFont {
public:
    struct Glyph {
        unsigned long index = 0;
        double advance = 0.0;
    };
    SizedFont(cairo_font_face_t* face, double size, bool syntheticOblique);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    [[nodiscard]] cairo_scaled_font_t* scaledFont() const { return font_; }
    [[nodiscard]] double size() const { return size_; }
    [[nodiscard]] double ascent() const { return ascent_; }
    [[nodiscard]] double descent() const { return descent_; }
    [[nodiscard]] const Glyph& glyph(char32_t codepoint);

private:
    cairo_scaled_font_t* font_ = nullptr;
    double size_ = 12.0;
    double ascent_ = 0.0;
    double descent_ = 0.0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

class FontLibrary {
public:
    static constexpr const char* REGULAR_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    [[nodiscard]] static FontLibrary& instance();
    // Never null; the font lives as long as the program.
    [[nodiscard]] SizedFont* font(const std::string& name, bool bold, bool italic, double size);
    // The file a name and style are drawn with.
    [[nodiscard]] static std::string fileFor(const std::string& name, bool bold, bool italic);

private:
    FontLibrary();
    struct Face {
        cairo_font_face_t* face = nullptr;
        bool syntheticOblique = false;
    };
    Face face(bool bold, bool italic);
    void* ftLibrary_ = nullptr;
    std::map<std::pair<bool, bool>, Face> faces_;
    std::map<std::tuple<bool, bool, long>, std::unique_ptr<SizedFont>> sized_;
};

}  // namespace platform

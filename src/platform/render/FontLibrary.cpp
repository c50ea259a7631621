/*
 * Turns a style and pixel size into a cached cairo scaled font, and characters into cached glyph
 * numbers and advances. font() tidies the size, takes the face for the style from face(), which
 * opens a file through FreeType or falls back to cairo's toy sans, and builds a SizedFont from it.
 * The SizedFont reads its line metrics at once and looks glyphs up on first use. Faces and sized
 * fonts sit in maps that nothing here empties, so the pointers handed out stay valid.
 */
#include "platform/render/FontLibrary.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

cairo_font_options_t* fontOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

}  // namespace

// The font matrix carries size and slant while the ctm stays identity, so extents and advances
// come out in pixels at this size.
SizedFont::SizedFont(cairo_font_face_t* face, double size, bool syntheticOblique) : size_(size) {
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    if (syntheticOblique) {
        cairo_matrix_t skew;
        // x becomes x - 0.2y and y points down, so parts above the baseline lean right: at size 20
        // a point 10 pixels up moves 2 pixels.
        cairo_matrix_init(&skew, 1, 0, -0.2, 1, 0, 0);
        cairo_matrix_multiply(&fontMatrix, &skew, &fontMatrix);
    }
    cairo_matrix_init_identity(&ctm);
    font_ = cairo_scaled_font_create(face, &fontMatrix, &ctm, fontOptions());
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(font_, &fe);
    ascent_ = fe.ascent;
    descent_ = fe.descent;
}

SizedFont::~SizedFont() { cairo_scaled_font_destroy(font_); }

// The reference stays good as the cache grows, since an unordered_map does not move its elements
// on a rehash. A character the font lacks gets index 0 and the advance of that glyph.
const SizedFont::Glyph& SizedFont::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (cairo_scaled_font_get_type(font_) == CAIRO_FONT_TYPE_FT) {
        if (FT_Face ft = cairo_ft_scaled_font_lock_face(font_)) {
            g.index = FT_Get_Char_Index(ft, cp);
            cairo_ft_scaled_font_unlock_face(font_);
        }
    } else {
        // Fallback face: let cairo map the character.
        char utf8[8] = {};
        // Encodes cp as UTF-8 by hand: U+20AC takes the three-byte branch and becomes E2 82 AC.
        int n = 0;
        if (cp < 0x80) { utf8[n++] = char(cp); }
        else if (cp < 0x800) { utf8[n++] = char(0xC0 | (cp >> 6)); utf8[n++] = char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) { utf8[n++] = char(0xE0 | (cp >> 12)); utf8[n++] = char(0x80 | ((cp >> 6) & 0x3F)); utf8[n++] = char(0x80 | (cp & 0x3F)); }
        else { utf8[n++] = char(0xF0 | (cp >> 18)); utf8[n++] = char(0x80 | ((cp >> 12) & 0x3F)); utf8[n++] = char(0x80 | ((cp >> 6) & 0x3F)); utf8[n++] = char(0x80 | (cp & 0x3F)); }
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(font_, 0, 0, utf8, n, &glyphs, &count, nullptr, nullptr, nullptr) ==
                CAIRO_STATUS_SUCCESS && count > 0) {
            g.index = glyphs[0].index;
        }
        cairo_glyph_free(glyphs);
    }
    cairo_glyph_t one{g.index, 0, 0};
    cairo_text_extents_t te;
    cairo_scaled_font_glyph_extents(font_, &one, 1, &te);
    g.advance = te.x_advance;
    return glyphs_.emplace(cp, g).first->second;
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary* library = new FontLibrary();  // lives until exit: fonts are shared by every field
    return *library;
}

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) ftLibrary_ = lib;
}

std::string FontLibrary::fileFor(const std::string&, bool bold, bool) {
    return bold ? BOLD_FILE : REGULAR_FILE;
}

FontLibrary::Face FontLibrary::face(bool bold, bool italic) {
    auto key = std::make_pair(bold, italic);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    Face f;
    FT_Face ft = nullptr;
    auto open = [&](const char* path) {
        return ftLibrary_ && FT_New_Face(static_cast<FT_Library>(ftLibrary_), path, 0, &ft) == 0;
    };
    // Italic is always the upright file slanted: the oblique files are not on every machine,
    // and metrics must not depend on what happens to be installed.
    std::string path = fileFor("", bold, false);
    bool ok = open(path.c_str());
    // The toy face is asked for its own slant below, so skewing it too would slant it twice.
    f.syntheticOblique = ok && italic;
    if (ok) {
        f.face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    } else {
        Log::write("fonts: cannot open " + path + ", text uses cairo's built-in sans");
        f.face = cairo_toy_font_face_create("sans", italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                                            bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    // The fallback is cached as well, so a file that will not open is tried and logged once for
    // each style.
    faces_[key] = f;
    return f;
}

SizedFont* FontLibrary::font(const std::string&, bool bold, bool italic, double size) {
    if (!std::isfinite(size) || size <= 0) size = 12.0;
    size = std::min(size, 1000.0);
    // Sizes are keyed in 64ths of a pixel and the font is built at the rounded size: 12.3 gives
    // 787, so 12.296875, and nearby sizes share one entry.
    long quantised = std::lround(size * 64);
    auto key = std::make_tuple(bold, italic, quantised);
    auto it = sized_.find(key);
    if (it != sized_.end()) return it->second.get();
    Face f = face(bold, italic);
    auto sized = std::make_unique<SizedFont>(f.face, quantised / 64.0, f.syntheticOblique);
    SizedFont* out = sized.get();
    sized_.emplace(key, std::move(sized));
    return out;
}

}  // namespace platform

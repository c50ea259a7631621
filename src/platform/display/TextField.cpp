/*
 * Lays out a string as lines of glyphs and paints them in a box with cairo, with optional
 * background and border. Setters that affect shape go through refresh(), which drops the cached
 * layout, refits the box under auto-size and reports a drawing change; setters for colours, border
 * and background only report the change. layout() is const and lazy: it fills the mutable lines_,
 * font_, ascent_, lineHeight_ and textWidth_, which the metrics, paintBounds() and drawSelf() then
 * read. Those readers must call layout() first, since lineOrigin() and clipsText() take the cached
 * values as they stand.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawState.h"
#include "platform/render/FontLibrary.h"

namespace platform {

namespace {

// Inset between the box and the text on each side, so a box 100 wide leaves 96 for a line.
constexpr double GUTTER = 2.0;

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string decodeUtf8(const std::string& s) {
    // One code point needs at least one byte, so the byte count is a sufficient reservation.
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the number of continuation bytes; a stray
        // continuation byte or an invalid lead gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the string is caught here, before the loop below could
        // index past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC
        // gives 2, then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Overlays the set fields of f on base. An unset field leaves the base value alone, so a format
// passed in cannot clear a field that was set before.
TextFormat merged(TextFormat base, const TextFormat& f) {
    if (f.font) base.font = f.font;
    if (f.size) base.size = f.size;
    if (f.color) base.color = *f.color & 0xFFFFFF;
    if (f.bold) base.bold = f.bold;
    if (f.italic) base.italic = f.italic;
    if (f.align) base.align = f.align;
    if (f.leading) base.leading = f.leading;
    if (f.letterSpacing) base.letterSpacing = f.letterSpacing;
    return base;
}

// Unset, NaN and infinite values all give the fallback, which keeps them out of the layout
// arithmetic.
double finiteOr(std::optional<double> v, double fallback) { return v && std::isfinite(*v) ? *v : fallback; }

}  // namespace

// Gives each format field a value, so merged() starts from a complete format.
TextField::TextField() {
    format_.font = "_sans";
    format_.size = 12.0;
    format_.color = 0x000000;
    format_.bold = false;
    format_.italic = false;
    format_.align = TextAlign::Left;
    format_.leading = 0.0;
    format_.letterSpacing = 0.0;
}

void TextField::setText(std::string t) {
    // Equal text returns early and keeps the cached layout.
    if (t == text_) return;
    text_ = std::move(t);
    refresh();
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    format_ = merged(format_, f);
    refresh();
}

void TextField::setTextFormat(const TextFormat& f) {
    format_ = merged(format_, f);
    refresh();
}

void TextField::setMultiline(bool m) {
    if (m == multiline_) return;
    multiline_ = m;
    refresh();
}

void TextField::setWordWrap(bool w) {
    if (w == wordWrap_) return;
    wordWrap_ = w;
    refresh();
}

void TextField::setAutoSize(TextFieldAutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    // Takes the current width as the one to grow around. If an earlier auto-size already fitted
    // the box, that is the fitted width.
    anchorWidth_ = fieldWidth_;
    if (a == TextFieldAutoSize::None) autoX_ = 0.0;
    refresh();
}

void TextField::setBorder(bool b) {
    if (b == border_) return;
    border_ = b;
    changed(RenderChange::Drawing);
}

void TextField::setBackground(bool b) {
    if (b == background_) return;
    background_ = b;
    changed(RenderChange::Drawing);
}

void TextField::setBackgroundColor(std::uint32_t c) {
    backgroundColor_ = c & 0xFFFFFF;
    changed(RenderChange::Drawing);
}

void TextField::setBorderColor(std::uint32_t c) {
    borderColor_ = c & 0xFFFFFF;
    changed(RenderChange::Drawing);
}

std::uint32_t TextField::textColor() const { return format_.color.value_or(0); }

void TextField::setTextColor(std::uint32_t c) {
    // Colour does not move glyphs, so the layout stays valid and only a redraw is reported.
    format_.color = c & 0xFFFFFF;
    changed(RenderChange::Drawing);
}

void TextField::setFieldSize(double w, double h) {
    // One non-finite argument rejects the whole call, and the other dimension is not applied
    // either.
    if (!std::isfinite(w) || !std::isfinite(h)) return;
    fieldWidth_ = std::max(0.0, w);
    fieldHeight_ = std::max(0.0, h);
    // An explicit size restarts auto-size from a box at x = 0. With auto-size on, refresh() then
    // replaces the height, and without word wrap the width too.
    anchorWidth_ = fieldWidth_;
    autoX_ = 0.0;
    refresh();
}

double TextField::textWidth() const {
    layout();
    return textWidth_;
}

double TextField::textHeight() const {
    layout();
    // Empty text still lays out as one empty line, so zero has to be returned explicitly.
    if (text_.empty()) return 0.0;
    const double n = static_cast<double>(lines_.size());
    // Leading goes between lines only: three lines of 14 with leading 2 give 42 + 4 = 46.
    return n * lineHeight_ + (n - 1) * finiteOr(format_.leading, 0.0);
}

int TextField::numLines() const {
    layout();
    return std::max(1, static_cast<int>(lines_.size()));
}

// Rebuilds the cached lines in three steps: pick the font, split the text into paragraphs, then
// emit one Line per paragraph or per wrapped piece. It does nothing while layoutValid_ holds, so
// callers may call it freely.
void TextField::layout() const {
    if (layoutValid_) return;
    layoutValid_ = true;
    font_ = FontLibrary::instance().font(format_.font.value_or("_sans"), format_.bold.value_or(false),
                                         format_.italic.value_or(false), finiteOr(format_.size, 12.0));
    ascent_ = font_->ascent();
    lineHeight_ = font_->ascent() + font_->descent();
    const double spacing = finiteOr(format_.letterSpacing, 0.0);
    const bool wrap = wordWrap_;
    // Wrapping depends on the field width, so a change of width has to invalidate the layout. The
    // clamp covers boxes narrower than the two gutters.
    const double maxWidth = std::max(0.0, fieldWidth_ - 2 * GUTTER);
    lines_.clear();
    textWidth_ = 0.0;

    // Paragraphs: line breaks split them in a multiline field and read as spaces otherwise.
    std::u32string all = decodeUtf8(text_);
    // Starts with one paragraph, so empty text yields one line; a final line break in a multiline
    // field likewise adds an empty last line.
    std::vector<std::u32string> paragraphs(1);
    for (std::size_t i = 0; i < all.size(); ++i) {
        char32_t c = all[i];
        if (c == U'\r' || c == U'\n') {
            // CR followed by LF counts as one break, not two.
            if (c == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') ++i;
            if (multiline_) paragraphs.emplace_back();
            else paragraphs.back().push_back(U' ');
        } else {
            paragraphs.back().push_back(c == U'\t' ? U' ' : c);
        }
    }

    std::vector<SizedFont::Glyph> glyphs;
    // Points at the paragraph being laid out, so that emit can test its characters; glyphs runs
    // parallel to it, one entry per code point.
    const std::u32string* current = nullptr;
    // Turns the range [from, to) into a line whose glyphs start at x = 0. With advances 6, 6, 3
    // for "ab " and spacing 1, the glyphs sit at 0, 7 and 14 and the width is 13: neither the last
    // space nor the spacing after "b" counts.
    auto emit = [&](std::size_t from, std::size_t to) {
        Line line;
        double x = 0.0, visibleEnd = 0.0;
        for (std::size_t k = from; k < to; ++k) {
            line.glyphs.push_back(cairo_glyph_t{glyphs[k].index, x, 0.0});
            x += glyphs[k].advance + spacing;
            if ((*current)[k] != U' ') visibleEnd = x - spacing;  // trailing spaces take no width
        }
        // Negative letter spacing could pull the end below zero.
        line.width = std::max(0.0, visibleEnd);
        if (!line.glyphs.empty()) {
            cairo_text_extents_t e;
            // The ink can differ from the advance width, for example where a slanted glyph
            // overhangs, so it is measured separately for paintBounds().
            cairo_scaled_font_glyph_extents(font_->scaledFont(), line.glyphs.data(), static_cast<int>(line.glyphs.size()), &e);
            line.ink = {e.x_bearing, e.y_bearing, e.width, e.height};
        }
        textWidth_ = std::max(textWidth_, line.width);
        lines_.push_back(std::move(line));
    };

    for (const auto& para : paragraphs) {
        current = &para;
        glyphs.clear();
        for (char32_t c : para) glyphs.push_back(font_->glyph(c));
        const std::size_t n = para.size();
        // Without wrapping a paragraph is one line however wide; an empty one still emits a line
        // to keep its height.
        if (!wrap || n == 0) {
            emit(0, n);
            continue;
        }
        std::size_t start = 0;
        // Each turn emits one line. With advances of 5 and a maximum of 12, "aa bb" overflows at
        // the first "b", breaks at the space and goes on from "bb".
        while (start < n) {
            double x = 0.0;
            std::size_t i = start, breakAt = n, next = n;
            std::size_t lastSpace = std::u32string::npos;
            for (; i < n; ++i) {
                // Spaces never cause a break themselves, so they may hang past the edge.
                if (para[i] == U' ') {
                    lastSpace = i;
                } else if (i > start && x + glyphs[i].advance > maxWidth + 1e-9) {
                    // A space at the very start of the line is no use as a break, since it would
                    // emit an empty line.
                    if (lastSpace != std::u32string::npos && lastSpace > start) {
                        breakAt = lastSpace;
                        next = lastSpace;
                    } else {
                        breakAt = i;  // one word wider than the field: break inside it
                        next = i;
                    }
                    break;
                }
                x += glyphs[i].advance + spacing;
            }
            if (i == n) {
                emit(start, n);
                break;
            }
            emit(start, breakAt);
            while (next < n && para[next] == U' ') ++next;  // a wrapped line does not start with spaces
            start = next;
        }
    }
}

// The order matters under auto-size: the width is settled first, because the height depends on the
// lines. With word wrap the width stays as set and only the height follows. Without auto-size,
// layout waits until something asks for it.
void TextField::refresh() {
    layoutValid_ = false;
    if (autoSize_ != TextFieldAutoSize::None) {
        if (!wordWrap_) {
            // The width follows the text, which needs the full width to lay out unwrapped.
            layout();
            const double w = textWidth_ + 2 * GUTTER;
            fieldWidth_ = w;
            // With an anchor of 100 and a fitted width of 40, the left edge goes to 30 for Center,
            // keeping the middle at 50, and to 60 for Right, keeping the right edge at 100.
            switch (autoSize_) {
                case TextFieldAutoSize::Left: autoX_ = 0.0; break;
                case TextFieldAutoSize::Center: autoX_ = (anchorWidth_ - w) / 2; break;
                case TextFieldAutoSize::Right: autoX_ = anchorWidth_ - w; break;
                case TextFieldAutoSize::None: break;
            }
            layoutValid_ = false;
        }
        layout();
        // Empty text keeps the height of one line, so the box does not collapse to its gutters.
        fieldHeight_ = (text_.empty() ? lineHeight_ : textHeight()) + 2 * GUTTER;
    }
    changed(RenderChange::Drawing);
}

// Reads the stored box without laying out; refresh() has already updated it under auto-size.
Rectangle TextField::selfBounds() const { return {autoX_, 0.0, fieldWidth_, fieldHeight_}; }

Point TextField::lineOrigin(std::size_t i, const Rectangle& box) const {
    const Line& line = lines_[i];
    const double leading = finiteOr(format_.leading, 0.0);
    const TextAlign align = format_.align.value_or(TextAlign::Left);
    const double inner = box.width - 2 * GUTTER;
    double x = box.x + GUTTER;
    if (align == TextAlign::Center) x += (inner - line.width) / 2;
    else if (align == TextAlign::Right) x += inner - line.width;
    // The first baseline lies one ascent below the gutter, and later ones follow at line height
    // plus leading.
    const double y = box.y + GUTTER + ascent_ + static_cast<double>(i) * (lineHeight_ + leading);
    return {x, y};
}

// Call after layout(), as textWidth_ is read directly. The half pixel absorbs rounding: in a box
// 100 wide, text of 96.5 is not cut but text of 97 is.
bool TextField::clipsText(const Rectangle& box) const {
    return textWidth_ + 2 * GUTTER > box.width + 0.5 || textHeight() + 2 * GUTTER > box.height + 0.5;
}

Rectangle TextField::paintBounds() const {
    layout();
    const Rectangle box = selfBounds();
    // Clipped text cannot paint outside the box, so the box alone is the answer.
    if (text_.empty() || lines_.empty() || clipsText(box)) return box;
    Rectangle r = box;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.glyphs.empty() || line.ink.isEmpty()) continue;
        const Point o = lineOrigin(i, box);
        // Ink is stored relative to the line's start, so the origin moves it into field
        // coordinates.
        r = r.united({o.x + line.ink.x, o.y + line.ink.y, line.ink.width, line.ink.height});
    }
    return r;
}

bool TextField::hitSelf(Point local, bool) const { return selfBounds().contains(local.x, local.y); }

// Paints background, text and border in that order, so the border lies on top and outside the text
// clip.
void TextField::drawSelf(cairo_t* cr) const {
    const DrawState& state = drawState();
    // A mask pass draws at full opacity, whatever the display alpha.
    const double alpha = state.maskPass ? 1.0 : state.alpha;
    // Written as a negated test so that a NaN alpha also draws nothing.
    if (!(alpha > 0.0)) return;
    layout();
    const Rectangle box = selfBounds();
    auto rgb = [](std::uint32_t c, double& r, double& g, double& b) {
        r = ((c >> 16) & 0xFF) / 255.0;
        g = ((c >> 8) & 0xFF) / 255.0;
        b = (c & 0xFF) / 255.0;
    };
    double r, g, b;
    if (background_) {
        rgb(backgroundColor_, r, g, b);
        cairo_set_source_rgba(cr, r, g, b, alpha);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_fill(cr);
    }
    if (!text_.empty() && !lines_.empty()) {
        const bool clip = clipsText(box);
        if (clip) {
            cairo_save(cr);
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_clip(cr);
        }
        cairo_set_scaled_font(cr, font_->scaledFont());
        rgb(textColor(), r, g, b);
        cairo_set_source_rgba(cr, r, g, b, alpha);
        cairo_matrix_t saved;
        // Glyph positions are relative to their line, so each line translates to its origin;
        // restoring this matrix keeps the offsets from adding up.
        cairo_get_matrix(cr, &saved);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            if (line.glyphs.empty()) continue;
            const Point at = lineOrigin(i, box);
            cairo_translate(cr, at.x, at.y);
            cairo_show_glyphs(cr, line.glyphs.data(), static_cast<int>(line.glyphs.size()));
            cairo_set_matrix(cr, &saved);
        }
        if (clip) cairo_restore(cr);
    }
    if (border_) {
        rgb(borderColor_, r, g, b);
        cairo_set_source_rgba(cr, r, g, b, alpha);
        // Every stroke setting of its own: what was stroked before must not show in the corners.
        cairo_set_line_width(cr, 1.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, 10.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // A one-pixel stroke is centred on its path. Insetting by half a pixel keeps it inside the
        // box: at width 100 the sides cover 0 to 1 and 99 to 100.
        cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, std::max(0.0, box.width - 1), std::max(0.0, box.height - 1));
        cairo_stroke(cr);
    }
}

std::optional<Value> TextField::getProperty(std::string_view name) const {
    if (name == "text") return Value(text_);
    // The metrics run layout() when needed, so a read after a change sees fresh values.
    if (name == "textWidth") return Value(textWidth());
    if (name == "textHeight") return Value(textHeight());
    if (name == "numLines") return Value(numLines());
    if (name == "textColor") return Value(static_cast<int>(textColor()));
    return DisplayObject::getProperty(name);
}

bool TextField::setProperty(std::string_view name, const Value& value) {
    if (name == "text") {
        setText(value.toString());
        return true;
    }
    if (name == "textColor") {
        // Going through a signed 64-bit integer lets negative numbers wrap: -1 ends up as 0xFFFFFF
        // after the mask in setTextColor().
        setTextColor(static_cast<std::uint32_t>(static_cast<std::int64_t>(value.toNumber())));
        return true;
    }
    // Refused here, without being offered to the base class.
    if (name == "textWidth" || name == "textHeight" || name == "numLines") return false;  // read-only
    return DisplayObject::setProperty(name, value);
}

}  // namespace platform

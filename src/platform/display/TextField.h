#pragma once
// A text display: one format for the whole field (the default format, then setTextFormat),
// multi-line with word wrap, auto-size, and metrics. Fonts are bundled files found by name,
// and metrics do not depend on the machine's font configuration. Hit by its rectangle.

#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"

namespace platform {

class SizedFont;

enum class TextFieldAutoSize { None, Left, Center, Right };

class TextField : public DisplayObject {
public:
    TextField();
    [[nodiscard]] std::string className() const override { return "TextField"; }

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string t);
    void appendText(const std::string& t) { setText(text_ + t); }

    [[nodiscard]] const TextFormat& defaultTextFormat() const { return format_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Applies the set fields of f to the whole text.
    void setTextFormat(const TextFormat& f);
    [[nodiscard]] TextFormat getTextFormat() const { return format_; }

    [[nodiscard]] bool multiline() const { return multiline_; }
    void setMultiline(bool m);
    [[nodiscard]] bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    [[nodiscard]] TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize a);
    [[nodiscard]] bool selectable() const { return selectable_; }
    void setSelectable(bool s) { selectable_ = s; }
    [[nodiscard]] bool embedFonts() const { return true; }
    void setEmbedFonts(bool) {}
    [[nodiscard]] bool border() const { return border_; }
    void setBorder(bool b);
    [[nodiscard]] bool background() const { return background_; }
    void setBackground(bool b);
    void setBackgroundColor(std::uint32_t c);
    [[nodiscard]] std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBorderColor(std::uint32_t c);
    [[nodiscard]] std::uint32_t borderColor() const { return borderColor_; }
    [[nodiscard]] std::uint32_t textColor() const;
    void setTextColor(std::uint32_t c);

    // The field's box (its width and height without scale), set directly or by auto-size.
    void setFieldSize(double w, double h);
    [[nodiscard]] double fieldWidth() const { return fieldWidth_; }
    [[nodiscard]] double fieldHeight() const { return fieldHeight_; }

    // Size of the laid-out text, without the 2-pixel gutter.
    [[nodiscard]] double textWidth() const;
    [[nodiscard]] double textHeight() const;
    [[nodiscard]] int numLines() const;

    [[nodiscard]] Rectangle selfBounds() const override;
    // The box and every glyph's ink, which may reach past the box.
    [[nodiscard]] Rectangle paintBounds() const override;
    [[nodiscard]] bool hitSelf(Point local, bool shapeFlag) const override;
    void drawSelf(cairo_t* cr) const override;

    [[nodiscard]] std::optional<Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& value) override;

private:
    void layout() const;
    // Lays out again and lets auto-size move the box; every visible change ends here.
    void refresh();
    std::string text_;
    TextFormat format_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    bool selectable_ = true;
    bool border_ = false;
    bool background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;
    std::uint32_t borderColor_ = 0x000000;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    double fieldWidth_ = 100.0;
    double fieldHeight_ = 100.0;
    double anchorWidth_ = 100.0;  // the width last set, around which centred or right auto-size grows
    double autoX_ = 0.0;  // left edge of the box (moves under centred or right auto-size)
    struct Line {
        std::vector<cairo_glyph_t> glyphs;  // positions from the line's start on its baseline
        double width = 0.0;
        Rectangle ink;  // from the line's start on its baseline
    };
    // Where line i starts on its baseline, in the box.
    [[nodiscard]] Point lineOrigin(std::size_t i, const Rectangle& box) const;
    // Whether the laid-out text is cut to the box.
    [[nodiscard]] bool clipsText(const Rectangle& box) const;
    mutable bool layoutValid_ = false;
    mutable std::vector<Line> lines_;
    mutable double lineHeight_ = 0.0;
    mutable double ascent_ = 0.0;
    mutable double textWidth_ = 0.0;
    mutable SizedFont* font_ = nullptr;
};

}  // namespace platform

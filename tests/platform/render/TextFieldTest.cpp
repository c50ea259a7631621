/*
 * Checks text fields by measuring them, by reading the box they report and by looking at drawn
 * pixels. Most tests start from a helper that gives a field its size and text, then change one
 * setting and compare the new width, height or line count with the plain field. Exact numbers are
 * possible because the font comes with the program. Several tests rely on a margin of 2 pixels on
 * each side, which shows up as a difference of 4 between the box and the text.
 */
#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "platform/display/TextField.h"
#include "platform/render/FontLibrary.h"

using namespace platform;

namespace {
// The default format is set before the text, so the text is laid out in the wanted size from the
// start. Only the size is filled in; the other fields of the format stay unset.
std::shared_ptr<TextField> field(const std::string& text, double size = 20) {
    auto tf = make<TextField>();
    TextFormat f;
    f.size = size;
    tf->setDefaultTextFormat(f);
    tf->setText(text);
    return tf;
}
}  // namespace

TEST(TextFieldFormat, DefaultsAreSans12BlackLeft) {
    TextField tf;
    auto f = tf.getTextFormat();
    // Each fallback differs from the expected value, so a field that was left unset fails the
    // check instead of passing by luck.
    EXPECT_EQ(f.font.value_or(""), "_sans");
    EXPECT_EQ(f.size.value_or(0), 12.0);
    EXPECT_EQ(f.color.value_or(1), 0u);
    EXPECT_EQ(f.align.value_or(TextAlign::Right), TextAlign::Left);
    // Neither font name needs to exist: both resolve to a bundled file, and the first flag chooses
    // the bold one.
    EXPECT_EQ(FontLibrary::fileFor("Arial", false, false), FontLibrary::REGULAR_FILE);
    EXPECT_EQ(FontLibrary::fileFor("Comic", true, false), FontLibrary::BOLD_FILE);
}

TEST(TextFieldMetrics, WidthIsFixedForTheBundledFont) {
    // Unhinted DejaVu Sans at 20 px, read from the file: the same on every machine.
    auto tf = field("Hello, world");
    EXPECT_NEAR(tf->textWidth(), 118.48, 0.01);
    EXPECT_NEAR(tf->textHeight(), 23.28, 0.05);
    EXPECT_EQ(tf->numLines(), 1);
    // A second field with the same text must give exactly the same width, with no tolerance.
    EXPECT_EQ(field("Hello, world")->textWidth(), tf->textWidth());
    // Bold is wider, spacing adds per character, a bigger size scales.
    auto bold = field("Hello, world");
    TextFormat b;
    b.bold = true;
    bold->setTextFormat(b);
    EXPECT_GT(bold->textWidth(), tf->textWidth());
    auto spaced = field("Hello, world");
    TextFormat s;
    s.letterSpacing = 2;
    spaced->setTextFormat(s);
    // The text has 12 characters but only 11 gaps, so spacing of 2 adds 22: none follows the last
    // character. A format with one field set also leaves the size at 20, or the sum would not fit.
    EXPECT_NEAR(spaced->textWidth(), tf->textWidth() + 11 * 2, 0.01);
    EXPECT_NEAR(field("Hello, world", 40)->textWidth(), 2 * tf->textWidth(), 0.05);
    EXPECT_EQ(field("")->textWidth(), 0.0);
}

TEST(TextFieldLayout, WordWrapBreaksAtSpacesWithinTheWidth) {
    auto tf = field("the quick brown fox jumps over the lazy dog");
    const double oneLine = tf->textWidth();
    tf->setFieldSize(120, 200);
    tf->setWordWrap(true);
    EXPECT_GT(tf->numLines(), 2);
    // A field 120 wide leaves 116 for text after the margins; in the same way 60 leaves 56 further
    // down.
    EXPECT_LE(tf->textWidth(), 116.0);
    EXPECT_LT(tf->textWidth(), oneLine);
    // Every wrapped line adds the full line height measured for a single line at this size.
    EXPECT_NEAR(tf->textHeight(), tf->numLines() * 23.28, 0.2);
    // A single word wider than the field is broken inside it rather than overflowing.
    auto longWord = field("abcdefghijklmnopqrstuvwxyz");
    longWord->setFieldSize(60, 100);
    longWord->setWordWrap(true);
    EXPECT_GT(longWord->numLines(), 3);
    EXPECT_LE(longWord->textWidth(), 56.0);
}

TEST(TextFieldLayout, LineBreaksCountOnlyInMultilineFields) {
    struct Case {
        const char* text;
        bool multiline;
        int lines;
    };
    // A carriage return followed by a line feed is one break, so the second text has three lines
    // and not four. Two feeds in a row keep the empty line between them.
    const Case cases[] = {
        {"one\ntwo", true, 2}, {"one\rtwo\r\nthree", true, 3}, {"one\ntwo", false, 1}, {"a\n\nb", true, 3},
    };
    for (const auto& c : cases) {
        auto tf = field(c.text);
        tf->setMultiline(c.multiline);
        EXPECT_EQ(tf->numLines(), c.lines) << c.text;
    }
    auto leading = field("one\ntwo");
    leading->setMultiline(true);
    const double plain = leading->textHeight();
    TextFormat f;
    f.leading = 5;
    leading->setTextFormat(f);
    // Two lines grow by the leading once, so it is added between lines and not below the last one.
    EXPECT_NEAR(leading->textHeight(), plain + 5, 1e-9);
}

TEST(TextFieldLayout, AutoSizeFollowsTheTextAroundItsAnchor) {
    for (auto mode : {TextFieldAutoSize::Left, TextFieldAutoSize::Center, TextFieldAutoSize::Right}) {
        auto tf = field("Hello, world");
        tf->setFieldSize(200, 50);
        tf->setAutoSize(mode);
        const double w = tf->textWidth() + 4;
        EXPECT_NEAR(tf->fieldWidth(), w, 1e-9);
        EXPECT_NEAR(tf->fieldHeight(), tf->textHeight() + 4, 1e-9);
        Rectangle b = tf->getBounds(nullptr);
        // The 200-wide box set beforehand is the anchor. With w at 122.48 the left edge goes to 0,
        // 38.76 or 77.52 for left, centre and right.
        double left = mode == TextFieldAutoSize::Left ? 0 : mode == TextFieldAutoSize::Center ? (200 - w) / 2 : 200 - w;
        EXPECT_NEAR(b.x, left, 1e-9);
        EXPECT_NEAR(b.width, w, 1e-9);
        // Shorter text shrinks the box again, and the centre at 100 or the right edge at 200 has
        // to stay where the first box had it.
        tf->setText("Hi");
        EXPECT_LT(tf->fieldWidth(), w);
        if (mode == TextFieldAutoSize::Center) {
            EXPECT_NEAR(tf->getBounds(nullptr).x + tf->fieldWidth() / 2, 100, 1e-9);
        }
        if (mode == TextFieldAutoSize::Right) {
            EXPECT_NEAR(tf->getBounds(nullptr).right(), 200, 1e-9);
        }
    }
    auto wrapped = field("the quick brown fox jumps over the lazy dog");
    wrapped->setFieldSize(120, 10);
    wrapped->setWordWrap(true);
    wrapped->setAutoSize(TextFieldAutoSize::Left);
    // With word wrap on, the width is what the lines are broken to, so auto size leaves it at 120
    // and changes only the height.
    EXPECT_EQ(wrapped->fieldWidth(), 120);
    EXPECT_NEAR(wrapped->fieldHeight(), wrapped->textHeight() + 4, 1e-9);
}

TEST(TextFieldHits, TheBoxIsHitAndPropertiesReadThrough) {
    auto tf = field("x");
    tf->setFieldSize(80, 30);
    // The corner is far from the single letter, so the whole box answers the hit, not just the
    // glyph.
    EXPECT_TRUE(tf->hitSelf({79, 29}, true));
    EXPECT_FALSE(tf->hitSelf({81, 10}, true));
    EXPECT_TRUE(tf->setProperty("text", Value("changed")));
    EXPECT_EQ(tf->text(), "changed");
    // Access by name and the typed methods have to work on the same state, in both directions.
    EXPECT_EQ(tf->getProperty("text")->toString(), "changed");
    EXPECT_NEAR(tf->getProperty("textWidth")->toNumber(), tf->textWidth(), 1e-9);
    EXPECT_NEAR(tf->getProperty("textHeight")->toNumber(), tf->textHeight(), 1e-9);
    EXPECT_EQ(tf->getProperty("x")->toNumber(), 0.0);
}

TEST(TextFieldDrawing, TextColourBackgroundAndBorderAppear) {
    auto tf = field("MMMM", 30);
    tf->setFieldSize(100, 40);
    tf->setTextColor(0xFF0000);
    tf->setBackground(true);
    tf->setBackgroundColor(0x00FF00);
    tf->setBorder(true);
    BitmapData bd(110, 50, true, 0);
    bd.draw(*tf);
    // No border colour was set, so this also checks that the default is black.
    EXPECT_EQ(bd.getPixel32(0, 20), 0xFF000000u);   // border
    EXPECT_EQ(bd.getPixel32(95, 35), 0xFF00FF00u);  // background
    EXPECT_EQ(bd.getPixel32(105, 20), 0u);          // outside the box
    int red = 0;
    // Only pure red counts. Smoothed letter edges mix with the green, so the row needs just a few
    // full pixels inside the stems.
    for (int x = 2; x < 98; ++x) red += bd.getPixel32(x, 20) == 0xFFFF0000u ? 1 : 0;
    EXPECT_GT(red, 5);
}

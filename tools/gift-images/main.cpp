// Draws the gift panels' placeholder pictures into one folder (the application folder's
// "AssetsQuelm"), so the repository holds no binary artwork: gift-images <folder>.
// Backgrounds are JPEG (one of each spelling of the extension the loader accepts), the
// rest PNG with transparency.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"

namespace fs = std::filesystem;
using platform::Graphics;
using platform::GradientType;
using platform::Sprite;

namespace {

// Builds a set of panel pictures from vector shapes and text and saves them as image files.
// pictures() returns the list of names, sizes and drawing closures; main() walks it and hands each
// entry to write(), which runs the closure on a fresh sprite, turns the sprite into a bitmap and
// encodes that. The closures call larger pieces such as taskItem() or panel(), which build on
// card(), star(), giftBox() and label(). These pieces share the sprite's Graphics, whose line
// style carries over from one call to the next, so the order of drawing calls matters.
constexpr double PI = 3.14159265358979323846;

// Colours are 0xRRGGBB with no alpha; opacity is passed separately to the fill calls. In card(),
// light is the top of the gradient and dark the bottom, while ink serves for text and outlines.
struct Palette {
    std::uint32_t light;
    std::uint32_t dark;
    std::uint32_t ink;
};

const Palette PINK{0xFFD1EC, 0xFF6FB5, 0xC2187A};
const Palette LILAC{0xE9DDFF, 0xA27BFF, 0x5E35B1};
const Palette MINT{0xD8F8E1, 0x4CC97A, 0x1B7A43};
const Palette SUN{0xFFF1C2, 0xFFB627, 0xA15C00};
const Palette SKY{0xD6F0FF, 0x44A8F0, 0x0B5C99};
const Palette CORAL{0xFFE0D6, 0xFF7A59, 0xB23A1A};

// Opens a gradient fill and leaves it open: the caller draws the shape and then calls endFill().
// The quarter turn (PI / 2) makes the gradient run downwards. The box should match the shape
// drawn, or the two colours will not land on its top and bottom edges.
void vertical(Graphics& g, std::uint32_t top, std::uint32_t bottom, double x, double y, double w, double h) {
    g.beginGradientFill(GradientType::Linear, {top, bottom}, {1.0, 1.0}, {0, 255},
                        Graphics::createGradientBox(w, h, PI / 2, x, y));
}

// Adds one centred line of text as a child of the sprite, not as part of its Graphics. The field
// is 1.5 times the text size high, so y is the top of the field and not of the letters;
// capsCentredAt() works out a y that centres the capitals.
void label(Sprite& s, const std::string& text, double x, double y, double w, double size, std::uint32_t color,
           bool bold = true) {
    auto field = platform::make<platform::TextField>();
    platform::TextFormat format;
    format.size = size;
    format.color = color;
    format.bold = bold;
    format.align = platform::TextAlign::Center;
    // The default format goes in before the text, so that the text takes it on.
    field->setDefaultTextFormat(format);
    field->setFieldSize(w, size * 1.5);
    field->setText(text);
    field->setX(x);
    field->setY(y);
    s.addChild(field);
}

// A rounded card with a soft shadow, a gradient body, a white rim and a shine.
void card(Graphics& g, double x, double y, double w, double h, double corner, const Palette& p) {
    // A NaN width turns the outline off; without this the shadow would get whatever line the
    // previous call left behind.
    g.lineStyle(NAN);
    g.beginFill(0x000000, 0.22);
    g.drawRoundRect(x + 6, y + 10, w - 6, h - 10, corner);
    g.endFill();
    g.lineStyle(6, 0xFFFFFF);
    // The body is smaller than the card's box: it runs from y + 3 to y + h - 13, which leaves the
    // lower edge for the shadow. For h = 110 that is 3 to 97 with its middle at 50, the figure
    // that button() computes for its text.
    vertical(g, p.light, p.dark, x + 3, y + 3, w - 12, h - 16);
    g.drawRoundRect(x + 3, y + 3, w - 12, h - 16, corner);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(0xFFFFFF, 0.3);
    g.drawRoundRect(x + 16, y + 12, w - 38, (h - 16) * 0.36, corner * 0.7);
    g.endFill();
}

void star(Graphics& g, double cx, double cy, double r, std::uint32_t color, double alpha = 1.0) {
    g.lineStyle(NAN);
    g.beginFill(color, alpha);
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees, starting straight up because y grows downwards. With r = 10, corner
        // 0 lies 10 px above the centre and corner 1 lies 4.5 px out, 36 degrees further round.
        const double a = -PI / 2 + i * PI / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        if (i == 0) g.moveTo(cx + rr * std::cos(a), cy + rr * std::sin(a));
        else g.lineTo(cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    g.endFill();
}

// Draws a box, lid, ribbon and bow, in that order, so that later parts cover earlier ones. The
// drawing is not centred on cy: with size 100 it reaches from 68 px above (the bow) to 46 px
// below, and the lid is 116 px wide. Callers have to allow for this when they pick cy.
void giftBox(Graphics& g, double cx, double cy, double size, const Palette& p) {
    const double w = size, h = size * 0.72, top = cy - h / 2 + size * 0.1;
    g.lineStyle(4, 0xFFFFFF);
    vertical(g, p.light, p.dark, cx - w / 2, top, w, h);
    g.drawRoundRect(cx - w / 2, top, w, h, size * 0.12);
    g.endFill();
    // The lid is 0.2 of the size high but starts only 0.16 above the body, so it overlaps the body
    // by 0.04 and leaves no gap.
    vertical(g, p.dark, p.ink, cx - w * 0.58, top - size * 0.16, w * 1.16, size * 0.2);
    g.drawRoundRect(cx - w * 0.58, top - size * 0.16, w * 1.16, size * 0.2, size * 0.08);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(0xFFD166);
    g.drawRect(cx - size * 0.08, top - size * 0.16, size * 0.16, h + size * 0.16);
    g.endFill();
    g.beginFill(0xFFD166);
    // The two loops of the bow meet at cx, where the knot drawn next covers the join.
    g.drawEllipse(cx - size * 0.34, top - size * 0.42, size * 0.34, size * 0.28);
    g.drawEllipse(cx, top - size * 0.42, size * 0.34, size * 0.28);
    g.endFill();
    g.beginFill(0xFFB627);
    g.drawCircle(cx, top - size * 0.2, size * 0.08);
    g.endFill();
}

void check(Graphics& g, double cx, double cy, double r) {
    g.lineStyle(4, 0xFFFFFF);
    g.beginFill(0x2FA84F);
    g.drawCircle(cx, cy, r);
    g.endFill();
    // The tick is an open stroke with no fill, so its thickness comes from the line style alone: r
    // = 30 gives 8.4 px. Round caps and joints soften its ends and its corner.
    g.lineStyle(r * 0.28, 0xFFFFFF, 1.0, platform::CapsStyle::Round, platform::JointStyle::Round);
    g.moveTo(cx - r * 0.45, cy + r * 0.02);
    g.lineTo(cx - r * 0.1, cy + r * 0.38);
    g.lineTo(cx + r * 0.5, cy - r * 0.35);
    g.lineStyle(NAN);
}

// The motif of each daily task, drawn in a circle of radius r.
void taskIcon(Graphics& g, const std::string& task, double cx, double cy, double r, const Palette& p) {
    g.lineStyle(4, 0xFFFFFF);
    g.beginFill(p.light);
    g.drawCircle(cx, cy, r);
    g.endFill();
    // This outline holds for the motifs below unless a branch sets its own. A name that matches no
    // branch gets the clock, which is how the "Clock" award is drawn.
    g.lineStyle(3, p.ink);
    if (task == "styling") {  // a dress
        g.beginFill(p.dark);
        g.moveTo(cx - r * 0.2, cy - r * 0.6);
        g.lineTo(cx + r * 0.2, cy - r * 0.6);
        g.lineTo(cx + r * 0.25, cy - r * 0.1);
        g.lineTo(cx + r * 0.6, cy + r * 0.6);
        g.lineTo(cx - r * 0.6, cy + r * 0.6);
        g.lineTo(cx - r * 0.25, cy - r * 0.1);
        g.lineTo(cx - r * 0.2, cy - r * 0.6);
        g.endFill();
        // The star comes last because star() switches the outline off; a shape drawn after it in
        // this branch would lose its ink line.
        star(g, cx, cy + r * 0.25, r * 0.16, 0xFFFFFF);
    } else if (task == "hair") {  // a head with long hair and a bow
        g.beginFill(0xB5651D);
        g.drawEllipse(cx - r * 0.55, cy - r * 0.6, r * 1.1, r * 1.3);
        g.endFill();
        g.beginFill(0xFFE0C7);
        g.drawCircle(cx, cy - r * 0.08, r * 0.36);
        g.endFill();
        g.beginFill(p.dark);
        g.moveTo(cx + r * 0.2, cy - r * 0.55);
        g.lineTo(cx + r * 0.55, cy - r * 0.75);
        g.lineTo(cx + r * 0.55, cy - r * 0.35);
        g.lineTo(cx + r * 0.2, cy - r * 0.55);
        g.endFill();
    } else if (task == "fabdresses") {  // a hanger with a sparkly gown
        // The hanger is made of open lines, so it is drawn before a fill is begun. The thinner
        // line is then restored for the gown.
        g.lineStyle(5, p.ink);
        g.moveTo(cx, cy - r * 0.7);
        g.curveTo(cx + r * 0.15, cy - r * 0.85, cx, cy - r * 0.5);
        g.moveTo(cx - r * 0.55, cy - r * 0.2);
        g.lineTo(cx, cy - r * 0.5);
        g.lineTo(cx + r * 0.55, cy - r * 0.2);
        g.lineStyle(3, p.ink);
        g.beginFill(p.dark);
        g.moveTo(cx - r * 0.25, cy - r * 0.3);
        g.lineTo(cx + r * 0.25, cy - r * 0.3);
        g.lineTo(cx + r * 0.5, cy + r * 0.65);
        g.lineTo(cx - r * 0.5, cy + r * 0.65);
        g.lineTo(cx - r * 0.25, cy - r * 0.3);
        g.endFill();
        star(g, cx - r * 0.15, cy + r * 0.2, r * 0.12, 0xFFFFFF);
        star(g, cx + r * 0.2, cy + r * 0.4, r * 0.1, 0xFFFFFF);
    } else if (task == "photo") {  // a camera
        g.beginFill(p.dark);
        g.drawRoundRect(cx - r * 0.62, cy - r * 0.35, r * 1.24, r * 0.85, r * 0.2);
        g.drawRect(cx - r * 0.22, cy - r * 0.5, r * 0.44, r * 0.18);
        g.endFill();
        g.beginFill(0xFFFFFF);
        g.drawCircle(cx, cy + r * 0.08, r * 0.3);
        g.endFill();
        g.beginFill(p.ink);
        g.drawCircle(cx, cy + r * 0.08, r * 0.16);
        g.endFill();
    } else if (task == "musicfloor") {  // two notes over a dance floor
        g.beginFill(p.dark);
        g.drawRect(cx - r * 0.6, cy + r * 0.35, r * 0.4, r * 0.3);
        g.drawRect(cx + r * 0.2, cy + r * 0.35, r * 0.4, r * 0.3);
        g.endFill();
        g.beginFill(p.ink);
        g.drawEllipse(cx - r * 0.45, cy + r * 0.05, r * 0.3, r * 0.22);
        g.drawEllipse(cx + r * 0.15, cy - r * 0.05, r * 0.3, r * 0.22);
        // Stems and beam are thin rectangles placed to fit together: the left stem starts at -0.19
        // r and the right one ends at 0.47 r, which is just the 0.66 r that the beam spans.
        g.drawRect(cx - r * 0.19, cy - r * 0.55, r * 0.06, r * 0.68);
        g.drawRect(cx + r * 0.41, cy - r * 0.65, r * 0.06, r * 0.68);
        g.drawRect(cx - r * 0.19, cy - r * 0.65, r * 0.66, r * 0.12);
        g.endFill();
    } else {  // the daily award: an alarm clock
        g.beginFill(0xFFFFFF);
        g.drawCircle(cx, cy, r * 0.6);
        g.endFill();
        // The hands need a thicker line than the bells, so the style is raised here and lowered
        // again after them.
        g.lineStyle(6, p.ink, 1.0, platform::CapsStyle::Round);
        g.moveTo(cx, cy);
        g.lineTo(cx, cy - r * 0.4);
        g.moveTo(cx, cy);
        g.lineTo(cx + r * 0.3, cy + r * 0.12);
        g.lineStyle(3, p.ink);
        g.beginFill(p.dark);
        g.drawCircle(cx - r * 0.52, cy - r * 0.55, r * 0.18);
        g.drawCircle(cx + r * 0.52, cy - r * 0.55, r * 0.18);
        g.endFill();
    }
    // Leaves the outline off, so that shapes the caller draws next do not inherit the ink line.
    g.lineStyle(NAN);
}

// Returns a reference to one of the constants above, which live as long as the program, so callers
// may keep it. An unmatched name such as "Clock" gets CORAL.
const Palette& taskPalette(const std::string& task) {
    if (task == "styling") return PINK;
    if (task == "hair") return SUN;
    if (task == "fabdresses") return LILAC;
    if (task == "photo") return SKY;
    if (task == "musicfloor") return MINT;
    return CORAL;
}

// The caption need not resemble the task's name ("styling" gives "Make-up"), and an unmatched name
// gives "Daily Gift". The names must stay in step with those in taskIcon() and taskPalette().
std::string taskTitle(const std::string& task) {
    if (task == "styling") return "Make-up";
    if (task == "hair") return "Hair Salon";
    if (task == "fabdresses") return "Fab Dresses";
    if (task == "photo") return "Photo Studio";
    if (task == "musicfloor") return "Music Floor";
    return "Daily Gift";
}

// One picture to produce. The size is in pixels, and write() passes the same numbers to draw, so
// the closure's coordinates are pixels of the finished image.
struct Picture {
    std::string file;
    int width;
    int height;
    std::function<void(Sprite&, double w, double h)> draw;
};

// Draws one picture and saves it under the folder, which must already exist. Returns false when
// encoding or writing fails.
bool write(const fs::path& folder, const Picture& picture) {
    auto sprite = platform::make<Sprite>();
    picture.draw(*sprite, picture.width, picture.height);
    const fs::path path = folder / picture.file;
    const auto ext = path.extension().string();
    // The comparison is exact: a name ending in ".png" becomes a PNG and other endings become
    // JPEG, so ".jpg", ".JPG" and ".jpeg" need no cases of their own.
    const bool jpeg = ext != ".png";
    // JPEG has no alpha channel, so its bitmap starts as opaque white; a PNG starts fully
    // transparent and keeps the space around the shapes clear.
    platform::BitmapData bitmap(picture.width, picture.height, !jpeg, jpeg ? 0xFFFFFFFF : 0x00000000);
    bitmap.draw(*sprite);
    if (!jpeg) return bitmap.savePng(path.string());
    const auto bytes = bitmap.encodeJpeg(88);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The test for empty bytes is needed because writing nothing leaves the stream in a good
    // state, and a failed encoding would pass as success.
    return !bytes.empty() && out.good();
}

// Fills the whole picture and scatters 26 stars over it. No line style is set before the
// rectangle, so this expects a sprite that has not been drawn on yet.
void background(Sprite& s, double w, double h, std::uint32_t top, std::uint32_t bottom, std::uint32_t sparkle) {
    auto& g = s.graphics();
    vertical(g, top, bottom, 0, 0, w, h);
    g.drawRect(0, 0, w, h);
    g.endFill();
    for (int i = 0; i < 26; ++i) {
        // The positions come from a formula instead of a random generator, so repeated runs give
        // the same picture. On a 720 by 1280 picture, star 2 has x = 388 + 422 + 41 = 851, which
        // wraps to 131, and y = 971. The radii cycle through 10, 17, 24 and 31.
        const double x = std::fmod(i * i * 97.0 + i * 211.0 + 41.0, w);
        const double y = std::fmod(i * 331.0 + i * i * 53.0 + 97.0, h);
        star(g, x, y, 10.0 + (i % 4) * 7.0, sparkle, 0.55);
    }
}

// The top of a one-line label whose capitals are centred on y (DejaVu Sans Bold: the field's
// text starts 2 px down, its capitals' middle lies 0.565 of the size below that).
double capsCentredAt(double y, double size) { return y - 2 - 0.565 * size; }

void titleRibbon(Sprite& s, const std::string& text, double w, double h, const Palette& p) {
    auto& g = s.graphics();
    g.lineStyle(NAN);
    // The two notched tails go first, since the card must cover their inner ends: they reach in to
    // 0.12 of the width and the card begins at 0.07.
    g.beginFill(p.ink);
    g.moveTo(0, h * 0.3);
    g.lineTo(w * 0.12, h * 0.3);
    g.lineTo(w * 0.12, h * 0.95);
    g.lineTo(0, h * 0.95);
    g.lineTo(w * 0.05, h * 0.62);
    g.moveTo(w, h * 0.3);
    g.lineTo(w * 0.88, h * 0.3);
    g.lineTo(w * 0.88, h * 0.95);
    g.lineTo(w, h * 0.95);
    g.lineTo(w * 0.95, h * 0.62);
    g.endFill();
    card(g, w * 0.07, 0, w * 0.86, h * 0.92, h * 0.5, p);
    // The card here is 0.92 h high, so the middle of its body is (3 + 0.92 h - 13) / 2. For h =
    // 120 that is 50.2, and with a text size of 50.4 the field starts at about y = 19.7.
    label(s, text, w * 0.07, capsCentredAt((3 + h * 0.92 - 13) / 2, h * 0.42), w * 0.86 - 12, h * 0.42, 0xFFFFFF);
}

void closeButton(Sprite& s, double w, double h) {
    auto& g = s.graphics();
    // The 6 px margin makes room for the outline and the offset shadow. In a 110 px picture r is
    // 49, and the shadow's lowest point is 55 + 4 + 49 = 108.
    const double r = std::min(w, h) / 2 - 6;
    g.beginFill(0x000000, 0.22);
    g.drawCircle(w / 2 + 2, h / 2 + 4, r);
    g.endFill();
    g.lineStyle(5, 0xFFFFFF);
    vertical(g, 0xFF8AC4, 0xE0458F, w / 2 - r, h / 2 - r, 2 * r, 2 * r);
    g.drawCircle(w / 2, h / 2, r);
    g.endFill();
    g.lineStyle(r * 0.26, 0xFFFFFF, 1.0, platform::CapsStyle::Round);
    g.moveTo(w / 2 - r * 0.38, h / 2 - r * 0.38);
    g.lineTo(w / 2 + r * 0.38, h / 2 + r * 0.38);
    g.moveTo(w / 2 + r * 0.38, h / 2 - r * 0.38);
    g.lineTo(w / 2 - r * 0.38, h / 2 + r * 0.38);
    g.lineStyle(NAN);
}

// Sizes follow the height, so a longer text needs a larger w: the text does not shrink to fit.
void button(Sprite& s, const std::string& text, double w, double h, const Palette& p) {
    card(s.graphics(), 0, 0, w, h, h * 0.8, p);
    // The middle of the card's body (it leaves room for its shadow below).
    const double size = h * 0.36;
    label(s, text, 0, capsCentredAt((3 + h - 13) / 2, size), w - 8, size, 0xFFFFFF);
}

// Lays out one row: icon on the left, two lines of text, and a mark on the right. Offsets are
// multiples of the height, so extra width goes to the text. At 460 by 150 the icon ends at x =
// 129, the text runs from 138 to 350.5, and the mark is centred on 406.
void taskItem(Sprite& s, const std::string& task, bool done, double w, double h) {
    const Palette& p = done ? MINT : taskPalette(task);
    card(s.graphics(), 0, 0, w, h, 40, p);
    // The icon keeps the task's own colours even when the card turns MINT, so a finished task can
    // still be recognised.
    taskIcon(s.graphics(), task, h * 0.52, h * 0.46, h * 0.34, taskPalette(task));
    label(s, taskTitle(task), h * 0.92, h * 0.22, w - h * 1.65, h * 0.16, p.ink);
    label(s, done ? "Done! Gift won" : "Play for a gift", h * 0.92, h * 0.52, w - h * 1.65, h * 0.13, p.ink, false);
    if (done) check(s.graphics(), w - h * 0.36, h * 0.3, h * 0.2);
    else giftBox(s.graphics(), w - h * 0.36, h * 0.42, h * 0.34, SUN);
}

void panel(Sprite& s, double w, double h, const Palette& p) {
    auto& g = s.graphics();
    card(g, 0, 0, w, h, 70, p);
    g.lineStyle(3, 0xFFFFFF, 0.7);
    g.beginFill(0xFFFFFF, 0.35);
    // The lighter inner area keeps fixed margins, so the panel must be wider than 72 and higher
    // than 200. At 600 by 960 it covers y = 150 to 910, inside the card's body, which ends at 947.
    g.drawRoundRect(30, 150, w - 72, h - 200, 46);
    g.endFill();
    g.lineStyle(NAN);
    // In the corners, clear of the buttons the panels lay over the middle.
    star(g, 40, 40, 18, 0xFFFFFF, 0.8);
    star(g, w - 44, h - 50, 18, 0xFFFFFF, 0.8);
}

// The closures run after this function has returned, so they must capture loop variables by value;
// a reference to task, digit or award would dangle. File names must differ, since a later picture
// would overwrite an earlier one.
std::vector<Picture> pictures() {
    const std::vector<std::string> tasks{"styling", "hair", "fabdresses", "photo", "musicfloor"};
    std::vector<Picture> all;
    // Task panel.
    all.push_back({"TaskBackground.jpg", 720, 1280,
                   [](Sprite& s, double w, double h) { background(s, w, h, 0xFFB3DC, 0xB388FF, 0xFFFFFF); }});
    all.push_back({"TaskPanel.png", 600, 960, [](Sprite& s, double w, double h) { panel(s, w, h, PINK); }});
    all.push_back({"TaskTitle.png", 440, 120,
                   [](Sprite& s, double w, double h) { titleRibbon(s, "Daily Tasks", w, h, LILAC); }});
    all.push_back({"TaskCloseBtn.png", 110, 110, [](Sprite& s, double w, double h) { closeButton(s, w, h); }});
    for (const auto& task : tasks) {
        all.push_back({task + ".png", 460, 150,
                       [task](Sprite& s, double w, double h) { taskItem(s, task, false, w, h); }});
        all.push_back({task + "Ok.png", 460, 150,
                       [task](Sprite& s, double w, double h) { taskItem(s, task, true, w, h); }});
    }
    // Award panel.
    all.push_back({"AwardBackground.JPG", 720, 1280,
                   [](Sprite& s, double w, double h) { background(s, w, h, 0xFFE7A8, 0xFF8AC4, 0xFFFFFF); }});
    all.push_back({"AwardPanel.png", 600, 900, [](Sprite& s, double w, double h) { panel(s, w, h, SUN); }});
    all.push_back({"AwardTitle.png", 440, 120,
                   [](Sprite& s, double w, double h) { titleRibbon(s, "You Won!", w, h, PINK); }});
    all.push_back({"AwardCloseBtn.png", 110, 110, [](Sprite& s, double w, double h) { closeButton(s, w, h); }});
    all.push_back({"AwardClaimRewardBtn.png", 380, 110,
                   [](Sprite& s, double w, double h) { button(s, "Claim Reward", w, h, MINT); }});
    all.push_back({"AwardMoreGifts.png", 380, 110,
                   [](Sprite& s, double w, double h) { button(s, "More Gifts", w, h, SKY); }});
    all.push_back({"AwardGift.png", 150, 150,
                   [](Sprite& s, double w, double h) { giftBox(s.graphics(), w / 2, h * 0.56, w * 0.7, PINK); }});
    all.push_back({"AwardX.png", 70, 70, [](Sprite& s, double w, double h) {
                       auto& g = s.graphics();
                       // The round caps add half the line width, 7 px, beyond the end points. In a
                       // 70 px picture the ends lie at 15.4 and 54.6, so the cross covers 8.4 to
                       // 61.6 and is not cut off.
                       g.lineStyle(14, CORAL.ink, 1.0, platform::CapsStyle::Round);
                       g.moveTo(w * 0.22, h * 0.22);
                       g.lineTo(w * 0.78, h * 0.78);
                       g.moveTo(w * 0.78, h * 0.22);
                       g.lineTo(w * 0.22, h * 0.78);
                   }});
    // The loop variable is a std::string so that digit + ".png" joins text; two plain character
    // pointers could not be added.
    for (const std::string digit : {"2", "3"}) {
        all.push_back({digit + ".png", 80, 100, [digit](Sprite& s, double w, double h) {
                           auto& g = s.graphics();
                           g.lineStyle(4, 0xFFFFFF);
                           g.beginFill(CORAL.dark);
                           g.drawCircle(w / 2, h / 2, w / 2 - 4);
                           g.endFill();
                           label(s, digit, 0, h / 2 - 40, w, 52, 0xFFFFFF);
                       }});
    }
    std::vector<std::string> awards = tasks;
    // "Clock" is not a task, so it takes the fallback of the three task functions: the clock
    // motif, the CORAL palette and the title "Daily Gift".
    awards.push_back("Clock");
    for (const auto& award : awards) {
        all.push_back({"Award" + award + ".png", 320, 240, [award](Sprite& s, double w, double h) {
                           const Palette& p = taskPalette(award);
                           card(s.graphics(), 0, 0, w, h, 50, p);
                           taskIcon(s.graphics(), award, w / 2, h * 0.4, h * 0.28, p);
                           label(s, taskTitle(award), 0, h * 0.7, w - 8, h * 0.1, p.ink);
                       }});
    }
    // Choose-reward panel.
    all.push_back({"ChoseRewardBackground.jpeg", 720, 1280,
                   [](Sprite& s, double w, double h) { background(s, w, h, 0xB388FF, 0x6EC6FF, 0xFFF1C2); }});
    // The game moves this picture 25 px left of the centre (its gifts offset is (-25, 200)), so
    // the gifts are drawn 25 px right of the picture's middle: on screen they sit centred.
    all.push_back({"ChoseRewardGifts.png", 640, 420, [](Sprite& s, double w, double h) {
                       const double inset = 50;
                       // With w = 640, the middle of the remaining width is 50 + 590 / 2 = 345,
                       // which is 25 px right of the picture's own middle at 320.
                       const double cw = w - inset;
                       label(s, "Tap a gift!", inset, 0, cw, 48, LILAC.ink);
                       giftBox(s.graphics(), inset + cw * 0.18, h * 0.6, 170, PINK);
                       // The lids of neighbouring boxes overlap by about 20 px, so the order of
                       // these calls decides which box is in front.
                       giftBox(s.graphics(), inset + cw * 0.5, h * 0.58, 190, LILAC);
                       giftBox(s.graphics(), inset + cw * 0.82, h * 0.6, 170, MINT);
                   }});
    // Reward panel.
    all.push_back({"RewardBackground.jpg", 720, 1280,
                   [](Sprite& s, double w, double h) { background(s, w, h, 0xFFF1C2, 0xFFB3DC, 0xFFFFFF); }});
    // The prize is fitted into the middle 80 % of this picture (the game's image percentage), so
    // the label and the stars keep to the band around it and the prize never covers them.
    all.push_back({"RewardPanel.png", 520, 470, [](Sprite& s, double w, double h) {
                       auto& g = s.graphics();
                       card(g, 0, 0, w, h, 60, SUN);
                       const double band = h * 0.1;
                       const double sides[][2] = {{0.05, 0.3}, {0.05, 0.55}, {0.95, 0.3}, {0.95, 0.55},
                                                  {0.2, 0.05}, {0.5, 0.05}, {0.8, 0.05}, {0.1, 0.9}, {0.9, 0.9}};
                       // The card's body stops 9 px short of the right edge but 3 px from the
                       // left, so stars on the right move in by 6 px and the others move right by
                       // 4. At w = 520 the side stars are centred on x = 30 and 488.
                       for (const auto& p : sides) star(g, w * p[0] - (p[0] > 0.5 ? 6 : -4), h * p[1], 11, 0xFFFFFF, 0.9);
                       const double size = 26;
                       // With h = 470 the capitals are centred on 436.5, between the end of the
                       // prize's area at 423 and the end of the card's body at 457.
                       label(s, "New item!", 0, capsCentredAt(h - band / 2 - 10, size), w - 8, size, SUN.ink);
                   }});
    return all;
}

}  // namespace

// Exit codes: 2 for wrong arguments, 1 when the folder or a picture could not be made, 0
// otherwise. One failed picture does not stop the rest, so a single run reports the failures
// together.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gift-images <output folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
    // A folder that already exists is not an error here, so the tool can be run again over its
    // earlier output.
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "gift-images: cannot make %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    for (const auto& picture : pictures()) {
        if (!write(folder, picture)) {
            std::fprintf(stderr, "gift-images: cannot write %s\n", picture.file.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

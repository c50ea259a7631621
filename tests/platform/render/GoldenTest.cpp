/*
 * Renders small fixed scenes in software and compares each with a stored PNG, so a change in
 * drawing output shows up as a test failure. A table of scenes pairs a name with a builder
 * function; the one parameterized test builds the tree, draws it onto an opaque white square and
 * looks up the PNG by that name. With ZZ_UPDATE_GOLDEN=1 the test writes the picture and skips
 * instead of comparing. Small differences are tolerated, both per channel and in the number of
 * differing pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

using namespace platform;

namespace {

// Side of the square picture in pixels. The scenes place their content by hand to fit it, so
// changing it invalidates the stored pictures and the layouts together.
constexpr int SIZE = 200;

// The environment variable, read at run time, wins over the path compiled in as a macro of the
// same name. A variable that is set but empty counts as unset.
std::filesystem::path goldenDir() {
    if (const char* env = std::getenv("ZZ_SOURCE_DIR"); env && *env) return std::filesystem::path(env) / "tests/golden";
    return std::filesystem::path(ZZ_SOURCE_DIR) / "tests/golden";
}

std::shared_ptr<DisplayObject> gradientAndStroke() {
    auto s = make<Shape>();
    auto& g = s->graphics();
    g.lineStyle(6, 0x203040, 1, CapsStyle::Round, JointStyle::Miter, 3);
    // The gradient box has the same position and size as the rounded rectangle below, so the whole
    // colour range falls inside the shape, turned by 30 degrees.
    g.beginGradientFill(GradientType::Linear, {0xFF3366, 0xFFCC00, 0x33CCFF}, {1, 1, 1}, {0, 128, 255},
                        Graphics::createGradientBox(160, 100, M_PI / 6, 20, 20));
    g.drawRoundRect(20, 20, 160, 100, 40, 40);
    g.endFill();
    g.lineStyle(0, 0x000000);
    // The box at (60, 110), 80 on a side, is exactly the square around the circle of radius 40 at
    // (100, 150), which centres the radial gradient on it.
    g.beginGradientFill(GradientType::Radial, {0xFFFFFF, 0x8833AA}, {1, 0.6}, {0, 255},
                        Graphics::createGradientBox(80, 80, 0, 60, 110));
    g.drawCircle(100, 150, 40);
    g.endFill();
    g.lineStyle(4, 0x008844, 1, CapsStyle::None, JointStyle::Bevel);
    // The fill has ended, so this curve is a stroke alone, with cut-off ends.
    g.moveTo(10, 190);
    g.curveTo(100, 120, 190, 190);
    return s;
}

std::shared_ptr<DisplayObject> maskedContainer() {
    auto root = make<Sprite>();
    auto content = make<Sprite>();
    // Five stripes of 40 fill the 200 pixels of height, orange for even i and blue for odd.
    for (int i = 0; i < 5; ++i) {
        auto stripe = make<Shape>();
        stripe->graphics().beginFill(i % 2 ? 0x2255DD : 0xEE8822);
        stripe->graphics().drawRect(0, i * 40, SIZE, 40);
        stripe->graphics().endFill();
        content->addChild(stripe);
    }
    auto mask = make<Sprite>();
    for (int i = 0; i < 3; ++i) {
        auto dot = make<Shape>();
        dot->graphics().beginFill(0x000000);
        dot->graphics().drawCircle(0, 0, 35);
        dot->graphics().endFill();
        // Centres are (50, 60), (100, 100) and (150, 140). Neighbours are about 64 apart, less
        // than two radii of 35, so the mask is also tested where its dots overlap.
        dot->moveTo(50 + i * 50, 60 + i * 40);
        mask->addChild(dot);
    }
    root->addChild(content);
    root->addChild(mask);
    content->setMask(mask);
    auto over = make<Shape>();  // half-transparent on top, to show the mask does not leak
    over->graphics().beginFill(0x00AA00);
    // Starts at y 170 while the lowest dot reaches 175, so the strip crosses both masked content
    // and bare background.
    over->graphics().drawRect(0, 170, SIZE, 30);
    over->setAlpha(0.5);
    root->addChild(over);
    return root;
}

std::shared_ptr<DisplayObject> wrappedText() {
    auto root = make<Sprite>();
    auto tf = make<TextField>();
    TextFormat f;
    f.size = 18;
    f.color = 0x222244;
    tf->setDefaultTextFormat(f);
    tf->setFieldSize(180, 120);
    tf->setMultiline(true);
    tf->setWordWrap(true);
    tf->setBorder(true);
    tf->setBackground(true);
    tf->setBackgroundColor(0xFFF4D0);
    // Tests both kinds of line break: wrapping at the field's width of 180 and the explicit
    // newline.
    tf->setText("The quick brown fox jumps over the lazy dog.\nDress up!");
    tf->moveTo(10, 10);
    root->addChild(tf);
    auto title = make<TextField>();
    TextFormat t;
    t.size = 24;
    t.bold = true;
    t.color = 0xCC2266;
    t.align = TextAlign::Center;
    title->setDefaultTextFormat(t);
    title->setFieldSize(180, 40);
    title->setText("Zuvella");
    title->moveTo(10, 145);
    root->addChild(title);
    return root;
}

std::shared_ptr<DisplayObject> bitmapFill() {
    auto tile = std::make_shared<BitmapData>(8, 8, true, 0xFFFFFFFF);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // True in exactly two opposite quarters: (5, 1) gives false != true and is coloured,
            // (1, 1) gives true != true and stays white. The tile becomes a 2 by 2 checker of
            // 4-pixel squares.
            if ((x < 4) != (y < 4)) tile->setPixel32(x, y, 0xFF6633CC);
        }
    }
    auto root = make<Sprite>();
    auto s = make<Shape>();
    s->graphics().beginBitmapFill(tile, Matrix::fromTransform(0, 0, 2, 2, 20), true, false);
    s->graphics().drawEllipse(10, 10, 180, 110);
    s->graphics().endFill();
    root->addChild(s);
    // The same tile serves the fill and this bitmap, so one picture covers both ways of drawing
    // it.
    auto bmp = make<Bitmap>(tile, true);
    bmp->setScale(6);
    bmp->moveTo(60, 130);
    bmp->setRotation(10);
    root->addChild(bmp);
    return root;
}

// The name is both the PNG's file stem and the test's name suffix, so it must be unique and hold
// only letters, digits and underscores.
struct Scene {
    const char* name;
    std::function<std::shared_ptr<DisplayObject>()> build;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

class Golden : public ::testing::TestWithParam<Scene> {};

TEST_P(Golden, SceneMatchesItsPicture) {
    const Scene& scene = GetParam();
    BitmapData picture(SIZE, SIZE, false, 0xFFFFFFFF);
    auto root = scene.build();
    picture.draw(*root);
    const auto path = goldenDir() / (std::string(scene.name) + ".png");
    // Checked before the stored picture is loaded, so that a new scene can create its missing
    // file.
    if (const char* update = std::getenv("ZZ_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(picture.savePng(path.string()));
        GTEST_SKIP() << "wrote " << path;
    }
    ImageError error;
    auto expected = BitmapData::loadFile(path.string(), &error);
    ASSERT_TRUE(expected) << error.message << " (run with ZZ_UPDATE_GOLDEN=1 to create it)";
    // Sizes are asserted before the loop because it reads both pictures at the same coordinates.
    ASSERT_EQ(expected->width(), SIZE);
    ASSERT_EQ(expected->height(), SIZE);
    int off = 0, worst = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            std::uint32_t a = picture.getPixel32(x, y), b = expected->getPixel32(x, y);
            int d = 0;
            // Takes the largest difference over the four 8-bit channels. The casts to int come
            // before the subtraction, which would wrap around if unsigned. For 0xFF102030 against
            // 0xFF102930 only the second byte differs, 0x20 against 0x29, so d is 9 and the pixel
            // counts.
            for (int shift = 0; shift < 32; shift += 8) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            worst = std::max(worst, d);
            if (d > 8) ++off;
        }
    }
    // 200 * 200 / 200 allows 200 pixels, half a percent of the picture. The worst difference is
    // only reported, not limited.
    EXPECT_LE(off, SIZE * SIZE / 200) << scene.name << ": " << off << " pixels differ by more than 8 (worst " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden,
                         ::testing::Values(Scene{"gradient_stroke", gradientAndStroke},
                                           Scene{"masked_container", maskedContainer},
                                           Scene{"text_wrap", wrappedText}, Scene{"bitmap_fill", bitmapFill}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

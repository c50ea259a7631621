/*
 * Checks vector drawing at two levels: geometry, through bounds and hit tests on a bare Graphics,
 * and output, through single pixels of a Shape drawn into a bitmap. The pixel tests draw on a
 * transparent bitmap, so a value of 0 means nothing was painted there. The later tests read a
 * drawing's commands back, replay them into other shapes and check that shared command lists stay
 * independent once one drawing changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/display/BitmapData.h"
#include "platform/display/DrawingData.h"
#include "platform/display/Shape.h"

using namespace platform;

namespace {

// Compares each side within a tolerance. Straight shapes use the tight default; the curved ones
// below pass 0.5.
void expectRect(const Rectangle& r, double x, double y, double w, double h, double tol = 0.05) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}

// Starts from fully transparent pixels, which the tests rely on when they expect 0. Content beyond
// the given size is cut off, so probed points must lie within it.
std::shared_ptr<BitmapData> snapshot(const DisplayObject& o, int w = 120, int h = 120) {
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    bd->draw(o);
    return bd;
}

}  // namespace

TEST(GraphicsBounds, FillsAndStrokesAreExact) {
    Graphics rect;
    rect.beginFill(0xFF0000);
    rect.drawRect(10, 20, 30, 40);
    rect.endFill();
    expectRect(rect.bounds(), 10, 20, 30, 40);

    Graphics stroked;
    // A width of 4 reaches 2 to each side of y = 10, giving 8 to 12. Without caps the line does
    // not extend past its ends, so x stays 0 to 100.
    stroked.lineStyle(4, 0, 1, CapsStyle::None);
    stroked.moveTo(0, 10);
    stroked.lineTo(100, 10);
    expectRect(stroked.bounds(), 0, 8, 100, 4);

    Graphics circle;
    circle.beginFill(0);
    circle.drawCircle(50, 50, 20);
    expectRect(circle.bounds(), 30, 30, 40, 40, 0.5);

    Graphics curve;  // a quadratic bulges only half way to its control point
    curve.beginFill(0);
    curve.moveTo(0, 0);
    // With both ends at y 0, the height at t is 2t(1 - t) * 100, which peaks at 50 for t = 0.5.
    curve.curveTo(50, 100, 100, 0);
    curve.endFill();
    expectRect(curve.bounds(), 0, 0, 100, 50, 0.5);

    Graphics none;
    // A NaN width means no line at all, unlike width 0, which draws a hairline. The path then adds
    // nothing to the bounds.
    none.lineStyle(std::numeric_limits<double>::quiet_NaN());
    none.moveTo(0, 0);
    none.lineTo(50, 50);
    EXPECT_TRUE(none.bounds().isEmpty());
}

TEST(GraphicsHits, FillsStrokesHolesAndInvisibleFills) {
    struct Case {
        const char* what;
        Point p;
        bool hit;
    };
    Graphics g;
    g.beginFill(0x00FF00, 0.0);  // an invisible fill is still content
    g.drawRect(0, 0, 100, 100);
    g.drawRect(25, 25, 50, 50);  // even-odd: a hole
    g.endFill();
    // Covers y 147 to 153 around the line at 150, so the probe at 152 hits and the one at 155
    // misses.
    g.lineStyle(6, 0x000000);
    g.moveTo(0, 150);
    g.lineTo(100, 150);
    const Case cases[] = {
        {"in the fill", {10, 10}, true},
        {"in the hole", {50, 50}, false},
        {"on the stroke", {50, 152}, true},
        {"beside the stroke", {50, 155}, false},
        {"outside everything", {150, 50}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(g.hitTest(c.p), c.hit) << c.what;
}

TEST(GraphicsPaths, FillClosesAtEndFillAndMoveToStartsSubpath) {
    Shape s;
    auto& g = s.graphics();
    g.beginFill(0xFF0000);
    g.moveTo(10, 10);
    g.lineTo(50, 10);
    g.lineTo(50, 50);  // closed back to (10, 10) by endFill
    g.endFill();
    g.beginFill(0x0000FF);
    g.moveTo(60, 60);
    g.lineTo(100, 60);
    g.lineTo(100, 100);
    g.moveTo(60, 100);  // a second triangle in the same fill
    g.lineTo(60, 70);
    g.lineTo(90, 100);
    g.endFill();
    // The probes follow from the slanted edges. The first triangle's edge is y = x, so (45, 15) is
    // inside and (15, 45) is not. The last triangle's edge is y = x + 10: (63, 95) lies inside it,
    // while (70, 78) falls just above that edge and also outside the triangle before it.
    auto bd = snapshot(s);
    EXPECT_EQ(bd->getPixel32(45, 15), 0xFFFF0000u);  // inside the first triangle
    EXPECT_EQ(bd->getPixel32(15, 45), 0u);           // beyond its closing edge
    EXPECT_EQ(bd->getPixel32(95, 65), 0xFF0000FFu);
    EXPECT_EQ(bd->getPixel32(63, 95), 0xFF0000FFu);
    EXPECT_EQ(bd->getPixel32(70, 78), 0u);  // between the two
}

TEST(GraphicsPaths, StrokesKeepTheStyleOfTheirTime) {
    Shape s;
    auto& g = s.graphics();
    g.lineStyle(10, 0xFF0000, 1, CapsStyle::None);
    g.moveTo(0, 20);
    g.lineTo(50, 20);
    // There is no moveTo after the style change: the next line goes on from (50, 20) in blue, and
    // the part already drawn must stay red.
    g.lineStyle(10, 0x0000FF, 1, CapsStyle::None);
    g.lineTo(100, 20);
    auto bd = snapshot(s);
    EXPECT_EQ(bd->getPixel32(25, 20), 0xFFFF0000u);
    EXPECT_EQ(bd->getPixel32(75, 20), 0xFF0000FFu);
    EXPECT_EQ(bd->getPixel32(75, 30), 0u);
}

TEST(GraphicsPaths, HairlineIsOnePixelAtAnyScale) {
    Shape s;
    s.graphics().lineStyle(0, 0x000000);
    // At scale 4 this lands on y 42, the border between two pixel rows, so a one-pixel line may
    // touch both. That is why one or two rows pass, where a line that grew with the scale would
    // cover four.
    s.graphics().moveTo(0, 10.5);
    s.graphics().lineTo(20, 10.5);
    BitmapData bd(100, 100, true, 0);
    bd.draw(s, Matrix::scaling(4, 4));
    int rows = 0;
    // Counts the rows in one column whose alpha is above 0x20, which ignores faint antialiasing.
    for (int y = 0; y < 100; ++y) rows += (bd.getPixel32(40, y) >> 24) > 0x20 ? 1 : 0;
    EXPECT_LE(rows, 2);
    EXPECT_GE(rows, 1);
}

TEST(GraphicsGradients, GradientBoxSpansTheArea) {
    Matrix m = Graphics::createGradientBox(200, 100, 0, 10, 20);
    // Gradients are defined on a square from -819.2 to 819.2, which the matrix maps onto the box.
    // Here x is scaled by 200 / 1638.4 around the centre 110, so the ends land on 10 and 210.
    // Likewise y ends at 70 + 50 = 120.
    Point left = m.apply({-819.2, 0}), right = m.apply({819.2, 0});
    EXPECT_NEAR(left.x, 10, 1e-9);
    EXPECT_NEAR(right.x, 210, 1e-9);
    EXPECT_NEAR(m.apply({0, 819.2}).y, 120, 1e-9);

    Shape s;
    s.graphics().beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                   Graphics::createGradientBox(100, 10));
    s.graphics().drawRect(0, 0, 100, 10);
    auto bd = snapshot(s);
    // Probes one pixel in from each end, where the colour is nearly pure, and then the middle,
    // where red and blue should each be about half. The tolerance of 12 leaves room for sampling
    // and rounding.
    EXPECT_GT((bd->getPixel(1, 5) >> 16) & 0xFF, 0xF0u);
    EXPECT_GT(bd->getPixel(98, 5) & 0xFF, 0xF0u);
    std::uint32_t mid = bd->getPixel(50, 5);
    EXPECT_NEAR(double((mid >> 16) & 0xFF), 128, 12);
    EXPECT_NEAR(double(mid & 0xFF), 128, 12);
}

TEST(GraphicsBitmaps, BitmapFillRepeatsOrPadsAndBitmapStrokes) {
    auto tile = std::make_shared<BitmapData>(2, 2, true, 0xFFFF0000);
    // Together with the next line this makes a checker: red at (0, 0) and (1, 1), green at the
    // other two.
    tile->setPixel32(1, 0, 0xFF00FF00);
    tile->setPixel32(0, 1, 0xFF00FF00);
    for (bool repeat : {true, false}) {
        Shape s;
        s.graphics().beginBitmapFill(tile, Matrix::scaling(5, 5), repeat, false);
        s.graphics().drawRect(0, 0, 40, 40);
        auto bd = snapshot(s);
        EXPECT_EQ(bd->getPixel32(2, 2), 0xFFFF0000u);
        EXPECT_EQ(bd->getPixel32(7, 2), 0xFF00FF00u);
        // Repeating starts the checker again; not repeating stretches the edge pixels.
        EXPECT_EQ(bd->getPixel32(22, 7), repeat ? 0xFF00FF00u : 0xFFFF0000u) << repeat;
        // Each tile pixel covers 5 units, so x = 22 is column 4. Repeating takes 4 mod 2 = 0,
        // which is red in row 0; padding stays at the last column, 1, which is green. The probe
        // above, in row 1, gives the opposite colours.
        EXPECT_EQ(bd->getPixel32(22, 2), repeat ? 0xFFFF0000u : 0xFF00FF00u) << repeat;
    }
    Shape stroke;
    stroke.graphics().lineStyle(8, 0, 1, CapsStyle::None);
    // Set after lineStyle, which supplies the width; the bitmap replaces its colour. At scale 50
    // the probed point falls in the tile's red first pixel.
    stroke.graphics().lineBitmapStyle(tile, Matrix::scaling(50, 50), false);
    stroke.graphics().moveTo(0, 10);
    stroke.graphics().lineTo(40, 10);
    auto bd = snapshot(stroke);
    EXPECT_EQ(bd->getPixel32(20, 10), 0xFFFF0000u);
    EXPECT_EQ(bd->getPixel32(20, 30), 0u);
}

TEST(GraphicsData, ReplayedDrawingRendersTheSamePixels) {
    Shape a;
    auto& g = a.graphics();
    // The drawing mixes stroke options, a gradient with partial alpha, an open curve and a
    // translucent fill, so that a setting lost on the way through the command list would change
    // pixels.
    g.lineStyle(3, 0x223344, 0.8, CapsStyle::Square, JointStyle::Miter, 4);
    g.beginGradientFill(GradientType::Radial, {0xFFFF00, 0x00FFFF, 0xFF00FF}, {1, 0.5, 1}, {0, 128, 255},
                        Graphics::createGradientBox(80, 80, 0.5, 10, 10));
    g.drawRoundRect(10, 10, 80, 60, 20, 30);
    g.endFill();
    g.moveTo(5, 100);
    g.curveTo(50, 60, 95, 100);
    g.beginFill(0x00AA00, 0.5);
    g.drawEllipse(20, 80, 60, 30);
    g.endFill();

    Shape b;
    b.graphics().drawGraphicsData(a.graphics().readGraphicsData());
    auto pa = snapshot(a), pb = snapshot(b);
    int differing = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) differing += pa->getPixel32(x, y) != pb->getPixel32(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    // Guards against a false pass in which both pictures are blank and therefore equal.
    EXPECT_NE(pa->getPixel32(50, 40), 0u);
    EXPECT_EQ(a.graphics().bounds(), b.graphics().bounds());
}

TEST(GraphicsData, ClearRemovesEverything) {
    Graphics g;
    g.beginFill(0);
    g.drawRect(0, 0, 10, 10);
    // Shows that there is something to hit before the clear, so the checks after it mean
    // something.
    EXPECT_TRUE(g.hitTest({5, 5}));
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_FALSE(g.hitTest({5, 5}));
    EXPECT_TRUE(g.bounds().isEmpty());
}

// Instances of one library symbol show one shared list: changing one drawing (the brush adding
// strokes, a clear, an append of its own commands) changes it alone.
TEST(GraphicsData, ASharedDrawingChangesOnlyWhereItIsChanged) {
    std::vector<GraphicsCommand> square;
    {
        Graphics g;
        g.beginFill(0xFF0000);
        g.drawRect(0, 0, 40, 40);
        g.endFill();
        square = g.readGraphicsData();
    }
    auto data = std::make_shared<const DrawingData>(square);
    Shape a, b, c, d;
    a.graphics().drawGraphicsData(data);
    b.graphics().drawGraphicsData(data);
    c.graphics().drawGraphicsData(data);
    d.graphics().drawGraphicsData(data);
    data.reset();  // the drawings keep it

    // Each of these three calls appends one command, hence size + 3 below. The new square ends at
    // 80, so the joint bounds grow to 80 by 80, while the drawing in a keeps its 40 by 40.
    b.graphics().beginFill(0x0000FF);
    b.graphics().drawRect(60, 60, 20, 20);
    b.graphics().endFill();
    c.graphics().clear();
    d.graphics().drawGraphicsData(d.graphics().readGraphicsData());  // its own list appended: drawn twice

    EXPECT_EQ(a.graphics().readGraphicsData().size(), square.size());
    EXPECT_EQ(b.graphics().readGraphicsData().size(), square.size() + 3);
    EXPECT_TRUE(c.graphics().empty());
    EXPECT_EQ(d.graphics().readGraphicsData().size(), 2 * square.size());
    expectRect(a.graphics().bounds(), 0, 0, 40, 40);
    expectRect(b.graphics().bounds(), 0, 0, 80, 80);
    EXPECT_TRUE(a.graphics().hitTest({20, 20}));
    EXPECT_FALSE(a.graphics().hitTest({70, 70}));
    EXPECT_TRUE(b.graphics().hitTest({70, 70}));
    EXPECT_EQ(snapshot(a)->getPixel32(70, 70), 0u);
    EXPECT_EQ(snapshot(b)->getPixel32(70, 70), 0xFF0000FFu);
    // The repeated list brings its own beginFill and endFill, so the two equal squares are
    // separate fills. Within a single fill the even-odd rule would have turned them into a hole.
    EXPECT_EQ(snapshot(d)->getPixel32(20, 20), 0xFFFF0000u);

    Shape e;
    // Tests the other direction: here the source is cleared after the copy, and the copy must keep
    // its commands and its pixels.
    e.graphics().copyFrom(a.graphics());
    a.graphics().clear();
    EXPECT_EQ(e.graphics().readGraphicsData().size(), square.size());
    EXPECT_EQ(snapshot(e)->getPixel32(20, 20), 0xFFFF0000u);
}

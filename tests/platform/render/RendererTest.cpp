/*
 * Builds small display trees from plain rectangles, paints them with a Renderer and compares
 * single pixels with colours worked out by hand. A typical test fills a Stage, passes it to
 * renderStage with a cairo surface and a background colour, then reads points well inside or
 * outside the shapes, so that smoothed edges can't blur the answer. The cases run from paint order
 * and scaling to visibility, alpha, scroll windows and masks. Two tests draw through BitmapData,
 * where a matrix places the object.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

// The rectangle sits at (x, y) in the shape's own coordinates while the shape keeps its default
// position, so a test can still move, scale or fade the shape on top of that.
std::shared_ptr<Shape> box(double x, double y, double w, double h, std::uint32_t color, double alpha = 1.0) {
    auto s = make<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Renders a stage of the design size and answers the pixel reader.
struct Frame {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
    ~Frame() { cairo_surface_destroy(surface); }
    std::uint32_t at(int x, int y) const {
        // Cairo may hold drawing back, so the surface has to be flushed before its memory is read
        // directly.
        cairo_surface_flush(surface);
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels.
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                           y * cairo_image_surface_get_stride(surface));
        return row[x];
    }
};

// Picks one 8-bit part out of a 0xAARRGGBB pixel: shift 16 gives red, so 0xFF336699 answers 0x33.
int channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

}  // namespace

TEST(RendererStage, ClearsToBackgroundAndDrawsTheTreeInOrder) {
    auto stage = make<Stage>();
    stage->addChild(box(10, 10, 100, 100, 0xFF0000));
    stage->addChild(box(50, 50, 100, 100, 0x0000FF));
    Renderer r;
    Frame f;
    r.renderStage(*stage, f.surface, 0x336699);
    // The background is given without alpha and still comes out opaque, hence the leading FF.
    EXPECT_EQ(f.at(5, 5), 0xFF336699u);
    EXPECT_EQ(f.at(20, 20), 0xFFFF0000u);
    // The boxes span 10 to 110 and 50 to 150, so (80, 80) lies in both and shows which was painted
    // last.
    EXPECT_EQ(f.at(80, 80), 0xFF0000FFu);  // the later child is on top
}

TEST(RendererStage, StageToDeviceScalesTheCanvas) {
    auto stage = make<Stage>(360, 640);
    stage->addChild(box(0, 0, 100, 100, 0xFF0000));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 360, 640);
    Renderer r;
    r.renderStage(*stage, s, 0x000000);
    auto px = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
    };
    // The 100-unit box has to end between pixels 45 and 55, which means the canvas is drawn at
    // about half size on this 360-pixel stage.
    EXPECT_EQ(px(45, 45), 0xFFFF0000u);
    EXPECT_EQ(px(55, 55), 0xFF000000u);
    cairo_surface_destroy(s);
}

TEST(RendererStage, NeedsRedrawOnlyAfterAChange) {
    auto stage = make<Stage>();
    auto b = box(0, 0, 10, 10, 0xFF0000);
    stage->addChild(b);
    Renderer r;
    Frame f;
    // A new renderer has painted nothing yet, so it asks for a first frame before anything
    // changes.
    EXPECT_TRUE(r.needsRedraw());
    r.renderStage(*stage, f.surface);
    EXPECT_FALSE(r.needsRedraw());
    b->setX(5);
    EXPECT_TRUE(r.needsRedraw());
    r.renderStage(*stage, f.surface);
    EXPECT_FALSE(r.needsRedraw());
    // Drawing commands count as a change too, even when the object's position stays the same.
    b->graphics().lineTo(3, 3);
    EXPECT_TRUE(r.needsRedraw());
}

TEST(RendererObjects, InvisibleAndTransparentChildrenAreNotDrawn) {
    auto stage = make<Stage>();
    auto hidden = box(0, 0, 50, 50, 0xFF0000);
    hidden->setVisible(false);
    auto clear = box(60, 0, 50, 50, 0xFF0000);
    clear->setAlpha(0);
    auto parent = make<Sprite>();
    parent->addChild(box(120, 0, 50, 50, 0xFF0000));
    // Only the parent is hidden; its child keeps its own visible flag, so the child must disappear
    // through its parent.
    parent->setVisible(false);
    stage->addChild(hidden);
    stage->addChild(clear);
    stage->addChild(parent);
    Renderer r;
    Frame f;
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    // The three x values are the middles of the boxes, which start at 0, 60 and 120 and are 50
    // wide.
    for (int x : {25, 85, 145}) EXPECT_EQ(f.at(x, 25), 0xFFFFFFFFu) << x;
}

TEST(RendererObjects, AlphaOnALeafAndOnAGroup) {
    auto stage = make<Stage>();
    auto leaf = box(0, 0, 50, 50, 0x000000);
    leaf->setAlpha(0.5);
    stage->addChild(leaf);
    // Two overlapping children in a half-transparent container: the overlap is not darker.
    auto group = make<Sprite>();
    // The children span 100 to 160 and 130 to 190, so they overlap from 130 to 160.
    group->addChild(box(100, 0, 60, 50, 0x000000));
    group->addChild(box(130, 0, 60, 50, 0x000000));
    group->setAlpha(0.5);
    stage->addChild(group);
    Renderer r;
    Frame f;
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    // Half-transparent black over white gives 255 * 0.5, about 128; the tolerance of 3 leaves room
    // for rounding.
    EXPECT_NEAR(channel(f.at(25, 25), 16), 128, 3);
    EXPECT_NEAR(channel(f.at(110, 25), 16), 128, 3);
    // This point is in the overlap. Fading each child by itself would leave about 64 here, so the
    // group has to be composed first and faded once.
    EXPECT_NEAR(channel(f.at(145, 25), 16), 128, 3);
}

TEST(RendererObjects, ScrollRectShowsItsWindowOnly) {
    auto stage = make<Stage>();
    auto view = make<Sprite>();
    view->addChild(box(0, 0, 100, 100, 0xFF0000));
    view->addChild(box(100, 0, 100, 100, 0x00FF00));
    view->setX(300);
    // The window takes content x from 50 to 150 and shows it at the view's origin, so stage x 310
    // is content x 60 (red) and 390 is content x 140 (green).
    view->setScrollRect(Rectangle{50, 0, 100, 50});
    stage->addChild(view);
    Renderer r;
    Frame f;
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    EXPECT_EQ(f.at(310, 25), 0xFFFF0000u);   // scrolled: red starts at the window's left
    EXPECT_EQ(f.at(390, 25), 0xFF00FF00u);
    EXPECT_EQ(f.at(410, 25), 0xFFFFFFFFu);   // beyond the window's width
    EXPECT_EQ(f.at(310, 75), 0xFFFFFFFFu);   // below its height
    EXPECT_EQ(f.at(290, 25), 0xFFFFFFFFu);
}

TEST(RendererMasks, MaskClipsToTheUnionOfItsChildrenAndIsNotDrawn) {
    auto stage = make<Stage>();
    auto content = box(0, 0, 300, 100, 0xFF0000);
    auto mask = make<Sprite>();
    mask->addChild(box(0, 0, 50, 50, 0x00FF00, 0.0));  // invisible fills still cut the mask
    mask->addChild(box(200, 0, 50, 50, 0x00FF00));
    auto hiddenPart = box(100, 0, 50, 50, 0x00FF00);
    hiddenPart->setVisible(false);
    mask->addChild(hiddenPart);
    stage->addChild(content);
    stage->addChild(mask);
    // The mask is also a child of the stage, painted after the content, so its green would cover
    // the red if being a mask did not keep it from being drawn.
    content->setMask(mask);
    Renderer r;
    Frame f;
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    EXPECT_EQ(f.at(25, 25), 0xFFFF0000u);
    EXPECT_EQ(f.at(225, 25), 0xFFFF0000u);  // red, not the mask's green
    EXPECT_EQ(f.at(125, 25), 0xFFFFFFFFu);  // an invisible child of the mask adds nothing
    // Inside the content, which is 100 high, but below the mask's boxes, which end at 50.
    EXPECT_EQ(f.at(25, 75), 0xFFFFFFFFu);
    // The mask follows its own moves, frame after frame.
    mask->setY(50);
    // Nothing sets the mask again after the move, so the clip has to be worked out from the mask's
    // current position on each render.
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    EXPECT_EQ(f.at(25, 25), 0xFFFFFFFFu);
    EXPECT_EQ(f.at(25, 75), 0xFFFF0000u);
    // Without the mask the content is whole and the mask shape draws again.
    content->setMask(nullptr);
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    EXPECT_EQ(f.at(125, 25), 0xFFFF0000u);
    // The former mask is still at y 50, so its second box now covers y 50 to 100 and lies over the
    // content as an ordinary later child.
    EXPECT_EQ(f.at(225, 75), 0xFF00FF00u);
}

TEST(RendererObjects, BitmapDrawsItsPixelsWithTheTransform) {
    auto stage = make<Stage>();
    auto data = std::make_shared<BitmapData>(10, 10, true, 0xFF00FF00);
    auto bmp = make<Bitmap>(data, false);
    bmp->setScale(3);
    bmp->moveTo(100, 100);
    stage->addChild(bmp);
    Renderer r;
    Frame f;
    r.renderStage(*stage, f.surface, 0x000000);
    // Ten pixels scaled by 3 from 100 cover 100 to 130, so 115 is inside and 135 is past the edge.
    EXPECT_EQ(f.at(115, 115), 0xFF00FF00u);
    EXPECT_EQ(f.at(135, 115), 0xFF000000u);
    // The hit test works in the bitmap's own unscaled pixels: 9 is the last column and 10 is
    // already outside.
    EXPECT_TRUE(bmp->hitSelf({9, 9}, true));
    EXPECT_FALSE(bmp->hitSelf({10, 5}, true));
}

TEST(RendererObjects, RenderObjectIgnoresTheObjectsOwnPlacement) {
    auto s = box(0, 0, 10, 10, 0x0000FF);
    s->moveTo(500, 500);
    s->setAlpha(0.2);
    BitmapData bd(40, 40, true, 0);
    // Only the matrix places the drawing, so the box lands at 20 to 30, neither near 500 nor at 0,
    // and the shape's alpha of 0.2 is left out as well.
    bd.draw(*s, Matrix::translation(20, 20));
    EXPECT_EQ(bd.getPixel32(25, 25), 0xFF0000FFu);
    EXPECT_EQ(bd.getPixel32(5, 5), 0u);
}

TEST(RendererMasks, AMaskInsideTheMaskedContainerMovesWithIt) {
    auto stage = make<Stage>();
    auto holder = make<Sprite>();
    holder->addChild(box(0, 0, 200, 200, 0xFF0000));
    auto mask = box(50, 50, 20, 20, 0x000000);
    holder->addChild(mask);
    // The mask is a child of the very object it masks, so the holder's move and scale must reach
    // the mask exactly once.
    holder->setMask(mask);
    holder->moveTo(100, 100);
    holder->setScale(2);
    stage->addChild(holder);
    Renderer r;
    Frame f;
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    EXPECT_EQ(f.at(100 + 120, 100 + 120), 0xFFFF0000u);  // (60, 60) inside, scaled by 2
    // Stage x 190 is 45 inside the holder and 250 is 75, on either side of the mask's span of 50
    // to 70.
    EXPECT_EQ(f.at(100 + 90, 100 + 120), 0xFFFFFFFFu);
    EXPECT_EQ(f.at(100 + 150, 100 + 120), 0xFFFFFFFFu);
    // An invisible mask leaves nothing to see.
    mask->setVisible(false);
    // A hidden mask still counts as a mask with an empty area; it must not be treated as if no
    // mask were set.
    r.renderStage(*stage, f.surface, 0xFFFFFF);
    EXPECT_EQ(f.at(100 + 120, 100 + 120), 0xFFFFFFFFu);
}

// An object scaled to nothing (a popup growing from scale 0) draws nothing; what comes after it,
// and the whole picture's later parts, still draw.
TEST(RendererObjects, AnObjectScaledToNothingLeavesTheRestOfThePicture) {
    struct Case {
        const char* what;
        double scaleX, scaleY;
    };
    // A zero or NaN scale gives a matrix that can't be inverted. Cairo puts a context that
    // receives one into a lasting error state in which later drawing does nothing, so the objects
    // after the popup are the real subject here.
    for (const Case& c : {Case{"zero width", 0.0, 1.0}, Case{"zero height", 1.0, 0.0}, Case{"both", 0.0, 0.0},
                          Case{"not a number", std::nan(""), 1.0}}) {
        SCOPED_TRACE(c.what);
        auto stage = make<Stage>();
        auto popup = box(0, 0, 200, 200, 0x00FF00);
        popup->setScaleX(c.scaleX);
        popup->setScaleY(c.scaleY);
        auto holder = make<Sprite>();
        holder->addChild(popup);
        holder->addChild(box(300, 0, 50, 50, 0xFF0000));  // a sibling after it
        stage->addChild(holder);
        stage->addChild(box(0, 300, 50, 50, 0x0000FF));  // and the rest of the stage
        auto masked = box(400, 400, 50, 50, 0xFFFF00);
        // This mask is never added to the stage, so it has no parent to take a placement from.
        auto mask = box(0, 0, 100, 100, 0);
        mask->setScaleX(0);
        masked->setMask(mask);
        stage->addChild(masked);
        Renderer r;
        Frame f;
        r.renderStage(*stage, f.surface, 0x000000);
        EXPECT_EQ(f.at(10, 10), 0xFF000000u);
        EXPECT_EQ(f.at(310, 10), 0xFFFF0000u);
        EXPECT_EQ(f.at(10, 310), 0xFF0000FFu);
        EXPECT_EQ(f.at(410, 410), 0xFF000000u);  // a mask scaled to nothing shows nothing

        auto into = std::make_shared<BitmapData>(20, 20, true, 0);
        // The same must hold when the flattening matrix comes from the caller: the target stays
        // fully transparent.
        into->draw(*holder, Matrix::scaling(0, 1));
        EXPECT_EQ(into->getPixel32(5, 5), 0u);
    }
}

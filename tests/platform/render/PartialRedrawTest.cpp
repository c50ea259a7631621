// What a partial frame redraws, and the caches it keeps: how much is drawn for a change, when a
// subtree becomes a moving layer and when it gives way, the byte budget, the picture under the
// changes, and a new surface or size.

#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/DamageTracker.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> box(double x, double y, double w, double h, std::uint32_t color) {
    auto s = make<Shape>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

struct Target {
    cairo_surface_t* s;
    Target(int w = 720, int h = 1280) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Target() { cairo_surface_destroy(s); }
};

// A screen as the game makes one: a big background, a panorama wider than the screen, a button.
struct Screen {
    std::shared_ptr<Stage> stage = make<Stage>();
    std::shared_ptr<Sprite> panorama = make<Sprite>();
    std::shared_ptr<Shape> button = box(0, 0, 156, 134, 0xE04080);
    Screen() {
        stage->addChild(box(0, 0, 720, 1280, 0x3366AA));
        panorama->addChild(box(-700, 300, 2800, 700, 0x88CC44));
        for (int i = 0; i < 8; ++i) panorama->addChild(box(-600 + i * 330, 400, 200, 300, 0xFFEEDD));
        stage->addChild(panorama);
        button->moveTo(500, 1100);
        stage->addChild(button);
    }
};

}  // namespace

TEST(PartialRedraw, NothingChanged_NothingIsDrawn) {
    Screen screen;
    Renderer r;
    Target t;
    EXPECT_TRUE(r.renderFrame(*screen.stage, t.s).full());  // a new surface is drawn whole
    EXPECT_TRUE(r.renderFrame(*screen.stage, t.s).empty());
    screen.button->setX(screen.button->x());  // the same value is no change
    EXPECT_TRUE(r.renderFrame(*screen.stage, t.s).empty());
    EXPECT_FALSE(r.needsRedraw());
}

TEST(PartialRedraw, OneSmallMove_RedrawsWhereItWasAndWhereItIs) {
    Screen screen;
    Renderer r;
    Target t;
    r.renderFrame(*screen.stage, t.s);
    screen.button->setX(510);
    const DamageList& damage = r.renderFrame(*screen.stage, t.s);
    ASSERT_FALSE(damage.empty());
    // 156 x 134 moved 10 to the right: its old and new area with a few pixels for edges.
    const DeviceRect b = damage.bounds();
    EXPECT_LE(b.x0, 500);
    EXPECT_GE(b.x1, 666);
    EXPECT_LE(b.y0, 1100);
    EXPECT_GE(b.y1, 1234);
    EXPECT_LT(damage.area(), 180 * 150);
    EXPECT_FALSE(r.lastFrame().full);
}

TEST(PartialRedraw, ChangesInOnePlace_AreDrawnOverThePictureOfWhatLiesBeneath) {
    Screen screen;
    Renderer r;
    Target t;
    r.renderFrame(*screen.stage, t.s);
    int fromBackdrop = 0;
    for (int f = 0; f < 8; ++f) {
        screen.button->setY(1100 - f);
        r.renderFrame(*screen.stage, t.s);
        fromBackdrop += r.lastFrame().fromBackdrop;
    }
    // The third frame in a row at the button keeps the picture under it, then uses it.
    EXPECT_GE(fromBackdrop, 4);
    // A change beneath it is drawn in full order again.
    screen.panorama->getChildAt(1)->setAlpha(0.5);
    r.renderFrame(*screen.stage, t.s);
    EXPECT_FALSE(r.lastFrame().fromBackdrop);
}

TEST(PartialRedraw, ASubtreeMovingByTranslation_IsShownFromItsCacheUntilItRests) {
    Screen screen;
    Renderer r;
    Target t;
    r.renderFrame(*screen.stage, t.s);
    int shownFromCache = 0;
    for (int f = 1; f <= 10; ++f) {
        screen.panorama->setX(-12.3 * f);
        r.renderFrame(*screen.stage, t.s);
        shownFromCache += r.lastFrame().layers;
        EXPECT_EQ(r.lastFrame().liveLayers > 0, f >= DamageTracker::MOVES_TO_CACHE) << "frame " << f;
    }
    EXPECT_GE(shownFromCache, 8);
    // A change inside draws the cached picture again; the layer stays.
    screen.panorama->getChildAt(2)->setY(420);
    r.renderFrame(*screen.stage, t.s);
    EXPECT_GE(r.lastFrame().liveLayers, 1);
    EXPECT_GE(r.lastFrame().layerDraws, 1);
    // Resting: it gives way and is drawn exactly where it is.
    for (int f = 0; f <= DamageTracker::REST_FRAMES; ++f) r.renderFrame(*screen.stage, t.s);
    EXPECT_EQ(r.lastFrame().liveLayers, 0);
}

TEST(PartialRedraw, WhatIsPaintedOverAPan_IsHeldStillWhileItPans) {
    Screen screen;
    Renderer r;
    Target t;
    r.renderFrame(*screen.stage, t.s);
    for (int f = 1; f <= 8; ++f) {
        screen.panorama->setX(-9.0 * f);
        r.renderFrame(*screen.stage, t.s);
    }
    // The panorama moves, and the button over it is shown from its picture.
    EXPECT_TRUE(screen.button->renderRecord().layer);
    EXPECT_EQ(r.lastFrame().liveLayers, 2);
    // Once it changes it is drawn again as it is.
    screen.button->setAlpha(0.9);
    screen.panorama->setX(-100);
    r.renderFrame(*screen.stage, t.s);
    EXPECT_FALSE(screen.button->renderRecord().layer);
}

TEST(PartialRedraw, AScaleOrTurn_EndsTheLayer) {
    for (int kind = 0; kind < 2; ++kind) {
        Screen screen;
        Renderer r;
        Target t;
        r.renderFrame(*screen.stage, t.s);
        for (int f = 1; f <= 4; ++f) {
            screen.panorama->setX(-20.0 * f);
            r.renderFrame(*screen.stage, t.s);
        }
        ASSERT_GE(r.lastFrame().liveLayers, 1);
        if (kind == 0) screen.panorama->setScaleX(1.01);
        else screen.panorama->setRotation(2);
        r.renderFrame(*screen.stage, t.s);
        r.renderFrame(*screen.stage, t.s);  // what was held still for it gives way a frame later
        EXPECT_EQ(r.lastFrame().liveLayers, 0) << kind;
    }
}

TEST(PartialRedraw, LayersKeepWithinTheirByteBudget) {
    Screen screen;
    Renderer r;
    r.setLayerBudget(720 * 1280 * 4 / 2);  // half a screen: too little for the panorama's window
    Target t;
    r.renderFrame(*screen.stage, t.s);
    for (int f = 1; f <= 6; ++f) {
        screen.panorama->setX(-15.0 * f);
        r.renderFrame(*screen.stage, t.s);
        EXPECT_EQ(r.lastFrame().liveLayers, 0);
        EXPECT_LE(r.lastFrame().cacheBytes - 720 * 1280 * 4, 720 * 1280 * 4 / 2);  // the backdrop and nothing more
    }
}

TEST(PartialRedraw, ASmallObjectMoving_IsNotWorthALayer) {
    Screen screen;
    Renderer r;
    Target t;
    r.renderFrame(*screen.stage, t.s);
    for (int f = 1; f <= 6; ++f) {
        screen.button->setX(500 - 3.5 * f);
        r.renderFrame(*screen.stage, t.s);
        EXPECT_EQ(r.lastFrame().liveLayers, 0);
    }
}

TEST(PartialRedraw, ANewSurfaceOrDeviceSize_IsDrawnWhole) {
    Screen screen;
    Renderer r;
    Target a, b;
    r.renderFrame(*screen.stage, a.s);
    EXPECT_TRUE(r.renderFrame(*screen.stage, b.s).full());
    screen.stage->setDeviceSize(600, 800);
    Target small(600, 800);
    EXPECT_TRUE(r.renderFrame(*screen.stage, small.s).full());
    EXPECT_TRUE(r.renderFrame(*screen.stage, small.s).empty());
    r.invalidateAll();
    EXPECT_TRUE(r.renderFrame(*screen.stage, small.s).full());
}

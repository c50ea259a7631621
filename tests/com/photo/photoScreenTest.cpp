// The photo studio, reached from the village through the hub and played with taps, drags and
// two-finger gestures on the virtual clock. The harness's gift module is offline, so the
// award request at the end of a picture shows the no-connection alert.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "com/hub/HubFixture.h"
#include "com/screens/photoScreen.h"
#include "ads/adManager.h"
#include "gift_system/Gifts_Manager.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"

namespace phototests {

using com::data::Repository;
using com::screens::photoScreen;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::MovieClip;

// Where the studio's art puts things, in stage units.
constexpr double STRIP_Y = 1195;
constexpr double S2_X = 358;  // the strip's second tile once it rests at 168
// The bin's point serves two uses: a tap there asks whether to remove all stickers, and a sticker
// released there is removed.
constexpr double BIN_X = 640, BIN_Y = 1030;
constexpr double SAVE_X = 640, SAVE_Y = 850;
// The remove-all panel and the quit question put their answers at the same two points, so tests of
// either one share these.
constexpr double YES_X = 230, NO_X = 490, ANSWER_Y = 740;

// Starts each test in the village. A test then calls open() or openPastTutorial() before it uses
// any other helper, since those read screen, which is null until the studio is open.
class PhotoTest : public hubtests::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        toVillage();
    }
    // Goes in through the village building, so the hub creates the studio as it does in play. The
    // fixture then shares ownership of it with the hub.
    void open() {
        throughBuilding("photoSalon");
        screen = hub()->myPhotoScreen;
        ASSERT_TRUE(screen);
    }
    // The hint is up only on the first visit of a run, so the tap that dismisses it is
    // conditional. An unconditional tap at 360, 640 would otherwise land on the studio itself.
    void openPastTutorial() {
        open();
        if (tutorialUp()) game->tap(360, 640);
        ASSERT_FALSE(tutorialUp());
    }
    // False both when the hint is missing and when it is present but hidden.
    [[nodiscard]] bool tutorialUp() const {
        auto hint = screen->getChildByName(photoScreen::TUTORIAL_SCREEN);
        return hint && hint->visible();
    }
    // Bounds are taken in stage space, so the result can go straight to a tap even for a nested or
    // scaled object. A box at x 600 that is 80 wide gives 640.
    [[nodiscard]] platform::Point centreOf(const DisplayObject& object) const {
        auto b = object.getBounds(&game->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // The layer's children that are not doll containers.
    [[nodiscard]] std::vector<std::shared_ptr<DisplayObject>> stickers() const {
        std::vector<std::shared_ptr<DisplayObject>> out;
        auto layer = screen->stickerHolder();
        for (int i = 0; i < layer->numChildren(); ++i) {
            auto c = layer->getChildAt(i);
            // Dolls are told from stickers by name alone, as in "pers1_container". The result
            // keeps the layer's order from bottom to top, so back() is the topmost sticker.
            if (c->name().find("_container") == std::string::npos) out.push_back(c);
        }
        return out;
    }
    // A strip tap whose release is `moved` pixels right of its press.
    void stripTap(double moved, double x = S2_X) {
        // No frame runs between press and release, so only the distance between the two points
        // differs from case to case. A negative `moved` releases to the left.
        game->press(x, STRIP_Y);
        game->release(x + moved, STRIP_Y);
        game->advance(1000);  // the strip springs back before the next tap
    }
    // Each tap hits the same tile, so the stickers are copies that all land on one spot, 376, 756,
    // stacked on each other.
    void addStickers(int n) {
        for (int i = 0; i < n; ++i) stripTap(0);
    }
    // Presses at from and moves the pointer to `to` over some frames, without releasing.
    void holdAndMove(platform::Point from, platform::Point to, int steps = 6) {
        // The path is cut into equal steps with a frame after each, so code that works by frame
        // sees the points in between. From x 376 to 640 in 6 steps the pointer advances 44 at a
        // time: 420, 464 and so on, ending exactly on 640. The caller must release the pointer
        // later.
        game->press(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            game->move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            game->frames(1);
        }
    }
    // The lid is a child of the bin, not of the screen. A missing bin makes the cast yield null,
    // and the result is then null too.
    [[nodiscard]] std::shared_ptr<DisplayObject> lid() const {
        auto bin = std::dynamic_pointer_cast<DisplayObjectContainer>(screen->getChildByName(photoScreen::RECICLE));
        return bin ? bin->getChildByName(photoScreen::TOP_RECICLE) : nullptr;
    }
    // The child with the highest index is drawn last, so it is the one in front.
    [[nodiscard]] std::shared_ptr<DisplayObject> topChild() const {
        return screen->numChildren() ? screen->getChildAt(screen->numChildren() - 1) : nullptr;
    }
    // Searches by symbol, not by instance name. Null means the question is not up, which is how
    // the tests check that it was taken away.
    [[nodiscard]] std::shared_ptr<DisplayObject> confirmQuit() const {
        for (int i = 0; i < screen->numChildren(); ++i) {
            if (screen->getChildAt(i)->symbolName() == photoScreen::CONFIRM_QUIT_SCREEN) return screen->getChildAt(i);
        }
        return nullptr;
    }

    // This pointer alone keeps the studio alive after the hub lets go of it. A test that checks
    // the studio is freed must reset it first and watch through a weak pointer.
    std::shared_ptr<photoScreen> screen;
};

// ---- dolls --------------------------------------------------------------------------------

TEST_F(PhotoTest, Dolls_AllThreeEachInItsOwnLook_WhateverDollIsSelected) {
    // The selection and all three records are set before open(), so they are in place when the
    // studio is built. Each doll gets a different look, which shows up any doll dressed from the
    // selected doll's record.
    Repository::persSelected = 2;
    Repository::persRecord(1).set("rochii", 2);
    Repository::persRecord(2).set("rochii", 5);
    // With rochii at 0, doll 3 is expected in its separate top_1 and bottom_3.
    Repository::persRecord(3).set("rochii", 0);
    Repository::persRecord(3).set("top", 1);
    Repository::persRecord(3).set("bottom", 3);
    // Doll C's lips as a stroke would store them, unsmoothed.
    auto pattern = std::make_shared<platform::BitmapData>(8, 8, true, 0xFFCC3366);
    auto strokes = platform::make<platform::Shape>();
    strokes->graphics().lineStyle(20);
    // The last argument turns smoothing off in the stored stroke. A smoothed entry found in the
    // holder later can therefore only come from the studio's own redraw.
    strokes->graphics().lineBitmapStyle(pattern, platform::Matrix{}, false, false);
    strokes->graphics().moveTo(10, 10);
    strokes->graphics().lineTo(60, 20);
    Repository::persRecord(3).set("lipsC", platform::Value(strokes));
    open();

    struct Case {
        int n;
        char body;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
        double x;
    };
    // The hidden items are mostly ones another doll wears, so a mixed-up record fails here. The
    // centres are 175 apart: 225, 400 and 575.
    const std::vector<Case> cases{
        {1, 'A', {"rochii_2"}, {"rochii_5", "top_1"}, 225},
        {2, 'B', {"rochii_5"}, {"rochii_2", "top_1"}, 400},
        {3, 'C', {"top_1", "bottom_3"}, {"rochii_2", "rochii_5"}, 575},
    };
    auto layer = screen->stickerHolder();
    ASSERT_EQ(layer->numChildren(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        auto doll = screen->pers(c.n);
        auto box = screen->persContainer(c.n);
        ASSERT_TRUE(doll && box);
        EXPECT_EQ(box->name(), "pers" + std::to_string(c.n) + "_container");
        EXPECT_EQ(doll->name(), "pers" + std::to_string(c.n));
        EXPECT_EQ(doll->parent(), box.get());
        EXPECT_EQ(layer->getChildAt(c.n - 1), box);  // A, B, C: C on top
        // Checks all three bodies on every doll, so exactly one of them may be visible: A on doll
        // 1, B on doll 2, C on doll 3.
        for (char b : {'A', 'B', 'C'}) {
            EXPECT_EQ(doll->getChildByName(std::string("body") + b)->visible(), b == c.body) << b;
        }
        for (const auto& name : c.shown) EXPECT_TRUE(doll->getChildByName(name)->visible()) << name;
        for (const auto& name : c.hidden) EXPECT_FALSE(doll->getChildByName(name)->visible()) << name;
        // Centred on its x, top edge on 300, at 0.35.
        EXPECT_DOUBLE_EQ(box->scaleX(), 0.35);
        EXPECT_DOUBLE_EQ(box->scaleY(), 0.35);
        auto bounds = doll->getBounds(&game->stage());
        EXPECT_NEAR(bounds.x + bounds.width / 2, c.x, 1.0);
        // The top edge is read from the doll's own origin, not from its bounds as the centre is.
        EXPECT_NEAR(doll->localToGlobal({0, 0}).y, 300.0, 1.0);
    }
    // Doll C's lips redrawn from its own record, smoothed; the others have none.
    auto lips = std::dynamic_pointer_cast<platform::Sprite>(screen->pers(3)->getChildByName("lipsCHolder"));
    ASSERT_TRUE(lips);
    EXPECT_TRUE(lips->visible());
    // One bitmap entry with smoothing is enough; other entries in the graphics data, such as moves
    // and lines, carry no bitmap and are passed over.
    bool smoothed = false;
    for (const auto& entry : lips->graphics().readGraphicsData()) smoothed = smoothed || (entry.bitmap && entry.smooth);
    EXPECT_TRUE(smoothed);
    EXPECT_TRUE(lips->scrollRect().has_value());
    auto lipsA = std::dynamic_pointer_cast<platform::Sprite>(screen->pers(1)->getChildByName("lipsAHolder"));
    ASSERT_TRUE(lipsA);
    EXPECT_TRUE(lipsA->graphics().empty());
}

TEST_F(PhotoTest, Pinch_StaysBetween03And1_StepsOutsideAreIgnored) {
    openPastTutorial();
    struct Case {
        double factor;
        double scale;
    };
    // Every case starts at 0.35. A factor of 3.0 would give 1.05 and 0.8 would give 0.28, so both
    // are dropped whole and the scale stays at 0.35 instead of being clamped to the limit. A
    // factor of 2.5 gives 0.875. The last two land exactly on 1.0 and 0.3, which shows that both
    // limits are included.
    const std::vector<Case> cases{{3.0, 0.35}, {2.5, 0.875}, {0.8, 0.35}, {1.0 / 0.35, 1.0}, {0.3 / 0.35, 0.3}};
    auto box = screen->persContainer(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // Without this reset the factors would build on each other: after 0.875, a factor of 0.8
        // would give 0.7, which is within the limits, and the case would no longer test the lower
        // one.
        box->setScale(0.35);
        ASSERT_TRUE(game->host().zoom(400, 748, c.factor));
        EXPECT_NEAR(box->scaleX(), c.scale, 1e-9);
        EXPECT_NEAR(box->scaleY(), c.scale, 1e-9);
    }
    // The other dolls did not move.
    EXPECT_DOUBLE_EQ(screen->persContainer(1)->scaleX(), 0.35);
    EXPECT_DOUBLE_EQ(screen->persContainer(3)->scaleX(), 0.35);
}

TEST_F(PhotoTest, Rotate_AddsEachStepWithoutLimit) {
    openPastTutorial();
    auto box = screen->persContainer(3);
    ASSERT_TRUE(game->host().rotate(575, 748, 30));
    EXPECT_NEAR(box->rotation(), 30, 1e-9);
    ASSERT_TRUE(game->host().rotate(575, 748, 45));
    // The second step is added to the first, 30 + 45 = 75, and does not replace it.
    EXPECT_NEAR(box->rotation(), 75, 1e-9);
    EXPECT_DOUBLE_EQ(box->scaleX(), 0.35);  // turning does not scale
}

TEST_F(PhotoTest, Toggle_HidesAndShowsItsDoll_AHiddenDollTakesNoGestureOrPress) {
    openPastTutorial();
    auto btn = screen->getChildByName("pers2Btn");
    auto box = screen->persContainer(2);
    // The container's place is noted before the doll is hidden. The toggle hides the doll inside
    // the container, while gestures and drags change the container, so the checks below read the
    // container.
    const double x = box->x(), y = box->y();
    const auto toggle = centreOf(*btn);
    game->clearSounds();
    game->tap(toggle.x, toggle.y);
    EXPECT_FALSE(screen->pers(2)->visible());
    EXPECT_DOUBLE_EQ(btn->alpha(), 0.5);
    EXPECT_GE(game->playCount("buttonSound"), 1);

    // The calls return true although the doll is hidden, so their result does not tell whether
    // anything was scaled or turned. The container's values do.
    EXPECT_TRUE(game->host().zoom(400, 748, 2.0));
    EXPECT_TRUE(game->host().rotate(400, 748, 30));
    holdAndMove({400, 748}, {450, 800});
    game->release(450, 800);
    EXPECT_DOUBLE_EQ(box->scaleX(), 0.35);
    EXPECT_DOUBLE_EQ(box->rotation(), 0);
    EXPECT_DOUBLE_EQ(box->x(), x);
    EXPECT_DOUBLE_EQ(box->y(), y);

    game->tap(toggle.x, toggle.y);
    EXPECT_TRUE(screen->pers(2)->visible());
    EXPECT_DOUBLE_EQ(btn->alpha(), 1.0);
}

TEST_F(PhotoTest, DollDrag_FollowsInWholePixels_StopsAtTheBorder) {
    openPastTutorial();
    auto box = screen->persContainer(1);
    const double x0 = box->x(), y0 = box->y();
    // The points have fractions so that the cutting can be seen. The pointer travels 74.75 right
    // and 47.5 up; a container starting at x 100 would reach 174.75 and be placed at 174.
    holdAndMove({225.5, 748.25}, {300.25, 700.75});
    // Brought to the top of the layer and moved by the pointer's travel, fractions cut.
    EXPECT_EQ(screen->stickerHolder()->getChildAt(2), box);
    EXPECT_DOUBLE_EQ(box->x(), std::trunc(300.25 + (x0 - 225.5)));
    EXPECT_DOUBLE_EQ(box->y(), std::trunc(700.75 + (y0 - 748.25)));
    EXPECT_TRUE(screen->dragging());

    // Into the left edge band: the drag ends there.
    for (double px : {200.0, 100.0, 10.0}) {
        game->move(px, 700);
        game->frames(1);
    }
    EXPECT_FALSE(screen->dragging());
    // The pointer is still down at this stage. Moving it back inside must not pick the doll up
    // again, so the place is noted here and compared after the move.
    const double stoppedX = box->x(), stoppedY = box->y();
    game->move(300, 600);
    game->frames(3);
    EXPECT_DOUBLE_EQ(box->x(), stoppedX);
    EXPECT_DOUBLE_EQ(box->y(), stoppedY);
    // Ends the press left over from the stopped drag, so the next drag begins with a fresh one.
    game->release(300, 600);

    // A release ends a drag too.
    holdAndMove({stoppedX + 5, 748}, {stoppedX + 40, 748}, 3);
    game->release(stoppedX + 40, 748);
    const double releasedX = box->x();
    game->move(500, 500);
    game->frames(3);
    EXPECT_DOUBLE_EQ(box->x(), releasedX);
}

// ---- stickers and the bin -----------------------------------------------------------------

TEST_F(PhotoTest, StripTap_Within10PixelsAddsItsSticker_11IsAFlick) {
    openPastTutorial();
    struct Case {
        double moved;
        bool adds;
    };
    // The flicks come first, while the count is still 0, and the three taps then raise it to 1, 2
    // and 3. Both directions are tried at 10 and at 11, so the limit applies to the distance,
    // whatever its sign.
    const std::vector<Case> cases{{11, false}, {-11, false}, {10, true}, {-10, true}, {0, true}};
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        game->clearSounds();
        stripTap(c.moved);
        if (c.adds) ++count;
        // A fatal check, because the lines below read the last sticker and need the list to hold
        // one.
        ASSERT_EQ(stickers().size(), count);
        EXPECT_EQ(game->playCount("stickerSound"), c.adds ? 1 : 0);
        if (!c.adds) continue;
        auto sticker = stickers().back();
        EXPECT_EQ(sticker->symbolName(), "sticker2");  // the tile s2
        // The sticker lands on the same fixed spot however far the release moved.
        EXPECT_DOUBLE_EQ(sticker->x(), 376);
        EXPECT_DOUBLE_EQ(sticker->y(), 756);
        EXPECT_EQ(screen->stickerHolder()->getChildAt(screen->stickerHolder()->numChildren() - 1), sticker);
    }
    // 130 pixels further right, at 488, the press falls on the next tile, so the sticker follows
    // the tile pressed.
    stripTap(0, S2_X + 130);
    EXPECT_EQ(stickers().back()->symbolName(), "sticker3");
}

TEST_F(PhotoTest, StickerOverTheBin_OpensTheLid_OutAgainClosesIt_DroppedThereIsRemoved) {
    openPastTutorial();
    addStickers(1);
    auto sticker = stickers().front();
    holdAndMove({376, 756}, {BIN_X, BIN_Y});
    // The flag tells that the lid was asked to open; the wait lets its movement finish, so its
    // resting place can be checked as well. It rises 21, from -99 to -120.
    game->advance(600);
    EXPECT_TRUE(screen->recicleOpened);
    EXPECT_DOUBLE_EQ(lid()->y(), -120);

    for (double y : {1000.0, 950.0, 900.0}) {  // still held: out of the bin again
        game->move(450, y);
        game->frames(1);
    }
    game->advance(600);
    EXPECT_FALSE(screen->recicleOpened);
    EXPECT_DOUBLE_EQ(lid()->y(), -99);

    game->move(BIN_X, BIN_Y);
    // Two frames are enough for the flag, and the release then comes without waiting for the lid
    // to finish opening. It must still settle at -99 afterwards.
    game->frames(2);
    EXPECT_TRUE(screen->recicleOpened);
    game->clearSounds();
    game->release(BIN_X, BIN_Y);
    EXPECT_EQ(game->playCount("gunoiSound"), 1);
    EXPECT_TRUE(stickers().empty());
    // The local pointer keeps the sticker alive after its removal, so its missing parent can be
    // checked.
    EXPECT_EQ(sticker->parent(), nullptr);
    EXPECT_FALSE(screen->stickSelected);
    EXPECT_FALSE(screen->recicleOpened);
    game->advance(600);
    EXPECT_DOUBLE_EQ(lid()->y(), -99);
}

TEST_F(PhotoTest, StickerDraggedIntoTheBorder_StopsThereAndStays) {
    openPastTutorial();
    addStickers(1);
    auto sticker = stickers().front();
    holdAndMove({376, 756}, {376, 10}, 8);
    EXPECT_FALSE(screen->dragging());
    const double x = sticker->x(), y = sticker->y();
    // Shows that the sticker did follow the pointer before the border stopped it; otherwise a drag
    // that never began would pass too.
    EXPECT_LT(y, 756);
    game->move(200, 500);
    game->frames(3);
    game->release(200, 500);
    EXPECT_DOUBLE_EQ(sticker->x(), x);
    EXPECT_DOUBLE_EQ(sticker->y(), y);
    EXPECT_EQ(sticker->parent(), screen->stickerHolder().get());
}

TEST_F(PhotoTest, RemoveAll_YesLeavesOnlyTheDolls_NoAndTheBackKeyKeepEverything) {
    openPastTutorial();
    addStickers(5);
    ASSERT_EQ(stickers().size(), 5u);
    auto panel = screen->getChildByName(photoScreen::CONFIRM_PANNEL);
    ASSERT_TRUE(panel);
    // This panel stays a child of the screen and is only shown and hidden, unlike the quit
    // question, which is looked up afresh because it comes and goes.
    EXPECT_FALSE(panel->visible());

    // "no" by its button, then by the back key.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        ads().clearCalls();
        game->tap(BIN_X, BIN_Y);
        EXPECT_TRUE(panel->visible());
        // While this is set, the back key answers the panel with "no" and does not start leaving.
        // The checks on the game state, the quit question and leaving() below confirm it.
        EXPECT_TRUE(screen->backFunction);
        EXPECT_EQ(ads().count("hideBanner"), 1);
        if (byKey) game->back();
        else game->tap(NO_X, ANSWER_Y);
        EXPECT_FALSE(panel->visible());
        EXPECT_FALSE(screen->backFunction);
        EXPECT_EQ(stickers().size(), 5u);
        EXPECT_EQ(game->gameState(), "photoScreen");
        EXPECT_FALSE(confirmQuit());
        EXPECT_FALSE(screen->leaving());
    }

    game->tap(BIN_X, BIN_Y);
    game->tap(YES_X, ANSWER_Y);
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(screen->backFunction);
    auto layer = screen->stickerHolder();
    ASSERT_EQ(layer->numChildren(), 3);
    // The dolls keep their order, so the container of doll n is again at index n - 1.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(layer->getChildAt(n - 1)->name(), "pers" + std::to_string(n) + "_container");
}

TEST_F(PhotoTest, Background_CyclesThroughItsFramesBackToTheFirst) {
    openPastTutorial();
    auto bg = std::dynamic_pointer_cast<MovieClip>(screen->getChildByName(photoScreen::MY_BG));
    ASSERT_TRUE(bg);
    // With only two frames, stepping forward and stepping back would look the same.
    ASSERT_GE(bg->totalFrames(), 3);
    EXPECT_EQ(bg->currentFrame(), 1);
    std::vector<int> seen;
    for (int i = 0; i < bg->totalFrames(); ++i) {
        game->tap(84, STRIP_Y);
        game->frames(2);
        seen.push_back(bg->currentFrame());
    }
    // The first tap leaves frame 1, so the list starts at 2 and ends with the return to 1. Three
    // frames give 2, 3, 1.
    std::vector<int> expected;
    for (int f = 2; f <= bg->totalFrames(); ++f) expected.push_back(f);
    expected.push_back(1);
    EXPECT_EQ(seen, expected);
}

// ---- the picture --------------------------------------------------------------------------

TEST_F(PhotoTest, Picture_FlashThenGalleryThenNoticeThenFadeThenTheAward) {
    openPastTutorial();
    game->clearSounds();
    ads().clearCalls();
    game->tap(SAVE_X, SAVE_Y);
    EXPECT_EQ(game->playCount("saveSound"), 1);
    EXPECT_EQ(ads().count("hideBanner"), 1);
    EXPECT_TRUE(game->pictures().empty());  // the flash comes first
    game->frames(12);
    ASSERT_EQ(game->pictures().size(), 1u);
    EXPECT_EQ(game->pictures()[0]->width(), 720);
    EXPECT_EQ(game->pictures()[0]->height(), 1280);
    // The controls are back, the notice on top on its frame 2.
    for (const auto& name : {"pers1Btn", "pers2Btn", "pers3Btn", "saveBtn", "bgBtn", "stickerSlider", "slider", "recicle",
                             "menuButoane"}) {
        EXPECT_TRUE(screen->getChildByName(name)->visible()) << name;
    }
    auto notice = std::dynamic_pointer_cast<MovieClip>(topChild());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->symbolName(), "pictureSavedScreen");
    EXPECT_EQ(notice->currentFrame(), 2);
    EXPECT_EQ(screen->savingScreen, notice);

    // The waits add up from the notice's appearance: about 2800 ms is still fully opaque, 3200 is
    // fading, and by 4300 the notice is gone. The award is asked for only at that last point, so
    // the alert must be absent during the fade.
    game->advance(2800);
    EXPECT_DOUBLE_EQ(notice->alpha(), 1.0);
    game->advance(400);  // past 3000 ms: fading
    EXPECT_LT(notice->alpha(), 1.0);
    EXPECT_TRUE(notice->parent());
    EXPECT_FALSE(gifts().alertScreen());
    game->advance(1100);
    EXPECT_FALSE(notice->parent());
    EXPECT_FALSE(screen->savingScreen);
    EXPECT_EQ(Repository::showAwardFor, "photo");
    EXPECT_TRUE(gifts().alertScreen());  // offline: the award request shows the alert
}

TEST_F(PhotoTest, Picture_ASecondPictureReplacesTheFirstNotice) {
    openPastTutorial();
    game->tap(SAVE_X, SAVE_Y);
    game->frames(12);
    auto first = screen->savingScreen;
    ASSERT_TRUE(first);
    // The first notice is still up at 2000 ms when the second picture is taken. Its pointer is
    // held in `first`, so it can be checked after savingScreen has moved on to the new one.
    game->advance(2000);
    game->tap(SAVE_X, SAVE_Y);
    game->frames(12);
    EXPECT_EQ(game->pictures().size(), 2u);
    EXPECT_FALSE(first->parent());
    ASSERT_TRUE(screen->savingScreen);
    game->advance(2500);  // the first notice's 3000 ms have passed; the second's not
    EXPECT_DOUBLE_EQ(screen->savingScreen->alpha(), 1.0);
    // Had the first notice's wait survived its replacement, it would have run out by now and asked
    // for the award.
    EXPECT_FALSE(gifts().alertScreen());
}

// ---- leaving ------------------------------------------------------------------------------

TEST_F(PhotoTest, Quit_AsksFirst_BackKeyIgnoredWhileAsking_NoStays_YesLeavesToTheVillage) {
    openPastTutorial();
    ads().clearCalls();
    game->back();
    EXPECT_EQ(game->gameState(), "quitScreen");
    auto confirm = confirmQuit();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(topChild(), confirm);
    EXPECT_EQ(ads().count("hideBanner"), 1);
    // The state is "quitScreen" now, so a second back key must neither close the question nor
    // answer it.
    game->back();  // nothing in "quitScreen"
    EXPECT_EQ(confirmQuit(), confirm);
    EXPECT_FALSE(screen->leaving());

    game->tap(NO_X, ANSWER_Y);
    EXPECT_EQ(game->gameState(), "photoScreen");
    EXPECT_FALSE(confirmQuit());

    // The menu's back button asks the same question.
    ASSERT_TRUE(game->tapName("menuButoane.backBtn"));
    ASSERT_TRUE(confirmQuit());
    game->tap(YES_X, ANSWER_Y);
    EXPECT_TRUE(screen->leaving());
    EXPECT_TRUE(Repository::showMG);
    // The fixture's own reference is dropped before the frames run. If the studio is still alive
    // at the end, something else, such as a timer or a listener, is holding it.
    std::weak_ptr<photoScreen> weak = screen;
    screen.reset();
    game->frames(100);
    EXPECT_FALSE(hub()->myPhotoScreen);
    EXPECT_TRUE(hub()->myVillageScreen);
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_TRUE(weak.expired());
}

TEST_F(PhotoTest, Teardown_MidDragAndMidNotice_LeavesNothingRunning) {
    openPastTutorial();
    addStickers(2);
    game->tap(SAVE_X, SAVE_Y);
    game->frames(12);
    ASSERT_TRUE(screen->savingScreen);
    holdAndMove({376, 756}, {420, 700}, 3);
    ASSERT_TRUE(screen->dragging());
    // Counted while the notice's timer is running. Teardown must stop exactly that one, so the
    // count falls by 1 and other timers go on.
    const auto timersBefore = platform::Timer::runningCount();

    // As the hub's task jump does it.
    screen->destroyPhoto();
    // The studio tears itself down first, and the hub then drops its reference. The fixture's
    // pointer keeps the object readable for the checks that follow.
    hub()->destroyPhotoScreen();
    EXPECT_FALSE(screen->dragging());
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_FALSE(screen->myTimer);
    EXPECT_EQ(platform::Timer::runningCount(), timersBefore - 1);
    EXPECT_FALSE(screen->backFunction);
    screen->destroyPhoto();  // twice is harmless
    std::weak_ptr<photoScreen> weak = screen;
    screen.reset();
    // No frame has run since the teardown, so the studio must be freed at once and not on some
    // later tick.
    EXPECT_TRUE(weak.expired());

    // The pointer was never released after the drag. These late events, and a wait well past the
    // notice's 3000 ms and its fade, must reach nothing of the old studio.
    game->move(500, 500);
    game->release(500, 500);
    game->advance(5000);
    EXPECT_FALSE(gifts().alertScreen());  // the cancelled notice asks for no award
    EXPECT_NE(Repository::showAwardFor, "photo");
}

TEST_F(PhotoTest, Tutorial_OnlyOnTheFirstVisitOfARun) {
    ads().clearCalls();
    open();
    EXPECT_TRUE(tutorialUp());
    // The flag is used up as soon as the hint is shown, not when it is dismissed. The banner block
    // is different: it lasts until the tap.
    EXPECT_FALSE(Repository::tutorialAvailable);
    EXPECT_TRUE(Repository::blockBanner);
    EXPECT_EQ(game->gameState(), "photoScreen");
    EXPECT_EQ(ads().count("showBanner"), 0);  // the hint keeps it away
    game->tap(360, 640);
    EXPECT_FALSE(tutorialUp());
    EXPECT_FALSE(Repository::blockBanner);

    game->back();
    game->tap(YES_X, ANSWER_Y);
    game->frames(100);
    // Gives the village time to settle after the change of screen before its building is tapped
    // again.
    game->advance(1000);
    ASSERT_TRUE(hub()->myVillageScreen);
    ads().clearCalls();
    // Lets go of the first studio, so open() fills the pointer with the second visit's own.
    screen.reset();
    open();
    EXPECT_FALSE(tutorialUp());
    EXPECT_FALSE(Repository::blockBanner);
    EXPECT_GE(ads().count("showBanner"), 1);  // asked for on stage, then hidden by the opening at frame 70
}

}  // namespace phototests

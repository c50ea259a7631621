/*
 * Checks how a root turns the screen size into ratios and how clips place and scale themselves by
 * them. A root measures once, on its first stage entry, dividing the screen size by its base size.
 * A clip engraves its place, size and scale as base values when it first enters the stage, and
 * each redraw computes from those, not from the current ones. A redraw comes from the root's
 * event_invalidate or from draw(), so the tests put the root on a stage first, then add the clip,
 * then invalidate. correctStageScaleMode measures again for the stage's scale mode, and Background
 * covers or stretches instead of fitting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "trelk/will/Background.h"
#include "trelk/will/Core.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/Pillar.h"
#include "trelk/will/PillarClip.h"
#include "trelk/will/SpecialEvent.h"
#include "trelk/wit/Animator.h"

using platform::Event;
using platform::Listener;
using platform::make;
using platform::Stage;
using platform::StageAlign;
using platform::StageScaleMode;
using trelk::will::Background;
using trelk::will::Core;
using trelk::will::Pillar;
using trelk::will::PillarClip;
using trelk::will::SpecialEvent;

namespace {
// With the defaults the stage keeps device pixels and a top-left origin, so a ratio is simply
// screen size over base size: 360 / 720 = 0.5.
std::shared_ptr<Stage> stageOf(int w, int h, StageScaleMode mode = StageScaleMode::NoScale,
                               StageAlign align = StageAlign::TopLeft) {
    auto stage = make<Stage>(w, h);
    stage->setScaleMode(mode);
    stage->setAlign(align);
    return stage;
}
// A drawn 100 x 50 box, so a clip has a size to engrave.
template <class T>
std::shared_ptr<T> boxClip(const std::shared_ptr<Core>& root, double x, double y) {
    auto clip = make<T>(root);
    auto shape = make<platform::Shape>();
    shape->graphics().beginFill(0x336699);
    shape->graphics().drawRect(0, 0, 100, 50);
    shape->graphics().endFill();
    clip->addChild(shape);
    // The move has to come before the clip enters the stage, because the first entry engraves this
    // place as baseX and baseY.
    clip->moveTo(x, y);
    return clip;
}
}  // namespace

TEST(CoreInit, FirstStageEntryMeasuresTheScreenLogsAndCallsOnRescale) {
    platform::LogCapture log;
    int rescaled = 0;
    // A fractional base size is cut, not rounded: 720.7 becomes 720 below, where rounding would
    // give 721.
    auto root = make<Pillar>(720.7, 1280, [&] { ++rescaled; });
    EXPECT_NE(trelk::wit::Animator::main(), nullptr);
    EXPECT_FALSE(root->isInitiated);
    auto stage = stageOf(360, 720);
    stage->addChild(root);

    EXPECT_TRUE(root->isInitiated);
    EXPECT_EQ(rescaled, 1);
    EXPECT_EQ(root->baseGameWidth, 720);
    EXPECT_EQ(root->gameWidth, 360);
    EXPECT_EQ(root->gameHeight, 720);
    EXPECT_EQ(root->maxGameWidth, 720);
    EXPECT_EQ(root->maxGameHeight, 1280);
    // The ratios are 360 / 720 = 0.5 and 720 / 1280 = 0.5625. The smaller one is minRatio, and its
    // inverse is 1 / 0.5 = 2.
    EXPECT_DOUBLE_EQ(root->minRatio, 0.5);
    EXPECT_DOUBLE_EQ(root->inverse_minRatio, 2.0);
    const std::vector<std::string> expected = {
        "######## Trelk Core Initialised 2.1 #######",
        "## RatioX:0.5   RationY:0.5625",
        "## Base width:720   Base height:1280",
        "## Game width:360   Game height:720",
    };
    // The whole log is compared, so an extra line or a changed letter fails the test.
    EXPECT_EQ(log.lines(), expected);

    // Later stage entries and size changes do not measure again.
    stage->removeChild(root);
    stage->setDeviceSize(720, 1280);
    stage->addChild(root);
    EXPECT_EQ(rescaled, 1);
    // The stage is now 720 wide, yet the root still holds the width from its first entry.
    EXPECT_EQ(root->gameWidth, 360);
}

TEST(CoreScaleMode, CorrectionByScaleModeAndAlignment) {
    struct Case {
        const char* name;
        int w, h;
        StageScaleMode mode;
        StageAlign align;
        int gameWidth, gameHeight;
        double ratioX, ratioY;
        double rootX, rootY;
        platform::Point zero;
    };
    // Show all at 450x640: the fits are 450 / 720 = 0.625 and 640 / 1280 = 0.5, and the smaller
    // one rules. The visible area is then 450 / 0.5 = 900 by 1280, so ratioX is 900 / 720 = 1.25.
    // With no alignment set, the spare 180 is split into 90 a side: the root moves to -90 and
    // zeroPoint holds 90. With the other alignments listed, the root stays at 0. Exact fit keeps
    // the plain ratios of the first measurement.
    const Case cases[] = {
        {"no scale 360x640", 360, 640, StageScaleMode::NoScale, StageAlign::TopLeft, 360, 640, 0.5, 0.5, 0, 0,
         {0, 0}},
        {"no scale 360x720", 360, 720, StageScaleMode::NoScale, StageAlign::None, 360, 720, 0.5, 0.5625, 0, 0, {0, 0}},
        {"show all 450x640 centred", 450, 640, StageScaleMode::ShowAll, StageAlign::None, 900, 1280, 1.25, 1.0, -90, 0,
         {90, 0}},
        {"show all 450x640 top-left", 450, 640, StageScaleMode::ShowAll, StageAlign::TopLeft, 900, 1280, 1.25, 1.0, 0, 0,
         {0, 0}},
        {"show all 360x720 centred", 360, 720, StageScaleMode::ShowAll, StageAlign::None, 720, 1440, 1.0, 1.125, 0, -80,
         {0, 80}},
        {"show all 450x640 other align", 450, 640, StageScaleMode::ShowAll, StageAlign::Top, 900, 1280, 1.25, 1.0, 0, 0,
         {0, 0}},
        {"exact fit 450x640", 450, 640, StageScaleMode::ExactFit, StageAlign::None, 450, 640, 0.625, 0.5, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int rescaled = 0;
        // Each case needs a new root, since a root measures on its first stage entry and not on
        // later ones.
        auto root = make<Pillar>(720, 1280, [&] { ++rescaled; });
        auto stage = stageOf(c.w, c.h, c.mode, c.align);
        stage->addChild(root);
        root->correctStageScaleMode();
        EXPECT_EQ(root->gameWidth, c.gameWidth);
        EXPECT_EQ(root->gameHeight, c.gameHeight);
        EXPECT_DOUBLE_EQ(root->ratioX, c.ratioX);
        EXPECT_DOUBLE_EQ(root->ratioY, c.ratioY);
        EXPECT_DOUBLE_EQ(root->x(), c.rootX);
        EXPECT_DOUBLE_EQ(root->y(), c.rootY);
        EXPECT_EQ(root->zeroPoint, c.zero);
        // Stage entry calls onRescale once. The correction calls it again for no scale and show
        // all, but not for exact fit.
        const bool recomputes = c.mode == StageScaleMode::NoScale || c.mode == StageScaleMode::ShowAll;
        EXPECT_EQ(rescaled, recomputes ? 2 : 1);
    }
}

TEST(CoreScaleMode, ShowAllCorrectionLogsItsSteps) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(450, 640, StageScaleMode::ShowAll, StageAlign::None);
    stage->addChild(root);
    // Capturing starts after the stage entry, so the lines of the first measurement stay out of
    // the comparison.
    platform::LogCapture log;
    root->correctStageScaleMode();
    const std::vector<std::string> expected = {
        "### Scale mode SHOW ALL. Correcting ratios",
        "### Align is undefined. Correcting pillar coordonates (outside pillar items will not be affected). Zero "
        "Point:(x=90, y=0)",
        "900 <wh> 1280 >> 720 >> 1280",
        "##New: RatioX:1.25   RationY:1",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST(CoreScaleMode, CorrectionOffTheStageChangesNothing) {
    int rescaled = 0;
    auto root = make<Pillar>(720, 1280, [&] { ++rescaled; });
    platform::LogCapture log;
    // The root was never on a stage, so there is no screen to measure: sizes stay 0, the callback
    // does not run and nothing is logged.
    root->correctStageScaleMode();
    EXPECT_FALSE(root->isInitiated);
    EXPECT_EQ(rescaled, 0);
    EXPECT_EQ(root->gameWidth, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(CoreRoot, InvalidateRaisesTheRedrawEventOnTheRoot) {
    auto root = make<Pillar>(720, 1280);
    int heard = 0;
    root->addEventListener("event_invalidate", Listener([&] { ++heard; }));
    // The event is raised even though the root is on no stage.
    root->invalidate();
    EXPECT_EQ(heard, 1);
}

TEST(CoreRoot, PrintStackTraceLogsAndAnswersTheStack) {
    platform::LogCapture log;
    const std::string stack = Core::printStackTrace();
    EXPECT_FALSE(stack.empty());
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with start position 0 can match just at the beginning, so this is a test for the
    // prefix.
    EXPECT_EQ(log.lines()[0].rfind("----- STRACK TRACE >", 0), 0u);
}

TEST(CoreRoot, PillarMakesRecordingAndScaledClipsBoundToIt) {
    auto root = make<Pillar>(720, 1280);
    auto plain = root->coreclip();
    auto scaled = root->baseclip(root);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->pillar(), root);
}

TEST(PillarClipRedraw, PlacesAndScalesByTheRatiosRoundingTheScaleUp) {
    // Place and scale use the ratios differently. On 360x720 the ratios are 0.5 and 0.5625: y
    // follows its own axis, 200 * 0.5625 = 112.5, while both scales come from the smaller ratio,
    // 0.5 stepped up to 0.51.
    struct Case {
        int baseW, baseH, screenW, screenH;
        double x, y, scale;
    };
    // 0.5 gives 0.51, 1.234 gives 1.24 and an exact 1.5 gives 1.51.
    const Case cases[] = {
        {720, 1280, 360, 640, 50, 100, 0.51},
        {720, 1280, 360, 720, 50, 112.5, 0.51},
        {1000, 1000, 1234, 1234, 123.4, 246.8, 1.24},
        {720, 1280, 1080, 1920, 150, 300, 1.51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        auto root = make<Pillar>(c.baseW, c.baseH);
        auto stage = stageOf(c.screenW, c.screenH);
        stage->addChild(root);
        auto clip = boxClip<PillarClip>(root, 100, 200);
        root->addChild(clip);
        EXPECT_DOUBLE_EQ(clip->baseX, 100);
        EXPECT_DOUBLE_EQ(clip->baseY, 200);
        EXPECT_DOUBLE_EQ(clip->baseWidth, 100);
        EXPECT_DOUBLE_EQ(clip->baseHeight, 50);
        EXPECT_DOUBLE_EQ(clip->x(), 100);  // nothing moves before a redraw

        root->invalidate();

        // The expected values are decimals such as 0.51 and 123.4 that a double cannot hold
        // exactly, hence the small tolerance.
        EXPECT_NEAR(clip->x(), c.x, 1e-9);
        EXPECT_NEAR(clip->y(), c.y, 1e-9);
        EXPECT_NEAR(clip->scaleX(), c.scale, 1e-9);
        EXPECT_NEAR(clip->scaleY(), c.scale, 1e-9);
    }
}

TEST(PillarClipRedraw, PerAxisScaleWithoutConstantProportionsKeepsTheBaseScale) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 720);
    stage->addChild(root);
    auto clip = boxClip<PillarClip>(root, 0, 0);
    clip->constantProportions = false;
    // Set before the stage entry, so 2 is engraved as the base scale. The redraw multiplies it by
    // the axis ratio: 2 * 0.5 = 1 for x and 1 * 0.5625 for y, without the rounding that constant
    // proportions bring.
    clip->setScaleX(2);
    root->addChild(clip);
    clip->draw();
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(clip->scaleY(), 0.5625);
    // Sets the base scale back to 1, so the next redraw gives the bare ratio 0.5 for x.
    clip->clearBaseScaling();
    clip->draw();
    EXPECT_DOUBLE_EQ(clip->scaleX(), 0.5);
}

TEST(PillarClipRedraw, ResizeOnceTakesOnlyTheFirstRedraw) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 640);
    stage->addChild(root);
    auto clip = boxClip<PillarClip>(root, 100, 200);
    clip->resizeOnce = true;
    root->addChild(clip);
    root->invalidate();
    EXPECT_DOUBLE_EQ(clip->x(), 50);
    EXPECT_TRUE(clip->hasRisizedOnce());
    // A further redraw would bring x back to 100 * 0.5 = 50. Staying at 7 shows that both the
    // event and a direct draw() are ignored after the first one.
    clip->moveTo(7, 7);
    root->invalidate();
    clip->draw();
    EXPECT_DOUBLE_EQ(clip->x(), 7);
}

TEST(PillarClipRedraw, NotResizeableIgnoresRedrawsUntilRegisteredAgain) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 640);
    stage->addChild(root);
    auto clip = boxClip<PillarClip>(root, 100, 200);
    root->addChild(clip);
    EXPECT_EQ(root->listenerCount("event_invalidate"), 1u);
    // Takes the listener off the root and also blocks direct calls, so draw() below leaves x at
    // 100.
    clip->setResizeable(false);
    EXPECT_FALSE(clip->resizeable());
    EXPECT_EQ(root->listenerCount("event_invalidate"), 0u);
    root->invalidate();
    clip->draw();
    EXPECT_DOUBLE_EQ(clip->x(), 100);

    clip->moveTo(300, 400);
    clip->registerAndRefresh();  // engraves the new place, then redraws from it
    EXPECT_DOUBLE_EQ(clip->baseX, 300);
    // Half of the newly engraved place: 300 * 0.5 = 150 and 400 * 0.5 = 200. The old base of 100
    // would have given 50.
    EXPECT_DOUBLE_EQ(clip->x(), 150);
    EXPECT_DOUBLE_EQ(clip->y(), 200);
    // Must leave one registration and not two, or each invalidate would redraw the clip twice.
    clip->setResizeable(true);
    EXPECT_EQ(root->listenerCount("event_invalidate"), 1u);
}

TEST(PillarClipRedraw, AClipOfARootThatIsNotAPillarNeverRedraws) {
    // A Core that is not a Pillar measures the stage, but pillar() answers null for its clips, so
    // they have nowhere to register.
    auto root = make<Core>(720, 1280);
    auto stage = stageOf(360, 640);
    stage->addChild(root);
    auto clip = boxClip<PillarClip>(root, 100, 200);
    root->addChild(clip);
    EXPECT_EQ(clip->pillar(), nullptr);
    EXPECT_EQ(root->listenerCount("event_invalidate"), 0u);
    // The flag still switches both ways, and neither switch may touch the missing pillar.
    clip->setResizeable(false);
    EXPECT_FALSE(clip->resizeable());
    clip->setResizeable(true);
    EXPECT_TRUE(clip->resizeable());
    EXPECT_EQ(root->listenerCount("event_invalidate"), 0u);
    root->invalidate();
    clip->draw();
    EXPECT_DOUBLE_EQ(clip->x(), 100);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1);
}

TEST(PillarClipRedraw, ClipsRedrawBeforeTheRootsLowerPriorityListenersInRegistrationOrder) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 640);
    stage->addChild(root);
    std::vector<std::string> order;
    double seenX = -1;
    auto first = boxClip<PillarClip>(root, 100, 0);
    auto second = boxClip<PillarClip>(root, 200, 0);
    // Registered before either clip enters the stage, at the default priority. It still sees first
    // at its new place, 100 * 0.5 = 50, so the clips must listen at a higher priority; with equal
    // ones this listener would run first and see 100.
    root->addEventListener("event_invalidate", Listener([&] { seenX = first->x(); }));
    root->addChild(first);
    root->addChild(second);
    root->invalidate();
    EXPECT_DOUBLE_EQ(seenX, 50);
    EXPECT_DOUBLE_EQ(second->x(), 100);
}

TEST(PillarClipStage, EngravesAheadOfTheClipsOwnStageEntryListeners) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 640);
    stage->addChild(root);
    auto clip = boxClip<PillarClip>(root, 40, 60);
    double seenBase = -1;
    // Runs during the same stage entry that engraves the base values. Reading 40 and not the unset
    // value means that the engraving was already done.
    clip->addEventListener(Event::ADDED_TO_STAGE, Listener([&] { seenBase = clip->baseX; }));
    root->addChild(clip);
    EXPECT_DOUBLE_EQ(seenBase, 40);
    // The wait ends at the first entry: a later entry engraves nothing new.
    root->removeChild(clip);
    clip->moveTo(5, 5);
    root->addChild(clip);
    EXPECT_DOUBLE_EQ(clip->baseX, 40);
}

TEST(PillarClipStage, DestroySilencesTheRedrawRegistration) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 640);
    stage->addChild(root);
    auto clip = boxClip<PillarClip>(root, 100, 200);
    root->addChild(clip);
    ASSERT_EQ(root->listenerCount("event_invalidate"), 1u);
    // The redraw listener sits on the root, not on the clip, so destroy has to reach it there. If
    // it stayed, the invalidate below would move x to 50.
    clip->destroy();
    EXPECT_EQ(root->listenerCount("event_invalidate"), 0u);
    EXPECT_EQ(clip->parent(), nullptr);
    root->invalidate();
    EXPECT_DOUBLE_EQ(clip->x(), 100);
}

TEST(PillarClipStage, ARedrawRegistrationDoesNotKeepTheClipAlive) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 640);
    stage->addChild(root);
    // A weak pointer can tell whether the clip has died without holding it. Once the block ends
    // and the root has let go of it, an owning registration would be the one thing still keeping
    // the clip alive.
    std::weak_ptr<PillarClip> watch;
    {
        auto clip = boxClip<PillarClip>(root, 100, 200);
        watch = clip;
        root->addChild(clip);
        root->removeChild(clip);
    }
    EXPECT_TRUE(watch.expired());
    // The root must also cope with a redraw after the clip it was meant for is gone.
    EXPECT_NO_THROW(root->invalidate());
}

TEST(BackgroundResize, CoverTakesTheLargerRatioRoundedDown) {
    struct Case {
        int screenW, screenH;
        double scale;
    };
    // Covering takes the larger ratio: 360x720 gives 0.5 and 0.5625, so 0.5625 is cut to 0.56, and
    // 450x640 gives 0.625, cut to 0.62. Exact values such as 0.5 and 1.5 stay as they are, unlike
    // the step up in PillarClip.
    const Case cases[] = {{360, 720, 0.56}, {360, 640, 0.5}, {450, 640, 0.62}, {1080, 1920, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        auto root = make<Pillar>(720, 1280);
        auto stage = stageOf(c.screenW, c.screenH);
        stage->addChild(root);
        auto bg = boxClip<Background>(root, 0, 0);
        root->addChild(bg);
        root->invalidate();
        EXPECT_NEAR(bg->scaleX(), c.scale, 1e-9);
        EXPECT_NEAR(bg->scaleY(), c.scale, 1e-9);
    }
}

TEST(BackgroundResize, StretchSizesPerAxisAndRaisesEventResizeWithTheRatios) {
    auto root = make<Pillar>(720, 1280);
    auto stage = stageOf(360, 720);
    stage->addChild(root);
    auto bg = boxClip<Background>(root, 0, 0);
    // Switches from covering to stretching, where each axis follows its own ratio.
    bg->constantProportions = false;
    bg->setScaleX(2);  // engraved as a 200 x 50 box
    platform::Value got;
    int heard = 0;
    bg->addEventListener("event_resize", Listener([&](SpecialEvent& e) {
        ++heard;
        got = e.parameter;
    }));
    root->addChild(bg);
    root->invalidate();
    // The engraved box is 200 by 50, so stretching gives 200 * 0.5 = 100 and 50 * 0.5625 = 28.125.
    EXPECT_NEAR(bg->width(), 100, 1e-9);
    EXPECT_NEAR(bg->height(), 28.125, 1e-9);
    // One event for one redraw; adding the background to the root raises none by itself.
    EXPECT_EQ(heard, 1);
    // The parameter carries the root's ratios under these two keys, not the new size of the
    // background.
    EXPECT_DOUBLE_EQ(got.get("ratioX").toNumber(), 0.5);
    EXPECT_DOUBLE_EQ(got.get("ratioY").toNumber(), 0.5625);
}

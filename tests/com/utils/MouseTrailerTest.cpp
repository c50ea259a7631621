// The tap trail: five sparkles per press, drifting and fading, faster once out of their box.

#include <gtest/gtest.h>

#include "com/data/Repository.h"
#include "com/utils/MouseTrailer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "support/GameHarness.h"

namespace {

using com::data::Repository;
using com::utils::MouseTrailer;
using support::GameHarness;

// Puts a fresh trail on the stage of a game without its document. The harness is declared before
// the trail, so it exists when the trail is made and is destroyed after it.
struct TapTrail : ::testing::Test {
    GameHarness h{[] {
        GameHarness::Options o;
        o.document = false;
        o.contentServer = false;
        return o;
    }()};
    std::shared_ptr<MouseTrailer> trail = platform::make<MouseTrailer>();

    void SetUp() override {
        if (!platform::Library::current().has(MouseTrailer::SPARKLE_SYMBOL)) GTEST_SKIP() << "no bat1 in the library";
        // STAGE_REF is shared by the whole program, so TearDown resets it; otherwise it would keep
        // this test's stage alive into the next one.
        Repository::STAGE_REF = std::static_pointer_cast<platform::Stage>(h.stage().shared_from_this());
        h.stage().addChild(trail);
        trail->setMouseEnabled(false);
        trail->setMouseChildren(false);
        trail->init();
    }
    void TearDown() override {
        trail->destroy();
        // TearDown also runs after a skipped SetUp, when the trail was never added and has no
        // parent.
        if (trail->parent()) trail->parent()->removeChild(trail);
        Repository::STAGE_REF.reset();
    }
};

TEST_F(TapTrail, APressSpawnsFiveSparklesAtThePointerAndStillReachesWhatLiesBelow) {
    auto button = platform::make<platform::Sprite>();
    button->graphics().beginFill(0x00ff00);
    button->graphics().drawRect(100, 100, 200, 200);
    // Index 0 puts the button beneath the trail, so the click has to get past the trail to be
    // counted.
    h.stage().addChildAt(button, 0);
    int clicks = 0;
    button->addEventListener(platform::MouseEvent::CLICK, [&] { ++clicks; });
    h.tap(200, 200);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(trail->particleArray.size(), 5u);
    EXPECT_EQ(trail->particleCurrentAmount, 5);
    EXPECT_EQ(trail->numChildren(), 5);
    for (const auto& s : trail->particleArray) {
        // For a press at 200 the box runs from 160 to 260: 100 units wide, with its centre 10
        // units right of and below the pointer.
        EXPECT_DOUBLE_EQ(s.boundyLeft, 160);
        EXPECT_DOUBLE_EQ(s.boundyRight, 260);
        EXPECT_DOUBLE_EQ(s.boundyTop, 160);
        EXPECT_DOUBLE_EQ(s.boundyBottom, 260);
        EXPECT_LE(std::abs(s.speedX), 2.25);
        EXPECT_LE(std::abs(s.speedY), 2.25);
        EXPECT_GE(s.fadeSpeed, 0.0);
        EXPECT_LT(s.fadeSpeed, 0.05);
        EXPECT_FALSE(s.clip->mouseEnabled());
    }
    h.stage().removeChild(button);
}

TEST_F(TapTrail, RapidPressesAddFiveEachAndAllFadeAway) {
    for (int i = 0; i < 4; ++i) h.tap(300 + i, 300);
    EXPECT_EQ(trail->particleArray.size(), 20u);
    // A sparkle may get a fade speed close to zero and then lasts until it has drifted out of its
    // box, hence the long wait.
    h.frames(2000);
    EXPECT_TRUE(trail->particleArray.empty());
    EXPECT_EQ(trail->particleCurrentAmount, 0);
    EXPECT_EQ(trail->numChildren(), 0);
}

TEST_F(TapTrail, ALingeringSparkleFadesFastOnceOutsideItsBox) {
    h.tap(300, 300);
    // The random values are zeroed so that only the sparkle given a speed below can move or fade.
    for (auto& s : trail->particleArray) {
        s.fadeSpeed = 0.0;
        s.speedX = 0.0;
        s.speedY = 0.0;
    }
    auto& drifting = trail->particleArray[0];
    drifting.speedX = 20.0;
    drifting.clip->setAlpha(1.0);
    h.frames(2);
    EXPECT_DOUBLE_EQ(trail->particleArray[0].fadeSpeed, 0.0);  // 40 out of 50: still inside
    h.frames(1);
    // The third frame brings it to 60 units, past the limit of 50, and its fade speed rises from 0
    // to 0.05. The four that stand still keep theirs and remain to the end.
    EXPECT_DOUBLE_EQ(trail->particleArray[0].fadeSpeed, 0.05);
    h.frames(12);
    EXPECT_EQ(trail->particleArray.size(), 4u);
}

// Guards the loop over the sparkles: removing one must not make it skip the next.
TEST_F(TapTrail, EverySparkleMovesInTheFrameAnotherOneGoes) {
    h.tap(300, 300);
    for (auto& s : trail->particleArray) {
        s.speedX = 1.0;
        s.fadeSpeed = 0.0;
    }
    // An alpha of 0.01 with a fade of 0.02 is used up in a single frame.
    trail->particleArray[0].clip->setAlpha(0.01);
    trail->particleArray[0].fadeSpeed = 0.02;
    const double x1 = trail->particleArray[1].clip->x();
    // The clip is held directly because the removal shifts the indices of the array.
    auto second = trail->particleArray[1].clip;
    h.frames(1);
    ASSERT_EQ(trail->particleArray.size(), 4u);
    EXPECT_DOUBLE_EQ(second->x(), x1 + 1.0);
}

}  // namespace

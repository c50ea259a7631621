// The activity sparkle on the virtual clock: bubbles born at the point for ten frames, then far
// off, both loops gone after thirty; one emit loop however often it is started; the guarded step
// before the stage; and nothing left running once it leaves the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "com/particleEffect/StarAnim.h"
#include "com/particleEffect/StarEmitterAnim.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "support/GameHarness.h"

namespace {

using com::particleEffect::StarAnim;
using com::particleEffect::StarEmitterAnim;

// The farthest a bubble can be from its birth point after its first step of 2 units: top speed 15
// plus gravity's 0.1 x 2, times 2, which is 30.4 pixels.
constexpr double NEWBORN_MAX = 2 * (15 + 0.2);

class StarAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.document = false;
        o.contentServer = false;
        game = std::make_unique<support::GameHarness>(o);
        // Built but left off the stage, so each test chooses whether emitting starts before or
        // after it arrives.
        burst = platform::make<StarAnim>();
    }
    void TearDown() override {
        burst.reset();
        game.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->host().stepFrame();
    }
    std::unique_ptr<support::GameHarness> game;
    std::shared_ptr<StarAnim> burst;
};

TEST_F(StarAnimTest, ABurstAtAPoint_TenFramesOfBubblesThere_ThenFarOff_AndNoLoopAfterThirty) {
    game->stage().addChild(burst);
    burst->StartEmit(100, 200);
    burst->StopEmit();
    for (int frame = 1; frame <= 30; ++frame) {
        frames(1);
        const auto& all = burst->simulation()->particles();
        ASSERT_GE(all.size(), 2u);
        // New bubbles are appended two a frame, so the last two are this frame's births. They must
        // lie near (100, 200) exactly while the frame number is at most 10, and far from it
        // afterwards.
        for (std::size_t i = all.size() - 2; i < all.size(); ++i) {
            EXPECT_EQ(std::hypot(all[i].x - 100, all[i].y - 200) <= NEWBORN_MAX, frame <= 10) << "frame " << frame;
            const auto name = all[i].look->symbolName();
            EXPECT_TRUE(name == "bubbleParticle1" || name == "bubbleParticle2" || name == "bubbleParticle3") << name;
        }
    }
    EXPECT_FALSE(burst->emitting());
    EXPECT_FALSE(burst->stopping());
    EXPECT_EQ(burst->listenerCount(platform::Event::ENTER_FRAME), 0u);
    // Bubbles still alive when the loops end are neither stepped nor removed, so their number must
    // stay the same over further frames.
    const auto frozen = burst->simulation()->particles().size();
    frames(10);
    EXPECT_EQ(burst->simulation()->particles().size(), frozen);
}

TEST_F(StarAnimTest, StartTwice_RunsOneEmitLoop) {
    game->stage().addChild(burst);
    burst->StartEmit(100, 200);
    burst->StartEmit(300, 400);
    frames(1);
    // One loop gives two births in a frame; a second loop would give four, and a second frame
    // listener. Both bubbles belong to the later point, so the second start moves the emitter.
    EXPECT_EQ(burst->simulation()->particles().size(), 2u);
    EXPECT_EQ(burst->listenerCount(platform::Event::ENTER_FRAME), 1u);
    for (const auto& p : burst->simulation()->particles()) EXPECT_LE(std::hypot(p.x - 300, p.y - 400), NEWBORN_MAX);
}

TEST_F(StarAnimTest, BeforeTheStage_EachFrameLogsTheEmitterError_UntilItArrives) {
    // Capturing begins before StartEmit so that no message of the first frames is missed.
    platform::LogCapture log;
    burst->StartEmit(100, 200);
    frames(3);
    // The loop already runs off the stage and logs once a frame, three times here, without making
    // a bubble.
    EXPECT_EQ(log.count("emmiter error"), 3);
    game->stage().addChild(burst);
    frames(2);
    EXPECT_EQ(log.count("emmiter error"), 3);
    ASSERT_TRUE(burst->simulation());
    // Two frames on the stage at two births each make 4. The three earlier frames left nothing to
    // catch up on.
    EXPECT_EQ(burst->simulation()->particles().size(), 4u);
    // Off the stage nothing of it runs.
    game->stage().removeChild(burst);
    // Leaving the stage takes the frame listener away although StopEmit was never called in this
    // test.
    EXPECT_EQ(burst->listenerCount(platform::Event::ENTER_FRAME), 0u);
    frames(2);
    EXPECT_EQ(log.count("emmiter error"), 3);
}

TEST_F(StarAnimTest, Settings_AreTheSparkleBurstsWithThreeBubblesOfEqualWeight) {
    const auto s = StarEmitterAnim::settings();
    ASSERT_EQ(s.looks.size(), 3u);
    for (const auto& look : s.looks) EXPECT_DOUBLE_EQ(look.weight, 1.0);
    EXPECT_DOUBLE_EQ(s.innerSpeed, 5);
    EXPECT_DOUBLE_EQ(s.outerSpeed, 15);
    EXPECT_DOUBLE_EQ(s.minLife, 15);
    EXPECT_DOUBLE_EQ(s.maxLife, 35);
    EXPECT_DOUBLE_EQ(s.gravityY, 0.1);
    // The curves are optional and are dereferenced below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(s.scaleCurve && s.alphaCurve);
    EXPECT_DOUBLE_EQ(s.scaleCurve->rise, 15);
    EXPECT_DOUBLE_EQ(s.scaleCurve->fall, 30);
    EXPECT_DOUBLE_EQ(s.alphaCurve->rise, 10);
    EXPECT_DOUBLE_EQ(s.alphaCurve->fall, 10);
}

}  // namespace

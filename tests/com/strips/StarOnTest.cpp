// The sparkle burst on the virtual clock: where and when sparkles are born, how they move and
// look, the stop phase and its far-off point, and the frozen end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "com/particleEffect/StarEmitterOn.h"
#include "com/particleEffect/StarOn.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/GameHarness.h"

using com::particleEffect::StarEmitterOn;
using com::particleEffect::StarOn;

namespace {

// After one step of 2 units a newborn lies 2 x (speed 5..15, plus gravity's 0.2) from its birth point.
constexpr double NEWBORN_MIN = 2 * (5 - 0.2);
// In numbers, a newborn lies between 9.6 and 30.4 pixels from its birth point, a ring narrow
// enough to tell the item's point from the far-off one.
constexpr double NEWBORN_MAX = 2 * (15 + 0.2);

// The burst sits in a holder moved to (50, 70), so its own coordinates differ from the stage's.
// Sparkle positions in these tests are local to the burst unless the offset is added.
class StarOnTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.document = false;
        o.contentServer = false;
        game = std::make_unique<support::GameHarness>(o);
        holder = platform::make<platform::Sprite>();
        holder->moveTo(50, 70);
        game->stage().addChild(holder);
        burst = platform::make<StarOn>();
        // On the stage before any test body runs, because a start off the stage does not begin a
        // loop.
        holder->addChild(burst);
    }
    void TearDown() override {
        burst.reset();
        holder.reset();
        game.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->host().stepFrame();
    }
    // Valid only after a start on the stage; until then the burst may have no simulation and this
    // would dereference null.
    [[nodiscard]] const std::vector<platform::Particle>& sparkles() const { return burst->simulation()->particles(); }
    [[nodiscard]] int sparklesNear(double x, double y, double radius) const {
        int n = 0;
        for (const auto& p : sparkles()) n += std::hypot(p.x - x, p.y - y) <= radius ? 1 : 0;
        return n;
    }
    // Adds the holder's offset to get stage coordinates, then allows 100 pixels around the 720 x
    // 1280 canvas, so a clip whose centre is just outside still counts as visible.
    [[nodiscard]] bool onCanvas(const platform::Particle& p) const {
        return p.x + 50 > -100 && p.x + 50 < 820 && p.y + 70 > -100 && p.y + 70 < 1380;
    }

    std::unique_ptr<support::GameHarness> game;
    std::shared_ptr<platform::Sprite> holder;
    std::shared_ptr<StarOn> burst;
};

}  // namespace

TEST_F(StarOnTest, FirstFrame_BornAtTheGivenPointInWholePixels_AsBatClipsInsideTheBurst) {
    // The fractions are dropped, not rounded: 300.9 becomes 300, which is why the distances below
    // are measured from (300, 400).
    burst->StartEmit(300.9, 400.4);
    burst->StopEmit();
    frames(1);
    // A birth rate of 1 per unit over a step of 2 units gives two sparkles a frame.
    ASSERT_EQ(sparkles().size(), 2u);
    for (const auto& p : sparkles()) {
        const double d = std::hypot(p.x - 300, p.y - 400);
        EXPECT_GE(d, NEWBORN_MIN);
        EXPECT_LE(d, NEWBORN_MAX);
        ASSERT_TRUE(p.look);
        EXPECT_EQ(p.look->parent(), burst.get());
        EXPECT_TRUE(p.look->symbolName() == "bat1" || p.look->symbolName() == "bat2") << p.look->symbolName();
        EXPECT_DOUBLE_EQ(p.look->x(), p.x);
        EXPECT_DOUBLE_EQ(p.look->y(), p.y);
        // Age 2: scale 2/15, alpha 2/10, turned to the motion.
        EXPECT_NEAR(p.look->scaleX(), 2.0 / 15, 1e-9);
        EXPECT_NEAR(p.look->alpha(), 0.2, 1e-9);
        // The clip points up in its art, so 90 degrees are added to the direction of motion: a
        // sparkle moving straight right has an angle of 0 and a rotation of 90.
        EXPECT_NEAR(p.rotation, std::atan2(p.vy, p.vx) * 180 / M_PI + 90, 1e-9);
        // Lifetimes lie from 15 up to but not including 35 units, and a frame uses up 2 of them.
        EXPECT_GE(p.lifetime, 15);
        EXPECT_LT(p.lifetime, 35);
    }
}

TEST_F(StarOnTest, Settings_AreTheBurstsOwn) {
    const auto s = StarEmitterOn::settings();
    EXPECT_DOUBLE_EQ(s.birthRate, 1);
    ASSERT_EQ(s.looks.size(), 2u);
    EXPECT_DOUBLE_EQ(s.looks[0].weight, s.looks[1].weight);
    EXPECT_TRUE(s.randomDepth);
    EXPECT_DOUBLE_EQ(s.innerSpeed, 5);
    EXPECT_DOUBLE_EQ(s.outerSpeed, 15);
    EXPECT_DOUBLE_EQ(s.maxAngle - s.minAngle, 2 * M_PI);
    EXPECT_DOUBLE_EQ(s.gravityY, 0.1);
    EXPECT_DOUBLE_EQ(s.gravityX, 0);
    ASSERT_TRUE(s.scaleCurve && s.alphaCurve);
    // The first argument is the age, the second the life that remains. Scale grows over 15 units,
    // so 7.5 gives 0.5, and shrinks over the last 30, so 15 left gives 0.5 too. Alpha uses 10 at
    // both ends, hence the full 1 at (12, 12).
    EXPECT_DOUBLE_EQ(s.scaleCurve->at(7.5, 20), 0.5);
    EXPECT_DOUBLE_EQ(s.scaleCurve->at(20, 15), 0.5);
    EXPECT_DOUBLE_EQ(s.alphaCurve->at(5, 20), 0.5);
    EXPECT_DOUBLE_EQ(s.alphaCurve->at(20, 5), 0.5);
    EXPECT_DOUBLE_EQ(s.alphaCurve->at(12, 12), 1);
}

TEST_F(StarOnTest, StopRightAfterStart_TwentySparklesAtTheItemGoneByFrame27_ThenFrozenAfter30) {
    burst->StartEmit(300, 400);
    burst->StopEmit();
    int bornAtItem = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        const auto before = sparkles().size();
        frames(1);
        // Every sparkle's clip is a child of the burst, and nothing else is.
        EXPECT_EQ(static_cast<std::size_t>(burst->numChildren()), sparkles().size()) << "frame " << frame;
        const auto& all = sparkles();
        // The newest two sparkles are at the end of the list. Births go on after frame 10, but at
        // (2000, 2000), where they cannot be seen.
        for (std::size_t i = all.size() - 2; i < all.size(); ++i) {
            const bool nearItem = std::hypot(all[i].x - 300, all[i].y - 400) <= NEWBORN_MAX;
            const bool farOff = std::hypot(all[i].x - 2000, all[i].y - 2000) <= NEWBORN_MAX;
            EXPECT_EQ(nearItem, frame <= 10) << "frame " << frame;
            EXPECT_EQ(farOff, frame > 10) << "frame " << frame;
            bornAtItem += nearItem ? 1 : 0;
        }
        // A frame adds at most two sparkles; expired ones leave in the same step, so the total may
        // also fall.
        EXPECT_LE(sparkles().size(), before + 2);
        // The last sparkles at the item are born in frame 10 with age 2. By frame 27 their age
        // would be 2 + 17 x 2 = 36, beyond the longest life of 35.
        if (frame >= 27) {
            for (const auto& p : sparkles()) EXPECT_FALSE(onCanvas(p)) << "frame " << frame;
        }
    }
    // Ten frames with two births each.
    EXPECT_EQ(bornAtItem, 20);
    EXPECT_FALSE(burst->running());
    EXPECT_FALSE(burst->stopping());

    // Stores the clips' positions, not just their number, since a simulation that still moved
    // without births or deaths would keep the same count.
    std::vector<std::pair<double, double>> frozen;
    for (const auto& p : sparkles()) frozen.emplace_back(p.look->x(), p.look->y());
    const auto count = sparkles().size();
    EXPECT_GT(count, 0u);
    frames(20);
    ASSERT_EQ(sparkles().size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_DOUBLE_EQ(sparkles()[i].look->x(), frozen[i].first);
        EXPECT_DOUBLE_EQ(sparkles()[i].look->y(), frozen[i].second);
    }
}

TEST_F(StarOnTest, WithoutStop_KeepsEmittingAtThePointEveryFrame) {
    burst->StartEmit(200, 300);
    // Well beyond the 30 frames after which a stopped burst ends, so the loop must be going on
    // because StopEmit was not called.
    frames(100);
    EXPECT_TRUE(burst->running());
    const auto& all = sparkles();
    ASSERT_GE(all.size(), 2u);
    for (std::size_t i = all.size() - 2; i < all.size(); ++i) {
        EXPECT_LE(std::hypot(all[i].x - 200, all[i].y - 300), NEWBORN_MAX);
    }
    // At most 35 units of life: 18 frames' worth of births, 2 a frame.
    EXPECT_LE(all.size(), 36u);
    // Each sparkle lives at least 15 units, so the births of the last 7 frames, aged 2 to 14, are
    // all still there: 7 x 2 = 14.
    EXPECT_GE(all.size(), 14u);
}

TEST_F(StarOnTest, SecondStart_MovesThePointAndRestartsTheCountWithoutASecondLoop) {
    burst->StartEmit(200, 300);
    burst->StopEmit();
    frames(5);
    EXPECT_EQ(burst->frameCounter(), 5);
    ASSERT_EQ(sparkles().size(), 10u);
    burst->StartEmit(500, 900);
    EXPECT_EQ(burst->frameCounter(), 0);
    frames(1);
    // Six frames make the oldest sparkle 12 units old, less than the shortest life, so none has
    // gone and the count is exactly 6 x 2.
    ASSERT_EQ(sparkles().size(), 12u);  // 2 births a frame still: one loop
    // The first ten keep the positions of the old point; only those from index 10 on were born
    // after the second start.
    for (std::size_t i = 10; i < 12; ++i) {
        EXPECT_LE(std::hypot(sparkles()[i].x - 500, sparkles()[i].y - 900), NEWBORN_MAX);
    }
    // The stop phase goes on from the restarted count: 29 more frames, not 24.
    frames(28);
    EXPECT_TRUE(burst->running());
    frames(1);
    EXPECT_FALSE(burst->running());
}

TEST_F(StarOnTest, MegaStop_EndsAtOnce_AndStartOffTheStageOnlyLogs) {
    burst->StartEmit(200, 300);
    frames(3);
    burst->megaStopEmit();
    // Called without StopEmit before it, so there is no stop phase: the sparkles present now stay,
    // with no births or removals in later frames.
    const auto count = sparkles().size();
    frames(5);
    EXPECT_EQ(sparkles().size(), count);
    EXPECT_FALSE(burst->running());

    auto loose = platform::make<StarOn>();
    loose->StartEmit(10, 10);
    EXPECT_FALSE(loose->running());
    // The start is refused before anything is built, so a caller must expect a null simulation
    // here.
    EXPECT_EQ(loose->simulation(), nullptr);
}

TEST_F(StarOnTest, TakenOffTheStage_StopsStepping) {
    burst->StartEmit(200, 300);
    frames(3);
    // Removal alone ends the loop. The sparkles already born remain in the simulation, and their
    // number must not change while the burst is off the stage.
    holder->removeChild(burst);
    const auto count = sparkles().size();
    frames(5);
    EXPECT_FALSE(burst->running());
    EXPECT_EQ(sparkles().size(), count);
}

/*
 * Checks easing curves against values worked out by hand, then drives the tween engine on a clock
 * the test owns, so nothing depends on real time. Each engine test starts tweens on sprites, steps
 * the clock with runTo, and reads back properties and completion counters. The engine's state is
 * shared between tests, so the fixture resets it on both sides of each one. Durations and delays
 * are in seconds, while runTo and the engine clock use milliseconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Sprite.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {
class TweenTest : public ::testing::Test {
protected:
    // Zero has to match the start of now_, or the first update would jump.
    void SetUp() override { Tween::reset(0); }
    void TearDown() override { Tween::reset(0); }
    // Steps the engine frame by frame (30 fps) up to the given time.
    void runTo(double ms) {
        // The target is an absolute time, so a value at or before now_ runs no update.
        while (now_ < ms) {
            now_ = std::min(ms, now_ + 1000.0 / 30.0);
            Tween::update(now_);
        }
    }
    double now_ = 0;
};
}  // namespace

TEST(EaseCurves, KnownValuesAtKnownPoints) {
    struct Case {
        const char* name;
        double t, expected;
    };
    // Worked values: easeOut at 0.5 is 1 - 0.5² = 0.75, and Quad.easeInOut at 0.25 is 2 × 0.25² =
    // 0.125.
    const Case cases[] = {
        {"linear", 0.25, 0.25},
        {"easeOut", 0.5, 0.75},  // the default: quadratic ease-out
        {"easeIn", 0.5, 0.25},
        {"Quad.easeInOut", 0.25, 0.125},
        {"Cubic.easeOut", 0.5, 0.875},
        {"Circ.easeIn", 0.6, 1 - std::sqrt(1 - 0.36)},
        {"Bounce.easeOut", 1.0, 1.0},
        {"Elastic.easeInOut", 0.5, 0.5},
        {"Elastic.easeInOut", 0.0, 0.0},
        {"Back.easeIn", 1.0, 1.0},
        {"no such ease", 0.5, 0.75},  // unknown names fall back to the default
    };
    for (const auto& c : cases) EXPECT_NEAR(Ease::byName(c.name)(c.t), c.expected, 1e-9) << c.name << " at " << c.t;
    EXPECT_LT(Ease::byName("Back.easeIn")(0.2), 0.0);  // back overshoots below 0 first
    EXPECT_TRUE(Ease::known("Elastic.easeInOut"));
    EXPECT_FALSE(Ease::known("Wobble.easeIn"));
}

TEST_F(TweenTest, MovesAfterItsDelayAndCallsCompletionWithArguments) {
    auto s = make<Sprite>();
    List got;
    // Waits until 500 ms, then runs to 1500 ms, so 1000 ms is halfway and x is 50.
    Tween::to(s, 1.0, TweenOptions().set("x", 100).delay(0.5).ease("linear").onComplete(
                           [&](const List& a) { got = a; return Value(); }, {1, "two"}));
    runTo(500);
    EXPECT_EQ(s->x(), 0);
    runTo(1000);
    EXPECT_NEAR(s->x(), 50, 1e-6);
    runTo(1600);
    EXPECT_EQ(s->x(), 100);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], Value("two"));
    EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TweenTest, NewTweenTakesOnlyItsPropertiesFromTheRunningOne) {
    auto s = make<Sprite>();
    int firstDone = 0, secondDone = 0;
    Tween::to(s, 1.0, TweenOptions().set("x", 100).set("y", 100).ease("linear").onComplete([&] { ++firstDone; }));
    runTo(500);
    // Starts at 500 ms, when x is 50, and takes x over; the first tween still ends at 1000 ms with
    // y alone.
    Tween::to(s, 1.0, TweenOptions().set("x", 0).ease("linear").onComplete([&] { ++secondDone; }));
    runTo(2000);
    EXPECT_EQ(s->y(), 100);  // still moved by the first tween, which kept y
    EXPECT_EQ(s->x(), 0);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, TweenLeftWithNoPropertyEndsWithoutCompletion) {
    auto s = make<Sprite>();
    int firstDone = 0;
    Tween::to(s, 1.0, TweenOptions().set("x", 100).onComplete([&] { ++firstDone; }));
    runTo(300);
    Tween::to(s, 0.5, TweenOptions().set("x", -50));
    runTo(2000);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(s->x(), -50);
}

TEST_F(TweenTest, KillsByObjectSubtreeAndAllNeverComplete) {
    auto root = make<Sprite>(), child = make<Sprite>(), outsider = make<Sprite>();
    root->addChild(child);
    int done = 0;
    auto tweenAll = [&] {
        for (auto* o : {root.get(), child.get(), outsider.get()})
            Tween::to(o, 0.5, TweenOptions().set("alpha", 0).onComplete([&] { ++done; }));
    };
    tweenAll();
    Tween::killTweensOf(child.get());
    runTo(1000);
    EXPECT_EQ(done, 2);
    // Killed before any update, so alpha keeps its starting value.
    EXPECT_EQ(child->alpha(), 1);
    done = 0;
    tweenAll();
    Tween::killTweensOfSubtree(*root);
    runTo(2000);
    // Only outsider completes; its alpha was already 0 from the first round, and a tween that
    // changes nothing still counts as done.
    EXPECT_EQ(done, 1);
    done = 0;
    tweenAll();
    Tween::killAll();
    runTo(3000);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, TargetGoneEndsQuietly) {
    auto s = make<Sprite>();
    int done = 0;
    Tween::to(s, 0.5, TweenOptions().set("x", 10).onComplete([&] { ++done; }));
    runTo(100);
    // Drops the test's reference while the tween is partway through.
    s.reset();
    runTo(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TweenTest, AnyNumericPropertyByName) {
    auto s = make<Sprite>();
    s->setProperty("glow", 0.0);  // an extra key
    Tween::to(s, 0.1, TweenOptions::fromRecord(Value::record({{"glow", 5}, {"scaleX", 2}, {"ease", "linear"}})));
    runTo(500);
    EXPECT_EQ(s->getNumber("glow"), 5.0);
    EXPECT_EQ(s->scaleX(), 2);
}

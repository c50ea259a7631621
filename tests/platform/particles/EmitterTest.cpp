/*
 * Steps the particle emitter under fixed random seeds and compares its particles with motion, life
 * and curve values worked out by hand. The looks are children of a canvas handed to the emitter,
 * so the canvas's child count shows whether looks come and go with their particles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/particles/Emitter.h"

using namespace platform;

namespace {
// The look factories keep the two pointers, so the counters must outlive the emitter that uses
// these settings.
ParticleSettings sparkleSettings(int* madeA, int* madeB) {
    ParticleSettings s;
    s.birthRate = 1.0;
    s.looks = {{[madeA] { ++*madeA; auto o = make<Shape>(); o->setName("a"); return o; }, 1.0},
               {[madeB] { ++*madeB; auto o = make<Shape>(); o->setName("b"); return o; }, 1.0}};
    s.innerSpeed = 5;
    s.outerSpeed = 15;
    s.minLife = 15;
    s.maxLife = 35;
    s.gravityY = 0.1;
    s.orientOffsetDeg = 90;
    s.scaleCurve = LinearCurve{15, 30};
    s.alphaCurve = LinearCurve{10, 10};
    return s;
}
}  // namespace

TEST(ParticleEmitter, BirthsAtThePointAndMovesByTheStep) {
    Random::seed(11);
    int a = 0, b = 0;
    auto canvas = make<Sprite>();
    Emitter e(canvas, sparkleSettings(&a, &b));
    e.setPosition({100, 200});
    e.step(2);
    // A birth rate of 1 over a step of 2 gives two particles.
    ASSERT_EQ(e.particles().size(), 2u);
    EXPECT_EQ(canvas->numChildren(), 2);
    for (const auto& p : e.particles()) {
        // The step added gravity of 0.1 x 2 = 0.2 to vy; taking it off again gives the launch
        // speed, which must lie between innerSpeed and outerSpeed.
        double speed = std::hypot(p.vx, p.vy - 0.2);
        EXPECT_GE(speed, 5 - 1e-9);
        EXPECT_LE(speed, 15 + 1e-9);
        // Position after one step: start + 2 x velocity (gravity applied first).
        EXPECT_NEAR(p.x, 100 + 2 * p.vx, 1e-9);
        EXPECT_NEAR(p.y, 200 + 2 * p.vy, 1e-9);
        EXPECT_GE(p.lifetime, 15);
        EXPECT_LE(p.lifetime, 35);
        // The look points along the velocity plus the 90 degree offset. The remainder folds the
        // sum into -180 to 180, so 180 + 90 = 270 is expected as -90.
        EXPECT_NEAR(p.look->rotation(), std::remainder(std::atan2(p.vy, p.vx) * 180 / M_PI + 90, 360), 1e-6);
        EXPECT_NEAR(p.look->scaleX(), 2.0 / 15.0, 1e-9);  // age 2 of a 15-unit rise
        EXPECT_NEAR(p.look->alpha(), 0.2, 1e-9);
    }
}

TEST(ParticleEmitter, EveryParticleDiesByItsLifeAndItsLookGoes) {
    Random::seed(3);
    int a = 0, b = 0;
    auto canvas = make<Sprite>();
    Emitter e(canvas, sparkleSettings(&a, &b));
    for (int i = 0; i < 5; ++i) e.step(2);
    EXPECT_EQ(e.particles().size(), 10u);  // nobody dies before 15 units
    // Five steps of 2 made the ten particles; with births stopped, the loop below can run the list
    // empty.
    e.setBirthRate(0);
    int steps = 0;
    while (!e.particles().empty()) {
        for (const auto& p : e.particles()) ASSERT_GT(p.life, 0);
        e.step(2);
        // Eighteen steps of 2 cover 36 units, just over the longest life of 35.
        ASSERT_LE(++steps, 18) << "a life of at most 35 units ends within 18 steps of 2";
    }
    EXPECT_EQ(canvas->numChildren(), 0);
    EXPECT_EQ(a + b, 10);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);  // both looks are chosen
}

TEST(ParticleEmitter, LinearCurvesRiseHoldAndFall) {
    LinearCurve c{15, 30};
    EXPECT_DOUBLE_EQ(c.at(0, 35), 0);
    // The smaller of rise and fall counts: 7.5 / 15 gives 0.5, while 27.5 / 30 is still about
    // 0.92. In the last row the fall decides, with 15 / 30 = 0.5.
    EXPECT_DOUBLE_EQ(c.at(7.5, 27.5), 0.5);
    EXPECT_DOUBLE_EQ(c.at(20, 40), 1);
    EXPECT_DOUBLE_EQ(c.at(20, 15), 0.5);
}

TEST(ParticleEmitter, GivenDepthAndCanvasGoneAreSafe) {
    Random::seed(1);
    auto canvas = make<Sprite>();
    auto bottom = make<Shape>();
    canvas->addChild(bottom);
    ParticleSettings s;
    s.looks = {{[] { return make<Shape>(); }, 1}};
    s.randomDepth = false;
    s.depth = 0;
    s.minLife = s.maxLife = 100;
    Emitter e(canvas, s);
    e.step(1);
    // Depth 0 puts the new look underneath, which pushes bottom from index 0 to 1.
    EXPECT_EQ(canvas->getChildIndex(bottom), 1);
    canvas.reset();
    e.step(1);  // no canvas any more: particles still simulate, nothing crashes
    EXPECT_EQ(e.particles().size(), 2u);
}

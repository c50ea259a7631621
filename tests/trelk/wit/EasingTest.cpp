// The easing table: values at known points, the whole-step quantisation, runs of no length.

#include <gtest/gtest.h>

#include <cmath>

#include "trelk/wit/Easing.h"

using trelk::wit::Easing;

namespace {
// A way of 100 from 0 with the default step of a thousandth.
constexpr double RATIO = 0.1;
constexpr double FACTOR = 1000;
}  // namespace

TEST(Easing, CurvesGiveTheirValuesAtKnownPoints) {
    struct Case {
        const char* name;
        Easing::Curve curve;
        double dt, expected;
    };
    const Case cases[] = {
        {"normal", &Easing::normal, 333, 33.3},
        {"normal", &Easing::normal, 290, 29.0},  // 0.29 x 1000 is 290 steps, not 289
        {"normal", &Easing::normal, 1000, 100},
        {"easeIn", &Easing::easeIn, 500, 12.5},
        {"easeOut", &Easing::easeOut, 500, 87.5},
        {"easeInOut", &Easing::easeInOut, 500, 50},
        {"easeInOut", &Easing::easeInOut, 250, 6.2},   // 62.5 thousandths, whole part 62
        {"easeInOut", &Easing::easeInOut, 750, 93.7},  // 937.5 thousandths
        {"elasticOut", &Easing::elasticOut, 894, 123.6},
        {"elasticOut", &Easing::elasticOut, 1000, 100},
        {"strongElasticOut", &Easing::strongElasticOut, 855, 170.1},
        {"strongElasticOut", &Easing::strongElasticOut, 1000, 100},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.curve(0, c.dt, 1000, RATIO, FACTOR), c.expected, 1e-9) << c.name << " at " << c.dt;
        EXPECT_EQ(Easing::byName(c.name), c.curve) << c.name;
    }
}

TEST(Easing, StepsAreWholeFactorsOfTheRatio_TowardZero) {
    // A way of -100 from 100: 333 steps of -0.1.
    EXPECT_NEAR(Easing::normal(100, 333, 1000, -RATIO, FACTOR), 66.7, 1e-9);
    // Steps of a hundredth: 333 ms of 1000 is 33 steps of 1.
    EXPECT_NEAR(Easing::normal(0, 339, 1000, 1.0, 100), 33, 1e-9);
}

TEST(Easing, ARunOfNoLengthIsAtItsStartUntilTimeHasPassed) {
    for (auto curve : {&Easing::normal, &Easing::easeIn, &Easing::easeOut, &Easing::easeInOut}) {
        const double atStart = curve(5, 0, 0, RATIO, FACTOR);
        EXPECT_FALSE(std::isnan(atStart));
        EXPECT_DOUBLE_EQ(atStart, 5);
        EXPECT_DOUBLE_EQ(curve(5, 1, 0, RATIO, FACTOR), 105);
    }
}

TEST(Easing, ACurveRoundTripsThroughAFunctionValue) {
    auto v = Easing::value(&Easing::easeOut);
    EXPECT_EQ(Easing::fromValue(v), &Easing::easeOut);
    EXPECT_NEAR(v.call({0, 500, 1000, RATIO, FACTOR}).toNumber(), 87.5, 1e-9);
    EXPECT_EQ(Easing::fromValue(platform::Value(42)), nullptr);
    EXPECT_EQ(Easing::byName("wobble"), nullptr);
}

/*
 * Checks the arithmetic used in library files at three levels: the evaluator alone, the expander
 * that puts its results into text and JSON, and the colour reader. The table loops stream their
 * input into the assertion, so a failure names its case. Bad input must give an empty answer, and
 * for expressions a reason as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/library/Expression.h"
#include "platform/library/RecipeExpander.h"
#include "platform/library/DrawingParser.h"

using namespace platform;

TEST(Expression, EvaluatesArithmeticOverNamedNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    const Expression::Variables vars{{"n", 7}, {"hue", 30}};
    // A remainder does not go negative as in C++: -n%3 is -7%3 and gives 2, not -1. The ^ is a
    // power, sin takes degrees, and a comparison gives 1 or 0.
    for (const Case& c : {Case{"10+n*5", 45}, Case{"n%3", 1}, Case{"-n%3", 2}, Case{"(n+1)/4", 2},
                          Case{"2^3", 8}, Case{"floor(n/2)", 3}, Case{"max(1, n, 4)", 7}, Case{"n%2==1 ? 40 : 60", 40},
                          Case{"n > 3 && n < 5", 0}, Case{"!0 || 0", 1}, Case{"clamp(n*100, 0, 255)", 255},
                          Case{"lerp(0, 10, 0.25)", 2.5}, Case{"hue + -n", 23}, Case{"round(sin(90)*10)", 10}}) {
        auto v = Expression::evaluate(c.text, vars);
        ASSERT_TRUE(v) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

TEST(Expression, ReportsWhatIsWrongInsteadOfAValue) {
    // n is bound to 1, so "n +" fails for its lacking operand and not for an unknown name.
    for (const char* bad : {"n +", "1/0", "3 % 0", "unknown*2", "floor(1, 2)", "(1", "2 $ 3", "nope(1)", ""}) {
        std::string why;
        EXPECT_FALSE(Expression::evaluate(bad, {{"n", 1}}, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(Expression, RndRepeatsForTheSameInputAndSpreadsOverOthers) {
    EXPECT_EQ(Expression::hash01(5), Expression::hash01(5));
    // Starting at the opposite ends lets the first value replace both.
    double lo = 1, hi = 0;
    for (int n = 0; n < 200; ++n) {
        double v = Expression::hash01(n);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.1);
    EXPECT_GT(hi, 0.9);
}

TEST(Recipes, SubstitutePlaceholdersAndEqualsStringsBecomeNumbers) {
    std::vector<std::string> errors;
    Expression::Variables vars{{"n", 4}};
    EXPECT_EQ(RecipeExpander::substitute("item{n}_{n*2:03}.png", vars, "t", errors), "item4_008.png");
    // The string starting with = becomes a number, 4/8 = 0.5, while "a{n+1}" stays text; keys are
    // filled in too.
    auto v = RecipeExpander::expandValue(RecipeExpander::Json::parse(R"({"x": "=n/8", "k{n}": ["a{n+1}"]})"), vars, "t", errors);
    EXPECT_DOUBLE_EQ(v["x"].get<double>(), 0.5);
    EXPECT_EQ(v["k4"][0].get<std::string>(), "a5");
    EXPECT_TRUE(errors.empty());
}

TEST(Colors, ReadEveryWrittenForm) {
    using Json = DrawingParser::Json;
    struct Case {
        Json value;
        std::uint32_t rgb;
        double alpha;
    };
    // #f80 doubles each digit, and the last pair of eight digits is alpha: 0x80 is 128, so
    // 128/255.
    const Case cases[] = {{Json("#ff8800"), 0xFF8800, 1},         {Json("#f80"), 0xFF8800, 1},
                          {Json("0x123456"), 0x123456, 1},        {Json(0x00FF00), 0x00FF00, 1},
                          {Json("#ff000080"), 0xFF0000, 128 / 255.0}, {Json("hsl(0, 100%, 50%)"), 0xFF0000, 1},
                          {Json("hsla(120, 100, 25, 0.5)"), 0x008000, 0.5}, {Json::parse(R"({"hsl": [240, 100, 50]})"), 0x0000FF, 1},
                          {Json("white"), 0xFFFFFF, 1}};
    for (const Case& c : cases) {
        auto color = DrawingParser::parseColor(c.value);
        ASSERT_TRUE(color) << c.value.dump();
        EXPECT_EQ(color->rgb, c.rgb) << c.value.dump();
        EXPECT_NEAR(color->alpha, c.alpha, 1e-9) << c.value.dump();
    }
    for (const char* bad : {"#ff", "red-ish", "hsl(1,2)", "#gggggg"}) EXPECT_FALSE(DrawingParser::parseColor(Json(bad))) << bad;
}

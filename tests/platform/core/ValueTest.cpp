/*
 * Pins down the script-like value layer: number text in both directions, the kinds a Value can
 * hold, objects reached by property name, log capture and seeded random numbers. Most checks are
 * small tables or short round trips. The log and the random source are shared static state, so
 * those tests put the echo back or seed again before they compare.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Value.h"

using namespace platform;

TEST(NumberText, FormatsShortestFormThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5625, "0.5625"}, {135, "135"}, {-2, "-2"}, {0, "0"}, {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"},
        {1e21, "1e+21"},    {123456789012.0, "123456789012"}, {NAN, "NaN"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"},
    };
    // Each text must also read back to the same double, which is why 1/3 needs all sixteen digits.
    // NaN is left out of that check because it never equals itself.
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
        if (!std::isnan(c.value)) {
            EXPECT_EQ(parseNumber(formatNumber(c.value)), c.value) << c.text;
        }
    }
}

// Blank text counts as 0, but a number followed by anything except whitespace is NaN as a whole:
// "12abc" does not give 12.
TEST(NumberText, ParsesWithWhitespaceEmptyAsZeroAndJunkAsNaN) {
    struct Case {
        const char* text;
        double value;  // NaN expected when isnan
    };
    const Case cases[] = {
        {"  42 ", 42}, {"\t-3.5\n", -3.5}, {"", 0}, {"   ", 0}, {"1e3", 1000}, {".5", 0.5}, {"0x1F", 31},
        {"+7", 7},     {"12abc", NAN},     {"abc", NAN}, {"1 2", NAN}, {"--1", NAN}, {"1-2", NAN}, {"Infinity", INFINITY},
    };
    for (const auto& c : cases) {
        double got = parseNumber(c.text);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got)) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(got, c.value) << '"' << c.text << '"';
        }
    }
}

// Cutting differs from rounding down for negatives: -2.9 gives -2, not -3. NaN has no whole part
// and gives 0.
TEST(NumberText, WholePartCutsTowardZero) {
    EXPECT_EQ(truncateToInt(2.9), 2);
    EXPECT_EQ(truncateToInt(-2.9), -2);
    EXPECT_EQ(truncateToInt(NAN), 0);
    EXPECT_EQ(Value("7.8").toInt(), 7);
    EXPECT_EQ(Value("-7.8").toInt(), -7);
}

// The kinds compare as different even where their numbers agree: null, 0 and empty text all
// convert to 0, while an absent value converts to NaN.
TEST(ValueKinds, AbsentNullZeroAndEmptyStayDistinct) {
    Value absent, null(nullptr), zero(0), empty("");
    EXPECT_TRUE(absent.isUndefined());
    EXPECT_TRUE(null.isNull());
    EXPECT_NE(absent, null);
    EXPECT_NE(null, zero);
    EXPECT_NE(zero, empty);
    EXPECT_TRUE(std::isnan(absent.toNumber()));
    EXPECT_EQ(null.toNumber(), 0);
    EXPECT_EQ(empty.toNumber(), 0);
    EXPECT_FALSE(empty.toBool());
    EXPECT_EQ(Value(1), Value(1.0));
}

TEST(ValueKinds, ListsAndRecordsAreSharedUntilDeepCopied) {
    Value rec = Value::record({{"a", 1}, {"b", Value::list({1, "two", 3.5})}});
    Value alias = rec;
    alias.set("a", 5);
    EXPECT_EQ(rec.get("a"), Value(5));
    Value copy = rec.deepCopy();
    // The nested list must be copied too: after this push the copy holds 4 items and the original
    // still 3. A shallow copy would show 4 in both.
    copy.get("b").asList().push_back(4);
    EXPECT_EQ(rec.get("b").size(), 3u);
    EXPECT_EQ(copy.get("b").size(), 4u);
    EXPECT_EQ(rec.get("b").toString(), "1,two,3.5");
    EXPECT_TRUE(rec.get("missing").isUndefined());
    EXPECT_TRUE(Value(3).get("x").isUndefined());  // not a record: no crash
}

TEST(ValueKinds, FunctionIsCalledWithExactlyItsArguments) {
    // Starts at a count that no call here passes, so a function that never ran would be noticed.
    std::size_t seen = 99;
    Value fn = Value(Function([&](const List& args) {
        seen = args.size();
        return args.empty() ? Value() : args.back();
    }));
    EXPECT_EQ(fn.call({1, "x"}), Value("x"));
    EXPECT_EQ(seen, 2u);
    fn.call();
    EXPECT_EQ(seen, 0u);
    EXPECT_TRUE(Value(1).call({}).isUndefined());
}

namespace {
// A minimal object with one numeric property and one method, registered by name in the
// constructor. The lambdas capture this, so they read and write the live fields.
class Gadget : public Object {
public:
    Gadget() {
        defineNumber("level", [this] { return level; }, [this](double v) { level = v; });
        defineMethod("onSliderClick", [this](const List& args) {
            clicks += static_cast<int>(args.size());
            return Value(clicks);
        });
    }
    double level = 2;
    int clicks = 0;
};
}  // namespace

TEST(ObjectProperties, NumericByNameExtrasAndNamedMembers) {
    auto g = make<Gadget>();
    EXPECT_EQ(g->getNumber("level"), 2.0);
    g->setNumber("level", 7.5);
    EXPECT_EQ(g->level, 7.5);
    g->setProperty("colour", "pink");  // accepts further named keys
    EXPECT_EQ(g->extras().at("colour"), Value("pink"));
    // "pink" is stored as an extra but is no number, so the numeric read answers with no value and
    // not with 0.
    EXPECT_FALSE(g->getNumber("colour").has_value());
    EXPECT_TRUE(g->hasMethod("onSliderClick"));
    EXPECT_FALSE(g->hasMethod("onMissing"));
    EXPECT_EQ(g->callMethod("onSliderClick", {1, 2}), Value(2));
    EXPECT_TRUE(g->callMethod("onMissing").isUndefined());
    Value asValue(g);
    EXPECT_EQ(asValue.get("level"), Value(7.5));
}

TEST(LogSink, CapturesExactLines) {
    LogCapture capture;
    // Echo is switched off only around the trace; the capture still receives the line.
    Log::setEcho(false);
    trace("[GIFT SYSTEM]: ready");
    Log::setEcho(true);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "[GIFT SYSTEM]: ready");
    EXPECT_NE(Log::callStack().find("at "), std::string::npos);
}

TEST(RandomSource, SeedRepeatsTheSequence) {
    Random::seed(5);
    double a = Random::next(), b = Random::next();
    Random::seed(5);
    EXPECT_EQ(Random::next(), a);
    EXPECT_EQ(Random::next(), b);
    for (int i = 0; i < 1000; ++i) {
        double r = Random::next();
        // The range is half open: 0 may come up, 1 may not, so scaling by a size and cutting gives
        // a valid index.
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

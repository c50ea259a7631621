/*
 * Checks the registry of named reset functions: add stores one per name, and resetAll runs them in
 * name order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/StaticReset.h"

using platform::StaticReset;

namespace {
int counter = 5;
std::vector<std::string> order;
}  // namespace

TEST(StaticReset, RunsEveryRegisteredResetInNameOrder_AndALaterAddReplacesAnEarlierOne) {
    StaticReset::add("test::b", [] { order.push_back("b"); });
    StaticReset::add("test::a", [] { order.push_back("a"); });
    StaticReset::add("test::counter", [] { counter = 100; });
    StaticReset::add("test::counter", [] { counter = 0; });
    // Cleared just before the run, so only pushes made by resetAll count. The counter then ends at
    // 0, not 100, because the second add won.
    order.clear();
    counter = 5;
    StaticReset::resetAll();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(counter, 0);
    const auto names = StaticReset::names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test::counter"), 1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

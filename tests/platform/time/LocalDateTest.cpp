#include <gtest/gtest.h>

#include <cmath>

#include "platform/time/LocalDate.h"

using namespace platform;

namespace {
// Every case runs in a known zone; the machine's zone is restored afterwards.
class LocalDateTest : public ::testing::Test {
protected:
    void SetUp() override { LocalDate::setTimeZone("Europe/Bucharest"); }
    void TearDown() override { LocalDate::setTimeZone(""); }
};

void expectFields(const LocalDate& d, double y, double mo, double day, double h, double mi, double s) {
    EXPECT_EQ(d.fullYear(), y);
    EXPECT_EQ(d.month(), mo);
    EXPECT_EQ(d.date(), day);
    EXPECT_EQ(d.hours(), h);
    EXPECT_EQ(d.minutes(), mi);
    EXPECT_EQ(d.seconds(), s);
}
}  // namespace

TEST_F(LocalDateTest, OverflowingFieldsCarryAcrossMonthAndYearEnds) {
    struct Case {
        double y, mo, d, h, mi, s;
        double ey, emo, ed, eh, emi, es;
    };
    const Case cases[] = {
        {2026, 11, 32, 0, 0, 0, 2027, 0, 1, 0, 0, 0},     // Dec 32 is Jan 1
        {2026, 12, 1, 0, 0, 0, 2027, 0, 1, 0, 0, 0},      // month 12 is next January
        {2026, 1, 29, 0, 0, 0, 2026, 2, 1, 0, 0, 0},      // Feb 29 of a common year
        {2024, 1, 29, 0, 0, 0, 2024, 1, 29, 0, 0, 0},     // leap day stays
        {2026, 0, 31, 23, 59, 60, 2026, 1, 1, 0, 0, 0},   // a second past midnight carries into February
        {2026, 0, 1, 0, 0, -1, 2025, 11, 31, 23, 59, 59}, // negative seconds borrow
        {2026, -1, 15, 0, 0, 0, 2025, 11, 15, 0, 0, 0},   // negative months borrow a year
        {1965, 5, 10, 8, 30, 0, 1965, 5, 10, 8, 30, 0},   // before 1970
    };
    for (const auto& c : cases) {
        LocalDate d(c.y, c.mo, c.d, c.h, c.mi, c.s);
        SCOPED_TRACE(d.toString());
        expectFields(d, c.ey, c.emo, c.ed, c.eh, c.emi, c.es);
    }
}

TEST_F(LocalDateTest, EpochValuesReadBackInLocalTime) {
    LocalDate epoch(0.0);
    expectFields(epoch, 1970, 0, 1, 2, 0, 0);  // Bucharest is UTC+2 in winter
    LocalDate summer(1782378000000.0);         // 2026-06-25 09:00:00 UTC
    EXPECT_EQ(summer.hours(), 12);             // UTC+3 in summer
    EXPECT_EQ(LocalDate(summer.fullYear(), summer.month(), summer.date(), summer.hours()).time(), summer.time());
    LocalDate before(-86400000.0);
    expectFields(before, 1969, 11, 31, 2, 0, 0);
}

TEST_F(LocalDateTest, PlusOneDayKeepsWallTimeAcrossDaylightSaving) {
    // Clocks go forward on 29 March 2026 at 03:00 local time.
    LocalDate before(2026, 2, 28, 10, 0, 0);
    LocalDate after = before.plusDays(1);
    EXPECT_EQ(after.date(), 29);
    EXPECT_EQ(after.hours(), 10);
    EXPECT_EQ(after - before, 23 * 3600 * 1000.0);
    // And back on 25 October 2026.
    LocalDate autumn(2026, 9, 24, 10, 0, 0);
    EXPECT_EQ(autumn.plusDays(1) - autumn, 25 * 3600 * 1000.0);
    // Month and year ends.
    LocalDate newYearsEve(2026, 11, 31, 18, 0, 0);
    expectFields(newYearsEve.plusDays(1), 2027, 0, 1, 18, 0, 0);
}

TEST_F(LocalDateTest, InvalidDateMakesEveryComparisonFalse) {
    LocalDate bad(NAN);
    LocalDate fromFields(2026, NAN, 1);
    LocalDate good(2026, 0, 1);
    for (const LocalDate* d : {&bad, &fromFields}) {
        EXPECT_FALSE(d->valid());
        EXPECT_FALSE(*d < good);
        EXPECT_FALSE(*d > good);
        EXPECT_FALSE(*d == good);
        EXPECT_FALSE(*d != good);
        EXPECT_FALSE(*d <= *d);
        EXPECT_TRUE(std::isnan(d->fullYear()));
        EXPECT_TRUE(std::isnan(*d - good));
        EXPECT_EQ(d->toString(), "Invalid Date");
    }
    EXPECT_TRUE(good < LocalDate(2026, 0, 2));
    EXPECT_EQ(LocalDate(2026, 0, 2) - good, 86400000.0);
}

/*
 * Checks a date of six whole-number fields: reading it from strings, arrays and records, comparing
 * it, adding to it and subtracting it. Addition and difference depend on the local time zone,
 * which is process-wide, so the fixture pins UTC for the field and arithmetic tests, while the
 * calendar tests set a zone of their own and put the setting back at the end. The two sides of
 * daylight saving differ on purpose: adding a day of seconds keeps the clock time, but a
 * difference counts the time that really passed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/time/LocalDate.h"
#include "trelk/force/DateObject.h"

using namespace trelk::force;
using platform::Value;

namespace {

class DateObjectTest : public ::testing::Test {
protected:
    // With the zone fixed, the expected values do not depend on the machine the tests run on.
    void SetUp() override { platform::LocalDate::setTimeZone("UTC"); }
    void TearDown() override { platform::LocalDate::setTimeZone(""); }

    static DateObject at(double h, double mi, double s, double d, double mo, double y) {
        return DateObject(h, mi, s, d, mo, y);
    }
};

TEST_F(DateObjectTest, GetDateFromString_ReadsHourMinutesSecondsDayMonthYear) {
    DateObject date;
    date.getDateFromString("13/05/09/21/12/2000");
    EXPECT_TRUE(date.isEqual(at(13, 5, 9, 21, 12, 2000)));
    EXPECT_EQ(date.toString(), "[Date day=21 hour=13 month=12 minutes=5 seconds=9 year=2000]");

    DateObject partial;
    // The given separator replaces the slash. "x" is not a number and reads as 0, and the three
    // fields with no text at all are 0 as well.
    partial.getDateFromString("7:30:x", ":");
    EXPECT_EQ(partial.toArray(), (platform::List{7, 30, 0, 0, 0, 0}));
}

TEST_F(DateObjectTest, Fields_DropFractionsAndReadNonNumbersAsZero) {
    DateObject date;
    date.setProperty("day", Value(12.9));
    date.setProperty("month", Value("abc"));
    date.setProperty("year", Value("2001"));
    EXPECT_EQ(date.day, 12u);
    EXPECT_EQ(date.month, 0u);
    EXPECT_EQ(date.year, 2001u);
    // A short array also clears what it does not cover: day 12 and year 2001 from above become 0,
    // and only hour 1 and minutes 2 remain.
    date.fromArray({Value(1.5), Value(2)});
    EXPECT_EQ(date.toArray(), (platform::List{1, 2, 0, 0, 0, 0}));
}

TEST_F(DateObjectTest, IsNewerThan_DecidesOnTheFirstDifferingFieldFromTheYear) {
    // Each field below the month is larger here than in earlyJune, so a comparison that started
    // from the small fields would answer wrongly. Month 5 against 6 settles it before the day is
    // looked at.
    const DateObject lateMay = at(23, 59, 59, 31, 5, 2000);
    const DateObject earlyJune = at(0, 0, 0, 1, 6, 2000);
    EXPECT_FALSE(lateMay.isNewerThan(earlyJune));
    EXPECT_TRUE(earlyJune.isNewerThan(lateMay));
    EXPECT_TRUE(lateMay.isOlderThan(earlyJune));
    EXPECT_FALSE(earlyJune.isOlderThan(lateMay));
    EXPECT_FALSE(lateMay.isNewerThan(lateMay));
    EXPECT_FALSE(lateMay.isOlderThan(lateMay));
}

TEST_F(DateObjectTest, GetDifference_SplitsIntoSecondsMinutesHoursDaysWithTheSignOfTheWhole) {
    struct Case {
        DateObject a, b;
        std::array<std::int64_t, 4> expected;
    };
    // Parts are in the order seconds, minutes, hours, days. From 28 February 23:59:50 to 2 March
    // 00:00:10 in 2001 is one day and 20 seconds, giving {20, 0, 0, 1}, and swapping the dates
    // negates both parts. From 2000 to 2100 there are 100 * 365 days plus 25 leap days, which
    // makes 36525.
    const Case cases[] = {
        {at(0, 0, 10, 2, 3, 2001), at(23, 59, 50, 28, 2, 2001), {20, 0, 0, 1}},
        {at(23, 59, 50, 28, 2, 2001), at(0, 0, 10, 2, 3, 2001), {-20, 0, 0, -1}},
        {at(12, 30, 0, 1, 1, 2000), at(12, 30, 0, 1, 1, 2000), {0, 0, 0, 0}},
        // Far beyond 24 days apart: whole 64-bit arithmetic.
        {at(0, 0, 0, 1, 1, 2001), at(0, 0, 0, 1, 1, 2000), {0, 0, 0, 366}},
        {at(1, 2, 3, 1, 1, 2100), at(0, 0, 0, 1, 1, 2000), {3, 2, 1, 36525}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a.getDifference(c.b), c.expected) << c.a.toString();
}

TEST_F(DateObjectTest, Addition_CarriesAcrossMonthAndYearEnds) {
    struct Case {
        DateObject start;
        std::uint32_t seconds, days;
        DateObject expected;
    };
    // 2000 is a leap year and 2001 is not, so one day after 28 February is the 29th in the first
    // and 1 March in the second.
    const Case cases[] = {
        {at(12, 0, 0, 31, 5, 2000), 86400, 0, at(12, 0, 0, 1, 6, 2000)},
        {at(23, 59, 59, 31, 12, 2000), 1, 0, at(0, 0, 0, 1, 1, 2001)},
        {at(10, 0, 0, 28, 2, 2000), 0, 1, at(10, 0, 0, 29, 2, 2000)},
        {at(10, 0, 0, 28, 2, 2001), 0, 1, at(10, 0, 0, 1, 3, 2001)},
        {at(8, 0, 0, 30, 12, 1999), 0, 3, at(8, 0, 0, 2, 1, 2000)},
    };
    for (const auto& c : cases) {
        DateObject d = c.start;
        // A zero skips the call, so each row exercises either addSeconds or addDay alone.
        if (c.seconds) d.addSeconds(c.seconds);
        if (c.days) d.addDay(c.days);
        EXPECT_TRUE(d.isEqual(c.expected)) << d.toString();
    }
}

TEST_F(DateObjectTest, DateRoundTrip_UsesOneBasedMonths) {
    DateObject d = at(9, 8, 7, 6, 1, 2020);
    const platform::LocalDate local = d.toDate();
    // LocalDate counts months from 0, so January, month 1 in the DateObject, becomes 0 here and
    // must come back as 1.
    EXPECT_EQ(local.month(), 0);
    EXPECT_EQ(local.date(), 6);
    DateObject back;
    back.fromDate(local);
    EXPECT_TRUE(back.isEqual(d));
}

TEST_F(DateObjectTest, FromObject_CopiesTheRecordOrTakesTheBaseDateWithOneLogLine) {
    platform::LogCapture log;
    DateObject d;
    // Minutes and seconds are missing from the record and become 0; hour 1.9 loses its fraction.
    d.fromObject(Value::record({{"day", 4}, {"month", 5}, {"year", 2000}, {"hour", Value(1.9)}}));
    EXPECT_TRUE(d.isEqual(at(1, 0, 0, 4, 5, 2000)));
    EXPECT_EQ(log.count(DateObject::NO_DATE_FOUND), 0);

    // An undefined value overwrites the date read above with 1 February 1900 and does not leave
    // the old fields standing.
    d.fromObject(Value());
    EXPECT_TRUE(d.isEqual(at(0, 0, 0, 1, 2, 1900)));
    EXPECT_EQ(log.count(DateObject::NO_DATE_FOUND), 1);

    auto other = platform::make<DateObject>(3, 4, 5, 6, 7, 2008);
    // A Value that holds a DateObject is accepted as well as a plain record.
    d.fromObject(Value(other));
    EXPECT_TRUE(d.isEqual(*other));
    EXPECT_EQ(d.toRecord().get("minutes"), Value(4));
}

}  // namespace

namespace {

// Adding a day of seconds keeps the clock time, in zones with daylight saving too.
TEST(DateObjectCalendar, AddingSecondsCarriesOnTheLocalCalendarInEveryZone) {
    struct Case {
        const char* zone;
        DateObject start;
        std::uint32_t seconds;
        DateObject expected;
    };
    // The row starting at 1:59:59 in Berlin lands in the hour that is skipped: 2:59:59 does not
    // exist on that day, so the clock reads 3:59:59. The New York row of two days crosses the
    // change on 3 November and still ends at 23:00. The Bucharest and UTC rows cross no change and
    // cover the year end and the leap day.
    const Case cases[] = {
        // Spring forward: the day has 23 hours, the clock time stays.
        {"Europe/Berlin", DateObject(12, 0, 0, 30, 3, 2024), 86400, DateObject(12, 0, 0, 31, 3, 2024)},
        // Fall back: 25 hours.
        {"Europe/Berlin", DateObject(12, 0, 0, 26, 10, 2024), 86400, DateObject(12, 0, 0, 27, 10, 2024)},
        {"Europe/Berlin", DateObject(1, 59, 59, 31, 3, 2024), 3600, DateObject(3, 59, 59, 31, 3, 2024)},
        {"America/New_York", DateObject(8, 30, 0, 9, 3, 2024), 86400, DateObject(8, 30, 0, 10, 3, 2024)},
        {"America/New_York", DateObject(23, 0, 0, 2, 11, 2024), 2 * 86400, DateObject(23, 0, 0, 4, 11, 2024)},
        {"Australia/Sydney", DateObject(18, 0, 0, 6, 4, 2024), 86400, DateObject(18, 0, 0, 7, 4, 2024)},
        {"Europe/Bucharest", DateObject(23, 59, 59, 31, 12, 2023), 1, DateObject(0, 0, 0, 1, 1, 2024)},
        {"UTC", DateObject(12, 0, 0, 28, 2, 2024), 86400, DateObject(12, 0, 0, 29, 2, 2024)},
    };
    for (const auto& c : cases) {
        // The zone has to be set before the addition, because the sum is worked out on the
        // calendar of the current zone.
        platform::LocalDate::setTimeZone(c.zone);
        DateObject d = c.start;
        d.addSeconds(c.seconds);
        EXPECT_TRUE(d.isEqual(c.expected)) << c.zone << ": " << c.start.toString() << " + " << c.seconds << " = "
                                           << d.toString();
    }
    platform::LocalDate::setTimeZone("");
}

// Differences are real elapsed time: a calendar day across a change is 23 or 25 hours.
TEST(DateObjectCalendar, DifferencesAcrossADaylightSavingChangeAreElapsedTime) {
    platform::LocalDate::setTimeZone("Europe/Berlin");
    using Parts = std::array<std::int64_t, 4>;
    // Noon to noon over the spring change is 23 hours, which is less than a whole day, so the day
    // part is 0.
    EXPECT_EQ(DateObject(12, 0, 0, 31, 3, 2024).getDifference(DateObject(12, 0, 0, 30, 3, 2024)), (Parts{0, 0, 23, 0}));
    // A day part is 24 hours of elapsed time, so these 25 hours split into one day and one hour.
    EXPECT_EQ(DateObject(12, 0, 0, 27, 10, 2024).getDifference(DateObject(12, 0, 0, 26, 10, 2024)),
              (Parts{0, 0, 1, 1}));
    platform::LocalDate::setTimeZone("");
}

}  // namespace

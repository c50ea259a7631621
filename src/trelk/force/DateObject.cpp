/*
 * Holds a date and time as six unsigned fields and converts them to and from strings, lists,
 * records and the platform's local calendar. Setters and parsers funnel each value through
 * toField(), which drops fractions and wraps to 32 bits but does not check calendar ranges.
 * Differences and additions go through toDate(), and additions come back through fromDate(), which
 * rewrites all six fields. Comparisons use the raw fields as they stand.
 */
#include "trelk/force/DateObject.h"

#include <cmath>

#include "platform/core/Log.h"

namespace trelk::force {

using platform::LocalDate;
using platform::Value;

namespace {
// Same order as the pointer array in setProperty(), which pairs the two by index; change both
// together.
constexpr std::string_view FIELD_NAMES[] = {"day", "hour", "month", "minutes", "seconds", "year"};
}

std::uint32_t DateObject::toField(double value) {
    // NaN and infinity have no remainder to wrap and could not be cast to an integer, so they
    // become 0.
    if (!std::isfinite(value)) return 0;
    // Wraps modulo 2^32 as an unsigned 32-bit store does.
    const double whole = std::trunc(value);
    // fmod keeps the sign of its input, so negatives are lifted by 2^32 afterwards: -1.5 truncates
    // to -1 and ends as 4294967295, while 4294967297 ends as 1.
    const double wrapped = std::fmod(whole, 4294967296.0);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
}

std::uint32_t DateObject::toField(const Value& value) {
    // Null, undefined, lists and objects stop here as 0, without an attempt to convert them.
    if (!value.isNumber() && !value.isString() && !value.isBool()) return 0;
    return toField(value.toNumber());
}

void DateObject::setDate(double h, double mi, double s, double d, double mo, double y) {
    hour = toField(h);
    minutes = toField(mi);
    seconds = toField(s);
    day = toField(d);
    month = toField(mo);
    year = toField(y);
}

void DateObject::getDateFromString(std::string_view text, std::string_view delimiter) {
    std::vector<std::string_view> pieces;
    // An empty delimiter would match at every position and never advance the search below, so the
    // text is cut into single characters: "123" gives hour 1, minutes 2, seconds 3.
    if (delimiter.empty()) {
        for (std::size_t i = 0; i < text.size(); ++i) pieces.push_back(text.substr(i, 1));
    } else {
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = text.find(delimiter, from);
            if (at == std::string_view::npos) {
                pieces.push_back(text.substr(from));
                break;
            }
            pieces.push_back(text.substr(from, at - from));
            from = at + delimiter.size();
        }
    }
    // Missing pieces give 0 and pieces past the sixth are ignored. "12/30/0/5/6/2024" sets
    // 12:30:00 on day 5 of month 6, 2024.
    auto piece = [&](std::size_t i) { return i < pieces.size() ? toField(platform::parseNumber(pieces[i])) : 0u; };
    hour = piece(0);
    minutes = piece(1);
    seconds = piece(2);
    day = piece(3);
    month = piece(4);
    year = piece(5);
}

void DateObject::fromDate(const LocalDate& date) {
    // LocalDate counts months from 0 and this class from 1, hence the +1 here and the -1 in
    // toDate().
    setDate(date.hours(), date.minutes(), date.seconds(), date.date(), date.month() + 1, date.fullYear());
}

LocalDate DateObject::toDate() const {
    // Widened to double before subtracting, so a month of 0 becomes -1 instead of wrapping to
    // 4294967295.
    return LocalDate(year, static_cast<double>(month) - 1, day, hour, minutes, seconds);
}

bool DateObject::isEqual(const DateObject& o) const {
    return day == o.day && hour == o.hour && month == o.month && minutes == o.minutes && seconds == o.seconds &&
           year == o.year;
}

bool DateObject::isNewerThan(const DateObject& o) const {
    // Ordered from the largest unit to the smallest, so the first difference decides: 1 January
    // 2024 beats 31 December 2023 on the year alone.
    const std::uint32_t mine[] = {year, month, day, hour, minutes, seconds};
    const std::uint32_t theirs[] = {o.year, o.month, o.day, o.hour, o.minutes, o.seconds};
    for (int i = 0; i < 6; ++i)
        if (mine[i] != theirs[i]) return mine[i] > theirs[i];
    return false;
}

bool DateObject::isOlderThan(const DateObject& o) const { return !isNewerThan(o) && !isEqual(o); }

std::string DateObject::toString() const {
    return "[Date day=" + std::to_string(day) + " hour=" + std::to_string(hour) + " month=" + std::to_string(month) +
           " minutes=" + std::to_string(minutes) + " seconds=" + std::to_string(seconds) +
           " year=" + std::to_string(year) + "]";
}

platform::List DateObject::toArray() const {
    return {Value(hour), Value(minutes), Value(seconds), Value(day), Value(month), Value(year)};
}

void DateObject::fromArray(const platform::List& list) {
    auto at = [&](std::size_t i) { return i < list.size() ? list[i] : Value(); };
    hour = toField(at(0));
    minutes = toField(at(1));
    seconds = toField(at(2));
    day = toField(at(3));
    month = toField(at(4));
    year = toField(at(5));
}

void DateObject::fromObject(const Value& record) {
    if (record.isNullish()) {
        platform::Log::write(NO_DATE_FOUND);
        // The base date is midnight on 1 February 1900.
        setDate(0, 0, 0, 1, 2, 1900);
        return;
    }
    auto field = [&](std::string_view name) -> Value {
        if (record.isRecord()) return record.get(name);
        if (auto object = record.asObject()) return object->getProperty(name).value_or(Value());
        return Value();
    };
    day = toField(field("day"));
    hour = toField(field("hour"));
    month = toField(field("month"));
    minutes = toField(field("minutes"));
    seconds = toField(field("seconds"));
    year = toField(field("year"));
}

Value DateObject::toRecord() const {
    return Value::record({{"day", Value(day)},
                          {"hour", Value(hour)},
                          {"month", Value(month)},
                          {"minutes", Value(minutes)},
                          {"seconds", Value(seconds)},
                          {"year", Value(year)}});
}

std::array<std::int64_t, 4> DateObject::getDifference(const DateObject& other) const {
    // 64-bit throughout, so dates any distance apart answer right.
    const double ms = toDate().time() - other.toDate().time();
    // Each step takes the remainder and passes the quotient on: 90061 seconds gives 1 second, 1
    // minute, 1 hour and 1 day. Division truncates toward zero, so -61 seconds gives [-1, -1, 0,
    // 0].
    std::int64_t s = platform::truncateToInt(ms) / 1000;
    const std::int64_t secs = s % 60;
    s /= 60;
    const std::int64_t mins = s % 60;
    s /= 60;
    const std::int64_t hours = s % 24;
    const std::int64_t days = s / 24;
    return {secs, mins, hours, days};
}

void DateObject::addSeconds(std::uint32_t n) {
    // Carried on the local calendar, like addDay: 86400 seconds is the same clock time one
    // calendar day later, also across a daylight-saving change.
    fromDate(LocalDate(year, static_cast<double>(month) - 1, day, hour, minutes, static_cast<double>(seconds) + n));
}

void DateObject::addDay(std::uint32_t n) {
    // The sum is made in double, so it cannot wrap at 32 bits, and a day past the month's end is
    // left to LocalDate to carry: 31 January plus 1 is passed as day 32 and read back as 1
    // February.
    fromDate(LocalDate(year, static_cast<double>(month) - 1, static_cast<double>(day) + n, hour, minutes, seconds));
}

std::optional<Value> DateObject::getProperty(std::string_view name) const {
    if (name == "day") return Value(day);
    if (name == "hour") return Value(hour);
    if (name == "month") return Value(month);
    if (name == "minutes") return Value(minutes);
    if (name == "seconds") return Value(seconds);
    if (name == "year") return Value(year);
    return Object::getProperty(name);
}

bool DateObject::setProperty(std::string_view name, const Value& value) {
    std::uint32_t* fields[] = {&day, &hour, &month, &minutes, &seconds, &year};
    for (int i = 0; i < 6; ++i) {
        if (name == FIELD_NAMES[i]) {
            *fields[i] = toField(value);
            return true;
        }
    }
    return Object::setProperty(name, value);
}

}  // namespace trelk::force

/*
 * Checks and converts the server's date text and runs the countdown towards the target date.
 * isServerDate() is meant to pass before dateFromResult(), which converts without checking. While
 * a timer is enlisted with the Timekeeper, onPeriod() advances current_date, so that field is a
 * running clock and not just the date last received.
 */
#include "vorra_store/TimeManager.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/core/Value.h"
#include "trelk/force/Timekeeper.h"
#include "trelk/force/TimerObject.h"

namespace vorra_store {

using trelk::force::DateObject;

namespace {

std::string twoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool leapYear(std::uint32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; isCalendarDate() checks that first.
std::uint32_t daysIn(std::uint32_t month, std::uint32_t year) {
    static constexpr std::uint32_t DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : DAYS[month - 1];
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

TimeManager::~TimeManager() { endTrackTime(); }

DateObject TimeManager::dateFromResult(std::string_view text) const {
    DateObject date;
    date.getDateFromString(trimmed(text));
    return date;
}

bool TimeManager::isServerDate(std::string_view text) {
    text = trimmed(text);
    std::vector<std::uint32_t> fields;
    while (true) {
        const auto slash = text.find('/');
        const std::string_view piece = text.substr(0, slash);
        // Four digits at most keep the value within 9999, far from overflow; an empty piece, as
        // after a trailing slash, is refused.
        if (piece.empty() || piece.size() > 4) return false;
        std::uint32_t value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        fields.push_back(value);
        if (slash == std::string_view::npos) break;
        text.remove_prefix(slash + 1);
    }
    if (fields.size() != 6) return false;
    const DateObject date(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    return date.year >= FIRST_YEAR && date.year <= LAST_YEAR && isCalendarDate(date);
}

bool TimeManager::isCalendarDate(const DateObject& d) {
    if (d.hour > 23 || d.minutes > 59 || d.seconds > 59) return false;
    if (d.year < 1 || d.month < 1 || d.month > 12) return false;
    return d.day >= 1 && d.day <= daysIn(d.month, d.year);
}

void TimeManager::setDate(const DateObject& date) { current_date = date; }

bool TimeManager::hasTime() const { return target_date.isNewerThan(current_date); }

void TimeManager::startTrackTime(std::function<void()> tick, std::function<void()> end) {
    endTrackTime();
    tick_ = std::move(tick);
    end_ = std::move(end);
    auto life = lifeToken();
    platform::Function period = [this, life](const platform::List&) -> platform::Value {
        if (!life.expired()) onPeriod();
        return {};
    };
    timetrack = platform::make<trelk::force::TimerObject>(PERIOD_MS, 0u,
                                                          platform::Value::record({{"onIntervalDone", period}}));
    trelk::force::Timekeeper::enlist(timetrack);
    if (tick_) tick_();
}

void TimeManager::onPeriod() {
    current_date.addSeconds(1);
    // The comparison is strict, so 00:00:00 is still shown for one period: with a target of
    // 10:00:05 the end comes at 10:00:06.
    if (current_date.isNewerThan(target_date)) {
        // Copied because endTrackTime() clears end_. The old countdown is stopped before end runs,
        // so end may start a new one.
        auto end = end_;
        endTrackTime();
        if (end) end();
        return;
    }
    // Run from a copy, since the callback may end the countdown and clear tick_.
    if (auto tick = tick_) tick();
}

void TimeManager::endTrackTime() {
    if (!timetrack) return;
    auto timer = std::move(timetrack);
    timetrack = nullptr;
    timer->destroy();
    tick_ = nullptr;
    end_ = nullptr;
}

// Days are folded into the hours: 1 day, 2 hours, 3 minutes and 4 seconds give 26:03:04.
std::string TimeManager::timeToWait_hms() const {
    const auto [seconds, minutes, hours, days] = target_date.getDifference(current_date);
    return twoDigits(hours + days * 24) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

}  // namespace vorra_store

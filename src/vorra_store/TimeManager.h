#pragma once
// The pick-a-prize flow's clock: the server's date (advanced by the countdown) and the moment
// from which the next pick is allowed, and the one-second countdown between them on the
// framework's frame clock.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "trelk/force/DateObject.h"

namespace trelk::force {
class TimerObject;
}

namespace vorra_store {

class TimeManager : public platform::Object {
public:
    static constexpr double PERIOD_MS = 1000;
    // A server date outside these years is taken for a broken reply.
    static constexpr std::uint32_t FIRST_YEAR = 2000;
    static constexpr std::uint32_t LAST_YEAR = 2199;

    TimeManager() = default;
    ~TimeManager() override;

    [[nodiscard]] std::string className() const override { return "TimeManager"; }

    // The reply "hour/minute/second/day/month/year" as a date record.
    [[nodiscard]] trelk::force::DateObject dateFromResult(std::string_view text) const;
    // Whether the reply is six whole numbers (digits only) that make a real date and time of a
    // plausible year; anything else is not a server date.
    [[nodiscard]] static bool isServerDate(std::string_view text);
    // Whether the six fields name a real date and time (a month 1-12, a day of that month ...).
    [[nodiscard]] static bool isCalendarDate(const trelk::force::DateObject& date);
    void setDate(const trelk::force::DateObject& date);
    // The next pick is not allowed yet: target_date is later than current_date.
    [[nodiscard]] bool hasTime() const;
    // Calls tick at once, then every second: current_date moves one second on, and once it is
    // later than target_date the countdown stops and end runs instead of tick.
    void startTrackTime(std::function<void()> tick, std::function<void()> end);
    // Stops and forgets the countdown; a second call does nothing.
    void endTrackTime();
    // target_date - current_date as "HH:MM:SS"; the hours may pass 24.
    [[nodiscard]] std::string timeToWait_hms() const;

    trelk::force::DateObject current_date;
    trelk::force::DateObject target_date;
    std::shared_ptr<trelk::force::TimerObject> timetrack;

private:
    void onPeriod();

    std::function<void()> tick_;
    std::function<void()> end_;
};

}  // namespace vorra_store

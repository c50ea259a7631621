#pragma once
// A countdown ticked by the framework's frame clock (Timekeeper): it calls back once, a given
// number of times, or for ever, counting milliseconds or, with frame set, ticks. Options
// records are copied onto the timer key by key after the period is set: the known fields are
// typed, any other key lands in the timer's extra table. timeleft and intervals are read-only:
// writing them only logs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace trelk::force {

class Timekeeper;

class TimerObject : public platform::Object {
public:
    static constexpr std::string_view TIMELEFT_READ_ONLY = "Not in your power to temper with! timeleft@";
    static constexpr std::string_view INTERVALS_READ_ONLY = "Not in your power to temper with! intervals@";

    // intervals 1: one-shot; 0: for ever; n >= 2: n periods.
    explicit TimerObject(double period, std::uint32_t intervals = 1, const platform::Value& options = platform::Value());

    [[nodiscard]] std::string className() const override { return "TimerObject"; }
    // "[object TimerObject]", as the timer reads in log lines.
    [[nodiscard]] std::string toString() const;

    void tick(double elapsed);
    // Timekeeper::kill of this timer.
    void destroy();
    // Timekeeper::enlist of this timer; the clock given is not used.
    void enlist(const std::shared_ptr<Timekeeper>& clock = nullptr);

    [[nodiscard]] double timeleft() const { return _timeleft; }
    void setTimeleft(const platform::Value& value);
    [[nodiscard]] std::uint32_t intervals() const { return _intervals; }
    void setIntervals(const platform::Value& value);

    // Fields by name, for options records and callers that hold the timer as a value.
    [[nodiscard]] std::optional<platform::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const platform::Value& value) override;

    double initial_delay = 0;
    platform::Function onComplete;
    platform::Function onIntervalDone;
    platform::List completeArguments;
    platform::List intervalArguments;
    std::shared_ptr<Timekeeper> timekeeper;
    platform::Function onFrame;
    bool frame = false;

private:
    std::uint32_t _intervals = 1;
    double _timeleft = 0;
};

}  // namespace trelk::force

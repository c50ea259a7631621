/*
 * Counts a period down by tick() and, once it falls below zero, either completes and leaves the
 * clock or reloads for another period. Timekeeper calls tick() each frame while the timer is
 * enlisted; enlist() and destroy() forward to it. getProperty() and setProperty() give access by
 * name and pass unknown names to Object.
 */
#include "trelk/force/TimerObject.h"

#include "platform/core/Log.h"
#include "trelk/force/Timekeeper.h"

namespace trelk::force {

using platform::Value;

// Options are applied after the countdown is set, so an initial_delay among them leaves the first
// period alone: period 100 with initial_delay 500 runs 100 ms first, then 500 for each later
// period.
TimerObject::TimerObject(double period, std::uint32_t intervals, const Value& options)
    : initial_delay(period), _intervals(intervals), _timeleft(period) {
    if (!options.isRecord()) return;
    for (const auto& [key, value] : options.asRecord()) setProperty(key, value);
}

std::string TimerObject::toString() const { return "[object TimerObject]"; }

void TimerObject::tick(double elapsed) {
    _timeleft -= frame ? 1.0 : elapsed;
    if (onFrame) onFrame({});
    // Strictly below zero: a period of 100 ticked by 50 goes 50, 0, -50 and fires on the third
    // tick; with frame set, a period of 2 also takes three ticks.
    if (!(_timeleft < 0)) return;
    if (_intervals == 1) {
        if (onComplete) onComplete(completeArguments);
        // The timer is still enlisted during onComplete, so enlisting it again from there does
        // nothing and it is removed here regardless.
        destroy();
        return;
    }
    if (onIntervalDone) onIntervalDone(intervalArguments);
    // A count of 3 goes to 2, then 1, and the last period ends in onComplete instead of
    // onIntervalDone; 0 is not lowered, so it repeats for ever.
    if (_intervals >= 2) --_intervals;
    _timeleft = initial_delay;  // the overshoot is dropped
}

void TimerObject::destroy() { Timekeeper::kill(this); }

void TimerObject::enlist(const std::shared_ptr<Timekeeper>&) {
    // Yields null unless a shared_ptr owns the timer, so a stack object cannot be enlisted.
    auto self = std::static_pointer_cast<TimerObject>(weak_from_this().lock());
    if (!self) {
        platform::Log::write("TimerObject: only a shared timer can be enlisted");
        return;
    }
    Timekeeper::enlist(self);
}

void TimerObject::setTimeleft(const Value&) { platform::Log::write(std::string(TIMELEFT_READ_ONLY) + toString()); }

void TimerObject::setIntervals(const Value&) { platform::Log::write(std::string(INTERVALS_READ_ONLY) + toString()); }

std::optional<Value> TimerObject::getProperty(std::string_view name) const {
    if (name == "initial_delay") return Value(initial_delay);
    if (name == "timeleft") return Value(_timeleft);
    if (name == "intervals") return Value(_intervals);
    if (name == "onComplete") return onComplete ? Value(onComplete) : Value(nullptr);
    if (name == "onIntervalDone") return onIntervalDone ? Value(onIntervalDone) : Value(nullptr);
    if (name == "completeArguments") return Value(completeArguments);
    if (name == "intervalArguments") return Value(intervalArguments);
    if (name == "timekeeper") return timekeeper ? Value(timekeeper) : Value(nullptr);
    if (name == "onFrame") return onFrame ? Value(onFrame) : Value(nullptr);
    if (name == "frame") return Value(frame);
    return Object::getProperty(name);
}

// A known name returns true even when its value is rejected or the field is read-only; only other
// names reach Object.
bool TimerObject::setProperty(std::string_view name, const Value& value) {
    auto function = [&](platform::Function& field) {
        if (value.isFunction()) {
            field = [value](const platform::List& args) { return value.call(args); };
        } else if (value.isNullish()) {
            field = nullptr;
        } else {
            platform::Log::write("TimerObject: " + std::string(name) + " is not a function; kept as it was");
        }
        return true;
    };
    auto list = [&](platform::List& field) {
        if (value.isList()) {
            field = value.asList();
        } else if (value.isNullish()) {
            field.clear();
        } else {
            platform::Log::write("TimerObject: " + std::string(name) + " is not a list; kept as it was");
        }
        return true;
    };
    if (name == "initial_delay") {
        initial_delay = value.toNumber();
        return true;
    }
    if (name == "timeleft") {
        setTimeleft(value);
        return true;
    }
    if (name == "intervals") {
        setIntervals(value);
        return true;
    }
    if (name == "onComplete") return function(onComplete);
    if (name == "onIntervalDone") return function(onIntervalDone);
    if (name == "onFrame") return function(onFrame);
    if (name == "completeArguments") return list(completeArguments);
    if (name == "intervalArguments") return list(intervalArguments);
    if (name == "timekeeper") {
        timekeeper = value.as<Timekeeper>();
        return true;
    }
    if (name == "frame") {
        frame = value.toBool();
        return true;
    }
    return Object::setProperty(name, value);
}

}  // namespace trelk::force

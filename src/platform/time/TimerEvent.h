/*
 * Names the two events a Timer dispatches; clone needs only the type string, because the class
 * adds no state of its own to Event.
 */
#pragma once
// The events a Timer raises on itself.

#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class TimerEvent : public Event {
public:
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";
    explicit TimerEvent(std::string_view type) : Event(std::string(type)) {}
    [[nodiscard]] std::unique_ptr<Event> clone() const override { return std::make_unique<TimerEvent>(type()); }
};

}  // namespace platform

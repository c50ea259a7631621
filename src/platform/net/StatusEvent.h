#pragma once
// A change of a service's state, named by a code ("Service.available") and a level ("status" or "error").

#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class StatusEvent : public Event {
public:
    static constexpr std::string_view STATUS = "status";

    StatusEvent(std::string type, std::string code, std::string level = "status", bool bubbles = false,
                bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), code_(std::move(code)), level_(std::move(level)) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<StatusEvent>(type(), code_, level_, bubbles(), cancelable());
    }

    [[nodiscard]] const std::string& code() const { return code_; }
    [[nodiscard]] const std::string& level() const { return level_; }

private:
    std::string code_;
    std::string level_;
};

}  // namespace platform

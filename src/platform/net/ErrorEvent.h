#pragma once
// A failure reported as an event: a text saying what went wrong and an error id.

#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace platform {

class ErrorEvent : public Event {
public:
    ErrorEvent(std::string type, std::string text, int errorID, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), text_(std::move(text)), errorID_(errorID) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<ErrorEvent>(type(), text_, errorID_, bubbles(), cancelable());
    }

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] int errorID() const { return errorID_; }

private:
    std::string text_;
    int errorID_ = 0;
};

}  // namespace platform

#pragma once
// A failed transfer: the error id (2032 for a stream error) and a text saying what went wrong.

#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class IOErrorEvent : public Event {
public:
    static constexpr std::string_view IO_ERROR = "ioError";

    IOErrorEvent(std::string type, std::string text, int errorID, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), text_(std::move(text)), errorID_(errorID) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<IOErrorEvent>(type(), text_, errorID_, bubbles(), cancelable());
    }

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] int errorID() const { return errorID_; }

private:
    std::string text_;
    int errorID_ = 0;
};

}  // namespace platform

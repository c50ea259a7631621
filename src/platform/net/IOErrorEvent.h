#pragma once
// A failed transfer: the error id (2032 for a stream error) and a text saying what went wrong.

#include <string_view>

#include "platform/net/ErrorEvent.h"

namespace platform {

class IOErrorEvent : public ErrorEvent {
public:
    static constexpr std::string_view IO_ERROR = "ioError";
    using ErrorEvent::ErrorEvent;

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<IOErrorEvent>(type(), text(), errorID(), bubbles(), cancelable());
    }
};

}  // namespace platform

#pragma once
// The HTTP status of a transfer (0 when no server answered), reported before its completion or error.

#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class HTTPStatusEvent : public Event {
public:
    static constexpr std::string_view HTTP_STATUS = "httpStatus";

    HTTPStatusEvent(std::string type, int status, std::string responseURL = {}, bool bubbles = false,
                    bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), status_(status), responseURL_(std::move(responseURL)) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<HTTPStatusEvent>(type(), status_, responseURL_, bubbles(), cancelable());
    }

    [[nodiscard]] int status() const { return status_; }
    [[nodiscard]] const std::string& responseURL() const { return responseURL_; }

private:
    int status_ = 0;
    std::string responseURL_;
};

}  // namespace platform

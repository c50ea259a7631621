#pragma once
// A transfer refused for safety: a scheme other than http or https, a redirect that leaves them,
// or a certificate that does not check out.

#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class SecurityErrorEvent : public Event {
public:
    static constexpr std::string_view SECURITY_ERROR = "securityError";

    SecurityErrorEvent(std::string type, std::string text, int errorID, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), text_(std::move(text)), errorID_(errorID) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<SecurityErrorEvent>(type(), text_, errorID_, bubbles(), cancelable());
    }

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] int errorID() const { return errorID_; }

private:
    std::string text_;
    int errorID_ = 0;
};

}  // namespace platform

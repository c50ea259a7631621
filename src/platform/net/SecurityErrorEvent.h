#pragma once
// A transfer refused for safety: a scheme other than http or https, a redirect that leaves them,
// or a certificate that does not check out.

#include <string_view>

#include "platform/net/ErrorEvent.h"

namespace platform {

class SecurityErrorEvent : public ErrorEvent {
public:
    static constexpr std::string_view SECURITY_ERROR = "securityError";
    using ErrorEvent::ErrorEvent;

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<SecurityErrorEvent>(type(), text(), errorID(), bubbles(), cancelable());
    }
};

}  // namespace platform

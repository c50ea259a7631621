#pragma once
// The app was opened from a local notification; carries the notification's extra value.

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class NotificationEvent : public Event {
public:
    static constexpr std::string_view NOTIFICATION_SELECTED = "notificationSelected";
    NotificationEvent(std::string_view type, std::string extra) : Event(std::string(type)), extra_(std::move(extra)) {}
    [[nodiscard]] std::unique_ptr<Event> clone() const override { return std::make_unique<NotificationEvent>(type(), extra_); }
    [[nodiscard]] const std::string& extra() const { return extra_; }

private:
    std::string extra_;
};

}  // namespace platform

#pragma once
// A report of the simulated Vungle client: an ad started, viewed (how much of it was watched)
// and finished.

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform::adsdk {

class VungleEvent : public Event {
public:
    static constexpr std::string_view AD_STARTED = "vungleAdStarted";
    static constexpr std::string_view AD_VIEWED = "vungleAdViewed";
    static constexpr std::string_view AD_FINISHED = "vungleAdFinished";

    explicit VungleEvent(std::string type, double watched = 0.0) : Event(std::move(type)), watched_(watched) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override { return std::make_unique<VungleEvent>(type(), watched_); }

    // Of the video, 0..1.
    [[nodiscard]] double watched() const { return watched_; }

private:
    double watched_;
};

}  // namespace platform::adsdk

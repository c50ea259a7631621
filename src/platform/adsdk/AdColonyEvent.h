#pragma once
// A status report of the simulated AdColony client, carried as one text code:
// "AdStarted", "AdFinished|ZONE|shown" (or "|notShown" when nothing could play) and
// "AdAvailabilityChange|true|ZONE" or "AdAvailabilityChange|false|ZONE".

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform::adsdk {

class AdColonyEvent : public Event {
public:
    static constexpr std::string_view STATUS = "adColonyStatus";
    static constexpr std::string_view AD_STARTED = "AdStarted";
    static constexpr std::string_view AD_FINISHED = "AdFinished";
    static constexpr std::string_view AVAILABILITY_CHANGE = "AdAvailabilityChange";

    AdColonyEvent(std::string type, std::string code) : Event(std::move(type)), code_(std::move(code)) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override { return std::make_unique<AdColonyEvent>(type(), code_); }

    [[nodiscard]] const std::string& code() const { return code_; }

private:
    std::string code_;
};

}  // namespace platform::adsdk

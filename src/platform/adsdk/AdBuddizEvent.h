#pragma once
// A report of the simulated AdBuddiz client: an ad cached, shown, hidden, or failed to show
// (with the reason).

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform::adsdk {

class AdBuddizEvent : public Event {
public:
    static constexpr std::string_view DID_CACHE_AD = "adBuddizDidCacheAd";
    static constexpr std::string_view DID_SHOW_AD = "adBuddizDidShowAd";
    static constexpr std::string_view DID_FAIL_TO_SHOW_AD = "adBuddizDidFailToShowAd";
    static constexpr std::string_view DID_HIDE_AD = "adBuddizDidHideAd";

    explicit AdBuddizEvent(std::string type, std::string error = {}) : Event(std::move(type)), error_(std::move(error)) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override { return std::make_unique<AdBuddizEvent>(type(), error_); }

    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::string error_;
};

}  // namespace platform::adsdk

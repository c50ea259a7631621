#pragma once
// A report of the simulated AdMob client: an ad that failed to arrive (whether it was an
// interstitial, and why), an ad received (whether an interstitial, and its size in pixels),
// a full screen presented or dismissed, the user leaving the app from an ad.

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform::adsdk {

class AdMobEvent : public Event {
public:
    static constexpr std::string_view FAILED_TO_RECEIVE_AD = "adMobFailedToReceiveAd";
    static constexpr std::string_view RECEIVED_AD = "adMobReceivedAd";
    static constexpr std::string_view SCREEN_PRESENTED = "adMobScreenPresented";
    static constexpr std::string_view SCREEN_DISMISSED = "adMobScreenDismissed";
    static constexpr std::string_view LEAVE_APPLICATION = "adMobLeaveApplication";

    AdMobEvent(std::string type, bool isInterstitial = false, std::string reason = {}, int width = 0, int height = 0)
        : Event(std::move(type)), isInterstitial_(isInterstitial), reason_(std::move(reason)), width_(width), height_(height) {}

    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<AdMobEvent>(type(), isInterstitial_, reason_, width_, height_);
    }

    [[nodiscard]] bool isInterstitial() const { return isInterstitial_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    bool isInterstitial_;
    std::string reason_;
    int width_;
    int height_;
};

}  // namespace platform::adsdk

#pragma once
// The simulated AdMob client: set-up with an ad unit id, the child-directed flag, test
// devices, one interstitial loaded at a time and shown on request, and a smart banner at the
// top or bottom edge that can be made visible or invisible. Reports (AdMobEvent): an ad failed
// to arrive or was received (banner or interstitial), full screen presented and dismissed,
// user leaving the app. Loads take the service's latency and fill as the settings say.

#include <string>
#include <vector>

#include "platform/adsdk/AdClient.h"

namespace platform::adsdk {

class AdMob : public AdClient {
public:
    static constexpr std::string_view SERVICE = "AdMob";
    static constexpr std::string_view SETTINGS_PREFIX = "adMob";
    static constexpr std::string_view NO_FILL = "No fill";
    static constexpr std::string_view INTERNAL_ERROR = "Internal error";
    static constexpr std::string_view NOT_INITIALISED = "Not initialised";
    static constexpr int INTERSTITIAL_WIDTH = 320;
    static constexpr int INTERSTITIAL_HEIGHT = 480;

    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Bottom };

    explicit AdMob(Stage* stage = nullptr);
    [[nodiscard]] std::string className() const override { return "AdMob"; }

    // Throws AdClientError when the service refuses its set-up.
    void init(const std::string& unitId);
    void setChildDirected(bool childDirected) { childDirected_ = childDirected; }
    [[nodiscard]] std::string currentDeviceId() const;
    void addTestDevice(const std::string& deviceId);

    void loadInterstitial(const std::string& unitId, bool showWhenLoaded);
    [[nodiscard]] bool isInterstitialReady() const { return interstitialLoaded_; }
    void showPendingInterstitial();

    void showSmartBanner(HorizontalAlign h, VerticalAlign v);
    // Throws AdClientError when the service fails (failure mode "error"), as a missing banner does.
    void setBannerVisible(bool visible);

    // What a test may ask.
    [[nodiscard]] bool initialised() const { return initialised_; }
    [[nodiscard]] const std::string& unitId() const { return unitId_; }
    [[nodiscard]] bool childDirected() const { return childDirected_; }
    [[nodiscard]] bool testing() const;
    [[nodiscard]] int initCount() const { return initCount_; }
    [[nodiscard]] int interstitialLoads() const { return loads_; }
    [[nodiscard]] bool bannerFilled() const { return bannerFilled_; }
    [[nodiscard]] bool bannerVisible() const { return bannerFilled_ && bannerVisible_; }
    [[nodiscard]] bool bannerRequested() const { return bannerRequested_; }
    [[nodiscard]] VerticalAlign bannerEdge() const { return edge_; }
    // The player taps the ad on show and leaves for the advertiser.
    void simulateLeaveApplication();

private:
    void report(std::string_view type, bool interstitial, std::string reason = {}, int w = 0, int h = 0);
    bool initialised_ = false;
    int initCount_ = 0;
    std::string unitId_;
    bool childDirected_ = false;
    std::vector<std::string> testDevices_;
    bool interstitialLoaded_ = false;
    bool loading_ = false;
    int loads_ = 0;
    bool bannerRequested_ = false;
    bool bannerFilled_ = false;
    bool bannerVisible_ = true;
    VerticalAlign edge_ = VerticalAlign::Top;
};

}  // namespace platform::adsdk

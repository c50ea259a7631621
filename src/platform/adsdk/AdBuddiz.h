#pragma once
// The simulated AdBuddiz client: set-up with an Android publisher key, a test mode, caching
// ads, whether one is ready, and showing it. Reports (AdBuddizEvent): an ad cached, shown,
// hidden, or failed to show. A show with nothing cached fails at once, inside the call.

#include <string>

#include "platform/adsdk/AdClient.h"

namespace platform::adsdk {

class AdBuddiz : public AdClient {
public:
    static constexpr std::string_view SERVICE = "AdBuddiz";
    static constexpr std::string_view SETTINGS_PREFIX = "adBuddiz";
    static constexpr std::string_view NO_MORE_AVAILABLE_ADS = "NO_MORE_AVAILABLE_ADS";
    static constexpr std::string_view MISSING_PUBLISHER_KEY = "MISSING_PUBLISHER_KEY";

    explicit AdBuddiz(Stage* stage = nullptr);
    [[nodiscard]] std::string className() const override { return "AdBuddiz"; }

    // Throws AdClientError when the service refuses its set-up.
    void setAndroidPublisherKey(const std::string& key);
    void setTestModeActive() { testMode_ = true; }
    void cacheAds();
    [[nodiscard]] bool isReadyToShowAd() const { return cached_; }
    void showAd();

    [[nodiscard]] const std::string& publisherKey() const { return key_; }
    [[nodiscard]] bool testMode() const { return testMode_; }
    [[nodiscard]] int showRequests() const { return showRequests_; }

private:
    void report(std::string_view type, std::string error = {});
    std::string key_;
    bool testMode_ = false;
    bool caching_ = false;
    bool cached_ = false;
    int showRequests_ = 0;
};

}  // namespace platform::adsdk

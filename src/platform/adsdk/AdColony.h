#pragma once
// The simulated AdColony client: whether the service is supported on this device, set-up with
// a client version, an app id and video zones, whether a zone has a video available, and
// showing one. Everything it tells comes as status codes (AdColonyEvent): the availability of
// a zone changing, an ad started, an ad finished ("notShown" when nothing could play).

#include <map>
#include <string>
#include <vector>

#include "platform/adsdk/AdClient.h"

namespace platform::adsdk {

class AdColony : public AdClient {
public:
    static constexpr std::string_view SERVICE = "AdColony";
    static constexpr std::string_view SETTINGS_PREFIX = "adColony";

    explicit AdColony(Stage* stage = nullptr);
    [[nodiscard]] std::string className() const override { return "AdColony"; }

    [[nodiscard]] bool isSupported() const;
    // Throws AdClientError when the service refuses its set-up.
    void configure(const std::string& version, const std::string& appId, const std::vector<std::string>& zoneIds);
    [[nodiscard]] bool isVideoAvailable(const std::string& zoneId) const;
    void showVideoAd(const std::string& zoneId);

    [[nodiscard]] bool configured() const { return configured_; }
    [[nodiscard]] const std::string& appId() const { return appId_; }
    [[nodiscard]] const std::string& version() const { return version_; }

private:
    void status(const std::string& code);
    void fetch(const std::string& zoneId);
    bool configured_ = false;
    std::string version_;
    std::string appId_;
    std::map<std::string, bool> available_;  // zone -> a video is ready
};

}  // namespace platform::adsdk

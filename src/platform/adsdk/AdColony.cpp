/*
 * Tracks for each zone whether a video is ready, and tells listeners through text codes.
 * Configuring starts a fetch per zone, a successful fetch marks the zone ready, and a show spends
 * it. When the video closes, the same zone is fetched again.
 */
#include "platform/adsdk/AdColony.h"

#include "platform/adsdk/AdColonyEvent.h"

namespace platform::adsdk {

namespace {
constexpr std::uint32_t COLOUR = 0x2f3b4c;
}

AdColony::AdColony(Stage* stage) : AdClient(std::string(SERVICE), std::string(SETTINGS_PREFIX), COLOUR, stage) {}

bool AdColony::isSupported() const { return !failing(AdSimulation::Failure::Error); }

void AdColony::status(const std::string& code) {
    if (failing(AdSimulation::Failure::Silent)) return;
    AdColonyEvent e(std::string(AdColonyEvent::STATUS), code);
    dispatchEvent(e);
}

void AdColony::configure(const std::string& version, const std::string& appId, const std::vector<std::string>& zoneIds) {
    refuseIfAsked("configure");
    configured_ = true;
    version_ = version;
    appId_ = appId;
    for (const auto& zone : zoneIds) {
        // emplace leaves a known zone as it is, so configuring again doesn't lose a ready video.
        available_.emplace(zone, false);
        fetch(zone);
    }
}

void AdColony::fetch(const std::string& zoneId) {
    afterLatency([this, zoneId] {
        if (!isSupported() || !simulation().drawFill()) return;
        auto it = available_.find(zoneId);
        // When two fetches for one zone overlap, the second finds it ready and reports no change.
        if (it == available_.end() || it->second) return;
        it->second = true;
        status(std::string(AdColonyEvent::AVAILABILITY_CHANGE) + "|true|" + zoneId);
    });
}

bool AdColony::isVideoAvailable(const std::string& zoneId) const {
    auto it = available_.find(zoneId);
    return configured_ && it != available_.end() && it->second;
}

void AdColony::showVideoAd(const std::string& zoneId) {
    if (!isVideoAvailable(zoneId)) {
        // The answer comes from the clock, after showVideoAd has returned, unlike the availability
        // report below, which is sent inside the call.
        later(0, [this, zoneId] { status(std::string(AdColonyEvent::AD_FINISHED) + "|" + zoneId + "|notShown"); });
        return;
    }
    // Spent before the silent check, so the zone is used up even when no video appears.
    available_[zoneId] = false;
    if (failing(AdSimulation::Failure::Silent)) return;
    status(std::string(AdColonyEvent::AVAILABILITY_CHANGE) + "|false|" + zoneId);
    presentFullScreen("Video ad", false, [this, zoneId] {
        status(std::string(AdColonyEvent::AD_FINISHED) + "|" + zoneId + "|shown");
        fetch(zoneId);
    });
    later(0, [this] {
        if (showingFullScreen()) status(std::string(AdColonyEvent::AD_STARTED));
    });
}

}  // namespace platform::adsdk

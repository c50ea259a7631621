/*
 * Keeps at most one ad in stock. A load fills the cache after the service's latency, a show spends
 * it, and closing the ad starts the next load.
 */
#include "platform/adsdk/AdBuddiz.h"

#include "platform/adsdk/AdBuddizEvent.h"

namespace platform::adsdk {

namespace {
constexpr std::uint32_t COLOUR = 0xe8590c;
}

AdBuddiz::AdBuddiz(Stage* stage) : AdClient(std::string(SERVICE), std::string(SETTINGS_PREFIX), COLOUR, stage) {}

void AdBuddiz::report(std::string_view type, std::string error) {
    if (failing(AdSimulation::Failure::Silent)) return;
    AdBuddizEvent e(std::string(type), std::move(error));
    dispatchEvent(e);
}

void AdBuddiz::setAndroidPublisherKey(const std::string& key) {
    refuseIfAsked("setAndroidPublisherKey");
    key_ = key;
}

void AdBuddiz::cacheAds() {
    if (caching_ || cached_) return;
    caching_ = true;
    afterLatency([this] {
        caching_ = false;
        // A load that finds nothing ends without a report; caching_ is already down, so cacheAds
        // can be called again.
        if (key_.empty() || failing(AdSimulation::Failure::Error) || !simulation().drawFill()) return;
        cached_ = true;
        report(AdBuddizEvent::DID_CACHE_AD);
    });
}

void AdBuddiz::showAd() {
    ++showRequests_;
    // Silent mode still spends the cached ad, but no view goes up.
    if (failing(AdSimulation::Failure::Silent)) {
        cached_ = false;
        return;
    }
    if (!cached_) {
        report(AdBuddizEvent::DID_FAIL_TO_SHOW_AD, std::string(key_.empty() ? MISSING_PUBLISHER_KEY : NO_MORE_AVAILABLE_ADS));
        return;
    }
    cached_ = false;
    presentFullScreen("Full-screen ad", testMode_, [this] {
        report(AdBuddizEvent::DID_HIDE_AD);
        cacheAds();
    });
    // Runs from the clock, and says nothing if the ad has closed by then.
    later(0, [this] {
        if (showingFullScreen()) report(AdBuddizEvent::DID_SHOW_AD);
    });
}

}  // namespace platform::adsdk

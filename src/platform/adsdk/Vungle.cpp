/*
 * Plays the part of a video-ad service, with its outcomes taken from the simulation settings. A
 * fetch may make one ad available after the simulated latency; displaying uses it up, and the
 * callback given to the presentation reports it viewed, then finished, and fetches the next. Under
 * the Silent failure no event leaves report() and no ad is presented.
 */
#include "platform/adsdk/Vungle.h"

#include "platform/adsdk/AdClientError.h"
#include "platform/adsdk/VungleEvent.h"

namespace platform::adsdk {

namespace {
constexpr std::uint32_t COLOUR = 0x7b2cbf;
}

std::shared_ptr<Vungle> Vungle::create(const std::vector<std::string>& appIds, Stage* stage) {
    const AdSimulation s = AdSimulation::fromSettings(SETTINGS_PREFIX);
    if (s.failure == AdSimulation::Failure::Error || s.failure == AdSimulation::Failure::Refuse)
        throw AdClientError("Vungle: not available on this device");
    if (appIds.empty() || appIds.front().empty()) throw AdClientError("Vungle: no app id");
    return std::make_shared<Vungle>(appIds, stage);
}

Vungle::Vungle(const std::vector<std::string>& appIds, Stage* stage)
    : AdClient(std::string(SERVICE), std::string(SETTINGS_PREFIX), COLOUR, stage), appIds_(appIds) {
    fetch();
}

void Vungle::report(std::string_view type, double watched) {
    if (failing(AdSimulation::Failure::Silent)) return;
    VungleEvent e(std::string(type), watched);
    dispatchEvent(e);
}

void Vungle::fetch() {
    afterLatency([this] {
        if (!failing(AdSimulation::Failure::Error) && simulation().drawFill()) available_ = true;
    });
}

void Vungle::displayAd(bool, AndroidOrientation orientation) {
    orientation_ = orientation;
    if (!available_) return;
    // Cleared before the Silent check, so an ad that silently fails to show is used up all the
    // same.
    available_ = false;
    if (failing(AdSimulation::Failure::Silent)) return;
    presentFullScreen("Video ad", false, [this] {
        report(VungleEvent::AD_VIEWED, 1.0);
        report(VungleEvent::AD_FINISHED);
        fetch();
    });
    later(0, [this] {
        // Checked again because this runs later, when the ad may no longer be showing.
        if (showingFullScreen()) report(VungleEvent::AD_STARTED);
    });
}

}  // namespace platform::adsdk

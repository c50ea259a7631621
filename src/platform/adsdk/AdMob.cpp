/*
 * Runs two separate flows, an interstitial and a smart banner, each loaded after the service's
 * latency. The interstitial passes from loading to loaded to shown, and showing it frees the slot
 * for another load. The banner is requested once, and after it fills, further requests move the
 * same view. Outcomes go out through report, which drops them in silent mode.
 */
#include "platform/adsdk/AdMob.h"

#include <algorithm>

#include "platform/adsdk/AdClientError.h"
#include "platform/adsdk/AdMobEvent.h"

namespace platform::adsdk {

namespace {
constexpr std::uint32_t COLOUR = 0x1a73e8;
constexpr std::string_view DEVICE_ID = "SIMULATED-DEVICE-0001";
}  // namespace

AdMob::AdMob(Stage* stage) : AdClient(std::string(SERVICE), std::string(SETTINGS_PREFIX), COLOUR, stage) {}

void AdMob::init(const std::string& unitId) {
    refuseIfAsked("init");
    initialised_ = true;
    ++initCount_;
    unitId_ = unitId;
}

std::string AdMob::currentDeviceId() const { return std::string(DEVICE_ID); }

void AdMob::addTestDevice(const std::string& deviceId) { testDevices_.push_back(deviceId); }

// True once the simulated device's own id is among the test devices; other ids have no effect.
bool AdMob::testing() const {
    return std::find(testDevices_.begin(), testDevices_.end(), currentDeviceId()) != testDevices_.end();
}

void AdMob::report(std::string_view type, bool interstitial, std::string reason, int w, int h) {
    if (failing(AdSimulation::Failure::Silent)) return;
    AdMobEvent e(std::string(type), interstitial, std::move(reason), w, h);
    dispatchEvent(e);
}

// The unit id is ignored. A call made while an ad is loading or loaded does nothing, so its
// showWhenLoaded is not taken up either.
void AdMob::loadInterstitial(const std::string&, bool showWhenLoaded) {
    if (loading_ || interstitialLoaded_) return;  // one at a time
    ++loads_;
    loading_ = true;
    afterLatency([this, showWhenLoaded] {
        loading_ = false;
        // Checked when the load ends, so an init made during the latency still counts.
        if (!initialised_) return report(AdMobEvent::FAILED_TO_RECEIVE_AD, true, std::string(NOT_INITIALISED));
        if (failing(AdSimulation::Failure::Error)) return report(AdMobEvent::FAILED_TO_RECEIVE_AD, true, std::string(INTERNAL_ERROR));
        // Drawn last, so loads that fail for the reasons above use up no random number.
        if (!simulation().drawFill()) return report(AdMobEvent::FAILED_TO_RECEIVE_AD, true, std::string(NO_FILL));
        interstitialLoaded_ = true;
        report(AdMobEvent::RECEIVED_AD, true, {}, INTERSTITIAL_WIDTH, INTERSTITIAL_HEIGHT);
        // If a listener of the report above has already shown the ad, the loaded flag is down and
        // this call does nothing.
        if (showWhenLoaded) showPendingInterstitial();
    });
}

void AdMob::showPendingInterstitial() {
    if (!interstitialLoaded_) return;
    // Cleared before the view goes up, so a second call can't show the same ad again.
    interstitialLoaded_ = false;
    if (failing(AdSimulation::Failure::Silent)) return;  // taken, and never seen again
    presentFullScreen("Interstitial ad", testing(), [this] { report(AdMobEvent::SCREEN_DISMISSED, true); });
    later(0, [this] {
        if (showingFullScreen()) report(AdMobEvent::SCREEN_PRESENTED, true);
    });
}

void AdMob::showSmartBanner(HorizontalAlign, VerticalAlign v) {
    edge_ = v;
    const AdView::Edge edge = v == VerticalAlign::Top ? AdView::Edge::Top : AdView::Edge::Bottom;
    if (bannerRequested_) {
        if (bannerFilled_) showBannerView(edge, "Smart banner", testing());
        return;
    }
    bannerRequested_ = true;
    afterLatency([this, edge] {
        if (!initialised_) return report(AdMobEvent::FAILED_TO_RECEIVE_AD, false, std::string(NOT_INITIALISED));
        if (failing(AdSimulation::Failure::Error)) return report(AdMobEvent::FAILED_TO_RECEIVE_AD, false, std::string(INTERNAL_ERROR));
        if (!simulation().drawFill()) return report(AdMobEvent::FAILED_TO_RECEIVE_AD, false, std::string(NO_FILL));
        if (failing(AdSimulation::Failure::Silent)) return;  // no banner ever comes
        bannerFilled_ = true;
        showBannerView(edge, "Smart banner", testing());
        // Applies a choice made by setBannerVisible before the banner arrived, when there was no
        // view to change.
        setBannerViewVisible(bannerVisible_);
        const auto& view = bannerView();
        report(AdMobEvent::RECEIVED_AD, false, {}, view ? static_cast<int>(view->width()) : 0,
               view ? static_cast<int>(view->height()) : 0);
    });
}

void AdMob::setBannerVisible(bool visible) {
    if (failing(AdSimulation::Failure::Error)) throw AdClientError("AdMob: no banner to make visible or invisible");
    // Remembered even with no view yet; the banner load reads it on arrival.
    bannerVisible_ = visible;
    setBannerViewVisible(visible);
}

void AdMob::simulateLeaveApplication() {
    // With both ads up, the report counts as coming from the interstitial.
    if (showingFullScreen() || bannerVisible()) report(AdMobEvent::LEAVE_APPLICATION, showingFullScreen());
}

}  // namespace platform::adsdk

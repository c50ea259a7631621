/*
 * Routes screen, event and error reports to the back-end picked by the type string. start must run
 * before any report, since it creates the page-view tracker or starts the native client; until
 * then each report ends in fail. Screens can go to either back-end, while events and errors go
 * only to the native client.
 */
#include "com/utils/TrackManager.h"

#include "platform/core/Log.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/device/PageViewTracker.h"

namespace com::utils {

TrackManager::TrackManager(std::string trackingType) : myTtrackingType_(std::move(trackingType)) {}

// Defined here, where PageViewTracker is a complete type, because the unique_ptr must be able to
// delete it.
TrackManager::~TrackManager() = default;

// An unknown type still stores the id but leaves both back-ends unset, so hasAnalyser stays false.
void TrackManager::start(platform::Stage*, const std::string& track_id) {
    current_id_ = track_id;
    if (myTtrackingType_ == GENERAL) {
        pageTracker_ = std::make_unique<platform::PageViewTracker>(track_id);
    } else if (myTtrackingType_ == SIMPLE) {
        platform::AnalyticsClient::start(track_id);
        nativeClient_ = true;
    }
}

bool TrackManager::hasAnalyser() const { return pageTracker_ || nativeClient_; }

void TrackManager::trackScreen(const std::string& name) {
    // The screen name is logged first, even when no back-end takes the report.
    platform::Log::write(std::string(TRACK_SCREEN) + name);
    if (pageTracker_) pageTracker_->trackPageview(name);
    else if (nativeClient_) platform::AnalyticsClient::defaultTracker().trackScreenView(name);
    else fail("screen " + name);
}

void TrackManager::trackAction(const std::string& category, const std::string& action) {
    // The page-view tracker has no default tracker to send events through.
    if (nativeClient_) platform::AnalyticsClient::defaultTracker().trackEvent(category, action);
    else fail("event " + category + " / " + action);
}

void TrackManager::trackError(const std::string& msg, bool isFatal) {
    if (nativeClient_) platform::AnalyticsClient::defaultTracker().trackException(msg, isFatal);
    else fail("error " + msg);
}

void TrackManager::fail(std::string_view what) const {
    platform::Log::write("TrackManager: no back-end of type \"" + myTtrackingType_ + "\" for the " + std::string(what));
}

}  // namespace com::utils

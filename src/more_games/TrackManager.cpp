/*
 * Forwards screens, actions, game accesses and errors to a page-view tracker that exists only
 * after start(); until then every sending method returns quietly.
 */
#include "more_games/TrackManager.h"

#include "platform/core/Log.h"
#include "platform/device/PageViewTracker.h"

namespace more_games {

TrackManager::TrackManager() = default;
// Defined here, where PageViewTracker is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
TrackManager::~TrackManager() = default;

void TrackManager::start(platform::Stage*, const std::string& track_id) {
    trackId_ = track_id;
    // A second start() replaces the tracker, so later events go to the new id.
    tracker_ = std::make_unique<platform::PageViewTracker>(track_id);
}

void TrackManager::trackScreen(const std::string& screenName) {
    if (!tracker_) return;
    platform::Log::write(std::string(TRACK_SCREEN) + screenName);
    tracker_->trackPageview(screenName);
}

void TrackManager::trackAction(const std::string& type, const std::string& action) {
    if (tracker_) tracker_->trackEvent(type, action, std::string(EVENT_LABEL));
}

void TrackManager::trackGameAccess(const std::string& game_name, const std::string& origin_game,
                                   const std::string& location) {
    if (tracker_) tracker_->trackEvent(game_name, origin_game, location);
}

void TrackManager::trackError(const std::string& msg) {
    if (tracker_) tracker_->trackEvent(std::string(ERROR_CATEGORY), msg, std::string(ERROR_LABEL));
}

}  // namespace more_games

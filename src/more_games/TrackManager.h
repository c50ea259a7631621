#pragma once
// The cross-promotion module's analytics tracker: page views and events on the module's own
// property, through the web-style page-view tracker. Nothing is sent before start().

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class PageViewTracker;
class Stage;
}  // namespace platform

namespace more_games {

class TrackManager {
public:
    static constexpr std::string_view TRACK_SCREEN = "-- track screen: ";
    static constexpr std::string_view EVENT_LABEL = "event";
    static constexpr std::string_view ERROR_CATEGORY = "ERROR";
    static constexpr std::string_view ERROR_LABEL = "error";

    TrackManager();
    ~TrackManager();

    void start(platform::Stage* stage, const std::string& track_id);
    void trackScreen(const std::string& screenName);
    // category type, action action, label "event".
    void trackAction(const std::string& type, const std::string& action);
    // category game_name, action origin_game, label location.
    void trackGameAccess(const std::string& game_name, const std::string& origin_game, const std::string& location);
    void trackError(const std::string& msg);

    [[nodiscard]] const std::string& trackId() const { return trackId_; }
    [[nodiscard]] bool started() const { return tracker_ != nullptr; }

private:
    std::string trackId_;
    std::unique_ptr<platform::PageViewTracker> tracker_;
};

}  // namespace more_games

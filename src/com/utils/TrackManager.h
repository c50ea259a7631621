#pragma once
// The game's analytics wrapper: its type picks the back-end, "general" a page-view tracker or
// "simple" the native analytics client (one per process; other code sends events straight to
// its default tracker once this has started it). Any other type has no back-end, and every
// report through it fails with a log line.

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class PageViewTracker;
class Stage;
}  // namespace platform

namespace com::utils {

class TrackManager {
public:
    static constexpr std::string_view GENERAL = "general";
    static constexpr std::string_view SIMPLE = "simple";
    static constexpr std::string_view TRACK_SCREEN = "-- track screen: ";

    explicit TrackManager(std::string trackingType);
    ~TrackManager();

    // Keeps the id and makes the back-end.
    void start(platform::Stage* stage, const std::string& track_id);
    void trackScreen(const std::string& name);
    void trackAction(const std::string& category, const std::string& action);
    void trackError(const std::string& msg, bool isFatal = false);

    [[nodiscard]] const std::string& myTtrackingType() const { return myTtrackingType_; }
    [[nodiscard]] const std::string& current_id() const { return current_id_; }
    [[nodiscard]] bool hasAnalyser() const;

private:
    void fail(std::string_view what) const;

    std::string myTtrackingType_;
    std::string current_id_;
    std::unique_ptr<platform::PageViewTracker> pageTracker_;  // "general"
    bool nativeClient_ = false;                                // "simple"
};

}  // namespace com::utils

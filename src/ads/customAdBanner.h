#pragma once
// The own image banner: pictures with links from a small document, one at a time as a strip
// at the top or bottom edge of the visible area, its height a fixed share of the screen's
// (the manager's bannerRatioPortrait or bannerRatioLandscape), moving on every refreshTime
// seconds through a shuffled order that is shuffled anew whenever it runs out, also while
// hidden. A tap opens the link of the picture on show.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/CustomAdDocument.h"
#include "platform/display/Sprite.h"

namespace platform {
class Bitmap;
class Event;
class ImageLoader;
class ProgressEvent;
class Stage;
class Timer;
}  // namespace platform

namespace ads {

class adManager;

class customAdBanner : public platform::Sprite {
public:
    static constexpr std::string_view LOG_PREFIX = "[CUSTOM BANNER]: ";
    static constexpr std::string_view CONTAINER_NAME = "customAdBanner";
    static constexpr double DEFAULT_REFRESH_TIME = 30.0;
    static constexpr std::string_view IMAGE_ERROR =
        "There has been an error loading the image. The server may be busy. Refresh the page and try again.";

    explicit customAdBanner(platform::Stage* stage);
    ~customAdBanner() override;
    [[nodiscard]] std::string className() const override { return "customAdBanner"; }

    void init(const CustomAdDocument& document);
    void showBanner(std::string_view position);
    void hideBanner();
    void goToPosition();
    // Stops the timer and the load and takes the strip off the stage (the module is ending).
    void destroy();

    adManager* myParent = nullptr;
    bool allowTrace = true;

    // What is on show and what comes next.
    [[nodiscard]] const std::vector<CustomAdDocument::Entry>& bannersArray() const { return bannersArray_; }
    [[nodiscard]] const CustomAdDocument::Entry* shownEntry() const { return shown_ ? &*shown_ : nullptr; }
    [[nodiscard]] const std::shared_ptr<platform::Sprite>& adsContainer() const { return adsContainer_; }
    [[nodiscard]] std::shared_ptr<platform::Bitmap> picture() const;
    [[nodiscard]] double refreshTime() const { return refreshTime_; }
    [[nodiscard]] bool timerRunning() const;
    [[nodiscard]] const std::string& bannerPosition() const { return bannerPosition_; }
    [[nodiscard]] double ratio() const { return ratio_; }
    [[nodiscard]] bool arrangeByWidth() const { return arrangeByWidth_; }

private:
    void customTrace(std::string_view text) const;
    void collect();
    void loadFront();
    void onTick();
    void onLoaded();
    void onLoadError();
    void onProgress(platform::ProgressEvent& e);
    void onTap();
    void stopLoader();

    std::weak_ptr<platform::Stage> stage_;
    CustomAdDocument category_xml_;
    std::vector<CustomAdDocument::Entry> bannersArray_;
    double refreshTime_ = DEFAULT_REFRESH_TIME;
    std::shared_ptr<platform::Timer> myTimer_;
    std::shared_ptr<platform::ImageLoader> myLoader_;
    std::optional<CustomAdDocument::Entry> loading_;  // the entry whose picture is on its way
    std::optional<CustomAdDocument::Entry> shown_;    // the entry whose picture is on show
    std::shared_ptr<platform::Sprite> adsContainer_;
    std::string bannerPosition_;
    double ratio_ = 1.0, wr_ = 720.0, hr_ = 1280.0;
    bool arrangeByWidth_ = false;
};

}  // namespace ads

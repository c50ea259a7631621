#pragma once
// The ad mediation manager, as the shell and the screens see it. This build stays
// "unconfigured" for the whole run, as the real one is until its configuration document has
// arrived: the banner is only recorded, never shown, and an interstitial request only calls
// its completion. Every call is recorded for tests (calls(), bannerShown()).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DisplayObject;
class Stage;
}

namespace ads {

class adManager {
public:
    static constexpr std::string_view TOP = "top";
    static constexpr std::string_view BOTTOM = "bottom";
    static constexpr std::string_view LOG_PREFIX = "[ADS XML]: ";
    static constexpr std::string_view SHOW_BANNER = "showBanner";
    static constexpr std::string_view HIDE_BANNER = "hideBanner";
    static constexpr std::string_view SHOW_INTERSTITIAL = "showInterstitial";

    void init(platform::Stage* stage, const std::string& gameId, std::function<void()> bannerReady = {},
              std::function<void()> interstitialReady = {});
    void showBanner(std::string_view position = TOP);
    void hideBanner();
    void showInterstitial(std::function<void()> onComplete = {},
                          std::shared_ptr<platform::DisplayObject> customInterstitalHolder = nullptr,
                          std::shared_ptr<platform::DisplayObject> customLoaderHolder = nullptr);
    void loadXML();
    void customTrace(std::string_view text) const;

    std::string xmlSite;
    bool allowTrace = true;

    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] bool initialised() const { return initialised_; }
    [[nodiscard]] const std::string& bannerPosition() const { return bannerPosition_; }
    // What a player would see if the banner were served: the last request wins.
    [[nodiscard]] bool bannerShown() const { return bannerShown_; }
    // Every call in order: "showBanner", "hideBanner", "showInterstitial".
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    [[nodiscard]] int count(std::string_view call) const;
    void clearCalls() { calls_.clear(); }

private:
    platform::Stage* stage_ = nullptr;
    std::string gameId_;
    bool initialised_ = false;
    std::string bannerPosition_ = std::string(TOP);
    bool bannerShown_ = false;
    std::function<void()> bannerReady_;
    std::function<void()> interstitialReady_;
    std::vector<std::string> calls_;
};

}  // namespace ads

#pragma once
// The ad mediation manager, one for the whole run. `init` downloads the configuration document
// named after the game; from it the manager sets up the banner (AdMob's smart banner, an
// AdBuddiz full-screen ad, or the own image banner) and a queue of interstitial slots over
// AdMob, AdColony, AdBuddiz, Vungle and the own image interstitial, capped per source, ordered
// by a mode and paced by an interval. The game then only calls showBanner, hideBanner and
// showInterstitial. An interstitial stands behind a loading screen for loaderTime ms; when it
// ends the banner comes back, if it was ever shown, and the requester is told, once.
//
// It never touches the game's shared state. Every call is also recorded for tests (calls(),
// bannerShown(): what the game last asked of the banner).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdConfiguration.h"
#include "ads/CustomAdDocument.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class DisplayObject;
class Event;
class Stage;
class Timer;
class XmlDocument;
namespace adsdk {
class AdBuddiz;
class AdBuddizEvent;
class AdColony;
class AdColonyEvent;
class AdMob;
class AdMobEvent;
class Vungle;
class VungleEvent;
}  // namespace adsdk
}  // namespace platform

namespace ads {

class Load_xml_asset;
class customAdBanner;
class customAdInterstitial;

class adManager : public platform::EventDispatcher {
public:
    static constexpr std::string_view TOP = "top";
    static constexpr std::string_view BOTTOM = "bottom";
    static constexpr std::string_view LOG_PREFIX = "[ADS XML]: ";
    // Calls as recorded.
    static constexpr std::string_view SHOW_BANNER = "showBanner";
    static constexpr std::string_view HIDE_BANNER = "hideBanner";
    static constexpr std::string_view SHOW_INTERSTITIAL = "showInterstitial";
    // Banner types and source names.
    static constexpr std::string_view ADMOB = "adMob";
    static constexpr std::string_view ADCOLONY = "adColony";
    static constexpr std::string_view ADBUDDIZ = "adBuddiz";
    static constexpr std::string_view CUSTOM = "custom";
    static constexpr std::string_view ADVUNGLE = "adVungle";
    static constexpr std::string_view LOADING_HOLDER = "loadingHolder";
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr std::string_view LOADER = "loader";
    static constexpr std::string_view ADCOLONY_VERSION = "1.0";
    // The ad module's own random stream (the game's draws stay as they are).
    static constexpr std::string_view RANDOM_STREAM = CustomAdDocument::RANDOM_STREAM;

    adManager();
    ~adManager() override;
    [[nodiscard]] std::string className() const override { return "adManager"; }

    void init(platform::Stage* stage, const std::string& gameId, std::function<void()> bannerReady = {},
              std::function<void()> interstitialReady = {});
    void showBanner(std::string_view position = TOP);
    void hideBanner();
    void showInterstitial(std::function<void()> onComplete = {},
                          std::shared_ptr<platform::DisplayObject> customInterstitalHolder = nullptr,
                          std::shared_ptr<platform::DisplayObject> customLoaderHolder = nullptr);
    void loadXML();
    void customTrace(std::string_view text) const;
    // Ends every download, timer, poll, report and view of the module (the run is ending); the
    // manager shows nothing afterwards.
    void destroy();

    // Settings.
    std::string xmlSite;
    bool allowTrace = true;
    int loaderTime = 2000;
    double bannerRatioPortrait = 10.41;
    double bannerRatioLandscape = 10;
    int vungleTimeoutTime = 10;
    // A shown ad that has not reported its start after this many ms, or its end this many ms
    // after it started, is given up: the loading screen goes and the request completes, so a
    // lost report never leaves the game under the loading screen.
    int adStartTimeoutTime = 10000;
    int adEndTimeoutTime = 180000;

    // The device screen in pixels and the stage in stage units, as init found them.
    static inline double StageFullScreenWidth = 720;
    static inline double StageFullScreenHeight = 1280;
    static inline double StageWidth = 720;
    static inline double StageHeight = 1280;
    static inline bool StageShowsAll = true;
    static void resetForTests();

    // The visible area in stage units (never smaller than the stage) and the screen pixels per
    // stage unit; arrangeByWidth: margins left and right.
    struct VisibleArea {
        double ratio = 1.0;
        double width = 720.0;
        double height = 1280.0;
        bool arrangeByWidth = false;
    };
    [[nodiscard]] static VisibleArea visibleArea();
    [[nodiscard]] static bool stageShowsAll() { return StageShowsAll; }
    // A backdrop stretched over the whole visible area, from its top-left corner (a screen cover
    // fits itself).
    static void coverVisibleArea(platform::DisplayObject& backdrop);

    // State, as tests and the shell may read it.
    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] bool initialised() const { return initialised_; }
    [[nodiscard]] const std::string& documentAddress() const { return xmlPath_; }
    [[nodiscard]] bool configured() const { return configured_; }
    [[nodiscard]] const AdConfiguration& configuration() const { return config_; }
    [[nodiscard]] bool showActive() const { return showActive_; }
    [[nodiscard]] const std::string& bannerPosition() const { return bannerPosition_; }
    [[nodiscard]] bool canShowInterstitial() const { return canShowInterstitial_; }
    [[nodiscard]] const std::vector<std::string>& interstitialArrayFinal() const { return interstitialArrayFinal_; }
    [[nodiscard]] int interstitalConterReady() const { return interstitalConterReady_; }
    [[nodiscard]] const std::string& interstisialActive() const { return interstisialActive_; }
    [[nodiscard]] const std::shared_ptr<platform::DisplayObject>& loadingScreen() const { return myLoadingScreen_; }
    [[nodiscard]] bool requestRunning() const;
    [[nodiscard]] const std::shared_ptr<customAdBanner>& myCustomAdBanner() const { return myCustomAdBanner_; }
    [[nodiscard]] const std::shared_ptr<customAdInterstitial>& myCustomAdInterstitial() const { return myCustomAdInterstitial_; }
    [[nodiscard]] const std::shared_ptr<platform::adsdk::AdMob>& adMob() const { return adMob_; }
    [[nodiscard]] const std::shared_ptr<platform::adsdk::AdColony>& adColony() const { return adColony_; }
    [[nodiscard]] const std::shared_ptr<platform::adsdk::AdBuddiz>& adBuddiz() const { return adBuddiz_; }
    [[nodiscard]] const std::shared_ptr<platform::adsdk::Vungle>& vungle() const { return vungle_; }
    [[nodiscard]] bool vunglePolling() const { return vunglePolling_; }

    // What the game last asked of the banner: shown after a showBanner, hidden after a hideBanner.
    [[nodiscard]] bool bannerShown() const { return bannerShown_; }
    // Every call in order: "showBanner", "hideBanner", "showInterstitial" (the manager's own
    // banner returns after an ad included).
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    [[nodiscard]] int count(std::string_view call) const;
    void clearCalls() { calls_.clear(); }

private:
    // One interstitial request that passed the gate.
    struct Request {
        std::function<void()> onComplete;
        std::string source;
        std::shared_ptr<platform::DisplayObject> customInterstitalHolder;
        bool asked = false;    // the source was asked to show
        bool started = false;  // the source reported its ad on screen
        bool done = false;     // completed: its callback ran
    };

    void onConfiguration(bool ok, const platform::XmlDocument* document);
    void setUpBanner();
    void setUpSources();
    void openGate();
    void onGateTimer();
    [[nodiscard]] bool sourceReady(std::string_view source) const;
    void delayedShow(const std::shared_ptr<Request>& request);
    void putUpLoadingScreen(const std::shared_ptr<platform::DisplayObject>& custom);
    void removeLoadingScreen();
    // The shared reactions of the services' reports.
    void endOfAd(std::string_view source);
    void completeRequest(const std::shared_ptr<Request>& request);
    void bannerBack();
    void readinessReport(std::string_view word);
    void earlyBanner();
    void adStarted(std::string_view source);
    void watch(const std::shared_ptr<Request>& request, int ms);
    [[nodiscard]] bool currentIs(std::string_view source) const;

    // Services.
    void initAdMob(const std::string& unitId);
    void setUpAdMobInterstitial();
    void setUpAdColony();
    void setUpAdBuddiz();
    void setUpVungle();
    void setUpCustomInterstitial();
    void onAdMobFailed(platform::adsdk::AdMobEvent& e);
    void onAdMobReceived(platform::adsdk::AdMobEvent& e);
    void onAdMobPresented();
    void onAdMobDismissed();
    void onAdMobLeave();
    void onAdColonyStatus(platform::adsdk::AdColonyEvent& e);
    void onAdBuddizCached();
    void onAdBuddizShown();
    void onAdBuddizFailed();
    void onAdBuddizHidden();
    void onVungleFrame();
    void onVungleTimeout();
    void stopVunglePoll();
    void onVungleStarted();
    void onVungleFinished();
    void onVungleViewed();
    // Own ads.
    void onBannerDocument(bool ok, const platform::XmlDocument* document);
    void onInterstitialDocument(bool ok, const platform::XmlDocument* document);
    void buildCustomBanner(const CustomAdDocument& document);
    void buildCustomInterstitial(const CustomAdDocument& document);
    void onCustomInterstitialClosed();
    void onCustomInterstitialLoaded();

    std::weak_ptr<platform::Stage> stage_;
    std::string gameId_;
    bool initialised_ = false;
    bool destroyed_ = false;
    std::string xmlPath_;
    std::function<void()> bannerReady_;
    std::function<void()> interstitialReady_;
    std::unique_ptr<Load_xml_asset> configLoad_;
    std::unique_ptr<Load_xml_asset> bannerLoad_;
    std::unique_ptr<Load_xml_asset> interstitialLoad_;

    bool configured_ = false;  // the document was read (its banner type is known)
    AdConfiguration config_;
    bool interstitialFromBanner_ = false;

    bool showActive_ = false;
    std::string bannerPosition_;
    bool inShowBanner_ = false;
    bool canShowInterstitial_ = false;
    std::vector<std::string> interstitialArrayFinal_;
    int interstitalConterReady_ = 0;
    std::string interstisialActive_;
    std::shared_ptr<platform::Timer> myInterstitialTimer_;
    std::shared_ptr<Request> current_;
    std::uint64_t loadTimer_ = 0;
    std::uint64_t watchdog_ = 0;
    std::shared_ptr<platform::DisplayObject> myLoadingScreen_;

    bool firstReceiveAdMob_ = true;
    bool adMobInitialized_ = false;
    bool adMobInterstitialSetUp_ = false;
    std::shared_ptr<platform::adsdk::AdMob> adMob_;
    std::shared_ptr<platform::adsdk::AdColony> adColony_;
    std::shared_ptr<platform::adsdk::AdBuddiz> adBuddiz_;
    std::shared_ptr<platform::adsdk::Vungle> vungle_;
    bool vunglePolling_ = false;
    std::uint64_t vungleTimeout_ = 0;

    std::shared_ptr<customAdBanner> myCustomAdBanner_;
    std::shared_ptr<customAdInterstitial> myCustomAdInterstitial_;

    bool bannerShown_ = false;
    std::vector<std::string> calls_;
};

}  // namespace ads

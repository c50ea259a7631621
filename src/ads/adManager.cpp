/*
 * Serves banners and interstitials from several ad sources, as a downloaded configuration document
 * directs. init starts that download; its arrival builds the slot queue, starts the clients that
 * have slots and opens the pacing gate. An accepted interstitial request takes one slot, becomes
 * current_ and goes from a loading screen through delayedShow to the client, with a watchdog in
 * case no start or end is reported. Its endings meet in completeRequest, whose done flag lets the
 * caller's callback run once. Client events also hide the banner during an ad and bring it back
 * afterwards.
 */
#include "ads/adManager.h"

#include <algorithm>
#include <cmath>

#include "ads/InterstitialQueue.h"
#include "ads/Load_xml_asset.h"
#include "ads/customAdBanner.h"
#include "ads/customAdInterstitial.h"
#include "ads/vorraAdsEvents.h"
#include "platform/adsdk/AdBuddiz.h"
#include "platform/adsdk/AdBuddizEvent.h"
#include "platform/adsdk/AdClientError.h"
#include "platform/adsdk/AdColony.h"
#include "platform/adsdk/AdColonyEvent.h"
#include "platform/adsdk/AdMob.h"
#include "platform/adsdk/AdMobEvent.h"
#include "platform/adsdk/Vungle.h"
#include "platform/adsdk/VungleEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Stage.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"
#include "platform/xml/XmlDocument.h"

namespace ads {

using platform::listener;
using platform::adsdk::AdBuddizEvent;
using platform::adsdk::AdColonyEvent;
using platform::adsdk::AdMobEvent;
using platform::adsdk::VungleEvent;

namespace {

// The stage measures are static and outlast any one manager, so their reset is registered once,
// during static initialisation.
const bool staticsRegistered = platform::StaticReset::add("ads::adManager", &adManager::resetForTests);

std::string boolText(bool b) { return b ? "true" : "false"; }

// The pieces of a status code between "|".
std::vector<std::string> split(const std::string& text, char by) {
    // Starting with one empty piece means the result is never empty: "" gives one empty piece, and
    // "a||b" gives "a", "" and "b".
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == by) out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

}  // namespace

adManager::adManager() = default;

// destroy returns at once on a second call, so an owner may call it earlier and still drop the
// manager normally.
adManager::~adManager() { destroy(); }

void adManager::resetForTests() {
    StageFullScreenWidth = 720;
    StageFullScreenHeight = 1280;
    StageWidth = 720;
    StageHeight = 1280;
    StageShowsAll = true;
}

// Gives the screen's size in stage units. A 720 x 1280 stage on a 1440 x 3840 screen has the
// scales 2 and 3; the smaller, 2, is the ratio, so the area is 720 x 1920. arrangeByWidth is false
// here, as it needs the horizontal scale to be the larger one.
adManager::VisibleArea adManager::visibleArea() {
    VisibleArea a;
    if (StageWidth > 0 && StageHeight > 0) a.ratio = std::min(StageFullScreenWidth / StageWidth, StageFullScreenHeight / StageHeight);
    // Written as a negation so that a NaN falls back to 1 as well as zero and negative values; the
    // two divisions below need a positive ratio.
    if (!(a.ratio > 0)) a.ratio = 1.0;
    a.width = StageFullScreenWidth / a.ratio;
    a.height = StageFullScreenHeight / a.ratio;
    a.arrangeByWidth = StageWidth > 0 && StageHeight > 0 &&
                       StageFullScreenWidth / StageWidth > StageFullScreenHeight / StageHeight;
    return a;
}

void adManager::coverVisibleArea(platform::DisplayObject& backdrop) {
    // A screen cover keeps itself over the visible area, also when the screen changes.
    if (auto* cover = dynamic_cast<platform::ScreenCover*>(&backdrop)) {
        cover->fit();
        return;
    }
    const VisibleArea a = visibleArea();
    // Shown whole, the visible area stands centred on the stage; otherwise it starts at the origin.
    const double left = StageShowsAll ? (StageWidth - a.width) / 2.0 : 0.0;
    // With a 720 x 1280 stage and a visible area of 720 x 1920, top is (1280 - 1920) / 2 = -320:
    // the area begins 320 units above the stage.
    const double top = StageShowsAll ? (StageHeight - a.height) / 2.0 : 0.0;
    backdrop.setWidth(a.width);
    backdrop.setHeight(a.height);
    // Measured after the resize and in the parent's coordinates, because the backdrop's own origin
    // need not be its top left corner. With x at 100, bounds starting at 60 and left at 0, the new
    // x is 40.
    const platform::Rectangle b = backdrop.getBounds(backdrop.parent());
    backdrop.setX(backdrop.x() + left - b.x);
    backdrop.setY(backdrop.y() + top - b.y);
}

void adManager::customTrace(std::string_view text) const {
    if (allowTrace) platform::Log::write(std::string(LOG_PREFIX) + std::string(text));
}

// The public calls enter their names in calls_ before any check, so refused calls are counted too.
int adManager::count(std::string_view call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

bool adManager::requestRunning() const { return current_ && !current_->done; }

// ---- init and the configuration document ----

void adManager::init(platform::Stage* stage, const std::string& gameId, std::function<void()> bannerReady,
                     std::function<void()> interstitialReady) {
    // Works once per manager; a second call would otherwise start another download and replace the
    // callbacks, and after destroy nothing may start again.
    if (initialised_ || destroyed_) return;
    initialised_ = true;
    // The stage is kept as a weak reference and locked at each use, so the manager does not
    // prolong its life.
    if (stage) stage_ = std::static_pointer_cast<platform::Stage>(stage->self());
    gameId_ = gameId;
    bannerReady_ = std::move(bannerReady);
    interstitialReady_ = std::move(interstitialReady);
    firstReceiveAdMob_ = true;
    // A fresh number every start, so that no cache answers.
    xmlPath_ = xmlSite + gameId_ + ".xml?" + platform::formatNumber(platform::Random::next(RANDOM_STREAM));
    // Without a stage the static measures keep the values they had before.
    if (stage) {
        StageFullScreenWidth = stage->fullScreenWidth();
        StageFullScreenHeight = stage->fullScreenHeight();
        StageHeight = stage->stageHeight();
        StageWidth = stage->stageWidth();
        StageShowsAll = stage->scaleMode() == platform::StageScaleMode::ShowAll;
    }
    customTrace("XML_PATH " + xmlPath_);
    loadXML();
}

void adManager::loadXML() {
    if (xmlPath_.empty() || destroyed_) return;
    configLoad_ = std::make_unique<Load_xml_asset>();
    // The handler may capture this because configLoad_ belongs to the manager, and closing or
    // dropping it discards the handler.
    configLoad_->loadXml(xmlPath_, [this](bool ok, const platform::XmlDocument* document) { onConfiguration(ok, document); });
}

void adManager::onConfiguration(bool ok, const platform::XmlDocument* document) {
    // A second document is ignored: it would add the sources' listeners again and raise the
    // readiness counter a second time.
    if (!ok || !document || configured_) return;  // the download's failure line is written already
    const platform::XmlElement root = document->root();
    config_ = AdConfiguration::read(root, xmlPath_);
    customTrace("Value is " + config_.testModeText);
    customTrace("Testing mode is " + boolText(config_.testing));
    // Set before the set-up steps, so it stays true when one of them throws: showBanner can then
    // still use the configuration, and no other document is taken.
    configured_ = true;
    // A failure from here on (a service that refuses a call) stops the reading at that step.
    setUpBanner();
    std::vector<InterstitialQueue::Source> sources = {
        {std::string(ADMOB), config_.adMobPriority, config_.adMobCap},
        {std::string(ADCOLONY), config_.adColonyPriority, config_.adColonyCap},
        {std::string(ADBUDDIZ), config_.adBuddizPriority, config_.adBuddizCap},
        {std::string(CUSTOM), config_.customPriority, config_.customCap},
        {std::string(ADVUNGLE), config_.adVunglePriority, config_.adVungleCap},
    };
    auto queue = InterstitialQueue::build(config_.interstitialActive, std::move(sources),
                                          [](int n) { return platform::Random::between(RANDOM_STREAM, 0, n - 1); });
    // An empty queue is a different case from no queue: with a valid mode but no slots the gate
    // still opens, and each request then completes through the empty-source branch of
    // showInterstitial.
    if (!queue) return;  // no valid mode: no interstitials this run
    interstitialArrayFinal_ = std::move(*queue);
    if (config_.interstitialActive == InterstitialQueue::RANDOM)
        for (const auto& name : interstitialArrayFinal_) customTrace("interstitialArrayFinal random " + name);
    setUpSources();
    openGate();
}

void adManager::setUpBanner() {
    if (config_.bannerActive == ADMOB) {
        // This runs before setUpSources, so when AdMob serves the banner its client is initialised
        // with the banner's unit, and setUpAdMobInterstitial finds it ready and only loads its
        // own.
        initAdMob(config_.adMobBanner);
    } else if (config_.bannerActive == CUSTOM) {
        bannerLoad_ = std::make_unique<Load_xml_asset>();
        const std::string link = config_.customAdBannerLink;
        bannerLoad_->loadXml(link, [this, link](bool ok, const platform::XmlDocument* document) {
            if (ok && document) customTrace("XML Load Complete Banner " + link);
            onBannerDocument(ok, document);
        });
    }
}

// Starts just the sources that hold at least one slot, each of them once however many slots it
// has. The counter goes up before each set-up, so that a readiness report made from inside the
// set-up finds its source already counted. With AdColony and AdMob in the queue it goes to 1, then
// to 2.
void adManager::setUpSources() {
    auto has = [this](std::string_view name) {
        return std::find(interstitialArrayFinal_.begin(), interstitialArrayFinal_.end(), name) != interstitialArrayFinal_.end();
    };
    if (has(ADCOLONY)) {
        ++interstitalConterReady_;
        setUpAdColony();
    }
    if (has(ADMOB)) {
        ++interstitalConterReady_;
        setUpAdMobInterstitial();
    }
    if (has(ADBUDDIZ)) {
        ++interstitalConterReady_;
        setUpAdBuddiz();
    }
    if (has(ADVUNGLE)) {
        ++interstitalConterReady_;
        setUpVungle();
    }
    if (has(CUSTOM)) {
        ++interstitalConterReady_;
        setUpCustomInterstitial();
    }
}

// ---- the pacing gate ----

void adManager::openGate() {
    // The gate begins open and the timer is only prepared here; it first runs when a request is
    // accepted. The interval is given in seconds, so 30 becomes a single shot of 30000
    // milliseconds.
    canShowInterstitial_ = true;
    myInterstitialTimer_ = platform::make<platform::Timer>(config_.interstitialInterval * 1000.0, 1);
    myInterstitialTimer_->addEventListener(platform::TimerEvent::TIMER_COMPLETE, listener(this, &adManager::onGateTimer));
}

void adManager::onGateTimer() { canShowInterstitial_ = true; }

// ---- the banner ----

void adManager::showBanner(std::string_view position) {
    calls_.emplace_back(SHOW_BANNER);
    // Follows the last call, even one refused below. Whether a banner has been requested from its
    // source is showActive_.
    bannerShown_ = true;
    if (destroyed_) return;
    if (inShowBanner_) {
        // A report that came inside the call (a full-screen banner that failed at once).
        customTrace("showBanner already running, not again");
        return;
    }
    inShowBanner_ = true;
    // bannerBack and earlyBanner pass bannerPosition_ itself as the argument, so the view may
    // point into the string being assigned; the temporary string copies the text first. An empty
    // position means the top.
    bannerPosition_ = std::string(position.empty() ? TOP : position);
    customTrace("bannerPosition " + bannerPosition_);
    customTrace("bannerType " + config_.bannerActive);
    if (configured_) {
        if (config_.bannerActive == ADMOB && adMob_) {
            // showActive_ is still false on the first configured call, which creates the smart
            // banner; later calls only make that banner visible again.
            if (showActive_) {
                try {
                    adMob_->setBannerVisible(true);
                } catch (const std::exception&) {
                    customTrace("There is a problem with the adMob banner");
                    customTrace("Can't make AdMob banner visible");
                }
            } else if (bannerPosition_ == TOP || bannerPosition_ == BOTTOM) {
                using Align = platform::adsdk::AdMob;
                adMob_->showSmartBanner(Align::HorizontalAlign::Center,
                                        bannerPosition_ == TOP ? Align::VerticalAlign::Top : Align::VerticalAlign::Bottom);
            }
            customTrace("show adMob banner request!!!");
        } else if (config_.bannerActive == ADBUDDIZ) {
            customTrace("Show AdBuddiz ...");
            if (!adBuddiz_) adBuddiz_ = std::make_shared<platform::adsdk::AdBuddiz>(stage_.lock().get());
            adBuddiz_->showAd();
        } else if (config_.bannerActive == CUSTOM) {
            if (myCustomAdBanner_) myCustomAdBanner_->showBanner(bannerPosition_);
            else customTrace("Custom Banner not loaded yet ....");
        }
        // Stays true through hideBanner: it records that the banner has been requested in this
        // run, which is what bannerBack asks. A call made before the configuration arrives leaves
        // it false, so earlyBanner can still act later.
        showActive_ = true;
    }
    inShowBanner_ = false;
}

void adManager::hideBanner() {
    calls_.emplace_back(HIDE_BANNER);
    bannerShown_ = false;
    // Nothing to hide until a configured showBanner has run. showActive_ is left alone on purpose
    // of the return: bannerBack relies on it once the ad is over.
    if (!showActive_ || destroyed_) return;
    if (config_.bannerActive == ADMOB && adMob_) {
        try {
            adMob_->setBannerVisible(false);
        } catch (const std::exception&) {
            customTrace("There is a problem with the adMob banner");
            customTrace("Can't make AdMob banner invizible");
        }
    } else if (config_.bannerActive == CUSTOM && myCustomAdBanner_) {
        myCustomAdBanner_->hideBanner();
    }
}

// The banner after an ad, once it has been shown in the run. A banner of type "adBuddiz" is
// itself a full-screen ad: bringing it back at the end of an ad would start the next one, and
// that one's end the next, without end.
void adManager::bannerBack() {
    if (!showActive_) return;
    if (config_.bannerActive == ADBUDDIZ) {
        customTrace("AdBuddiz banner is not shown again after an ad");
        return;
    }
    showBanner(bannerPosition_);
}

// ---- interstitial requests ----

void adManager::showInterstitial(std::function<void()> onComplete, std::shared_ptr<platform::DisplayObject> customInterstitalHolder,
                                 std::shared_ptr<platform::DisplayObject> customLoaderHolder) {
    calls_.emplace_back(SHOW_INTERSTITIAL);
    // A request that does not pass completes at once, with its own callback: it never takes the
    // place of the running request's.
    if (!canShowInterstitial_ || destroyed_) {
        customTrace("interstitial is on delay");
        if (onComplete) onComplete();
        customTrace("Completing interstitia...");
        return;
    }
    // The gate alone does not rule out overlap: with an interval of 30 seconds and a video of 45,
    // it opens again while the ad is still running.
    if (requestRunning()) {
        customTrace("interstitial is on delay: one is still running");
        if (onComplete) onComplete();
        customTrace("Completing interstitia...");
        return;
    }
    // The gate closes for every request that gets this far, also for one that finds no slot or a
    // source that is not ready. The timer has a repeat count of 1, so it must be reset before it
    // can run again.
    canShowInterstitial_ = false;
    if (myInterstitialTimer_) {
        myInterstitialTimer_->reset();
        myInterstitialTimer_->start();
    }
    auto request = std::make_shared<Request>();
    request->onComplete = std::move(onComplete);
    request->customInterstitalHolder = std::move(customInterstitalHolder);
    // The slot is spent here, whatever happens next, and no other source is tried in its place.
    // From adMob, custom, adMob this request takes the first, and the next accepted one gets
    // custom.
    if (!interstitialArrayFinal_.empty()) {
        request->source = interstitialArrayFinal_.front();
        interstitialArrayFinal_.erase(interstitialArrayFinal_.begin());
    }
    interstisialActive_ = request->source;
    // Must be set before completeRequest can run, since that compares the request with current_ to
    // decide whether the watchdog is its own.
    current_ = request;
    customTrace("interstisialActive is " + request->source);
    customTrace(std::string("Complete function is ") + (request->onComplete ? "set" : "none"));
    if (request->source.empty()) {
        completeRequest(request);
        customTrace("XML not loaded yet ...");
        customTrace("No more interstitials to show ...");
        return;
    }
    // A source that is not ready ends the request at once, before any loading screen goes up or
    // the banner is hidden.
    if (!sourceReady(request->source)) {
        if (request->source == ADMOB) customTrace("adMob not ready!");
        else if (request->source == ADBUDDIZ) customTrace("AdBuddiz not ready!");
        else if (request->source == ADCOLONY) customTrace("AdColony not ready!");
        else if (request->source == CUSTOM) customTrace("Custom not loaded!");
        else if (request->source == ADVUNGLE) customTrace("AdVungle not ready!");
        completeRequest(request);
        return;
    }
    putUpLoadingScreen(customLoaderHolder);
    // An earlier request can end during its loading screen, when its source reports an end, and
    // its delayed show is then still pending. The new closure shares ownership of its request, so
    // delayedShow can compare it with current_ when the time comes.
    platform::DelayedCall::cancel(loadTimer_);
    loadTimer_ = platform::DelayedCall::schedule(loaderTime, [this, request] {
        loadTimer_ = 0;
        delayedShow(request);
    });
    hideBanner();
    // Sent last, so a listener finds the request current, the delayed show scheduled and the
    // banner hidden.
    platform::Event shown{std::string(vorraAdsEvents::LOADING_PREZENT)};
    dispatchEvent(shown);
}

// A null client means the source was never set up, or was given up, and counts as not ready. The
// custom source is ready as soon as its object has been built; its loaded callback is not awaited.
bool adManager::sourceReady(std::string_view source) const {
    if (source == ADMOB) return adMob_ && adMob_->isInterstitialReady();
    if (source == ADBUDDIZ) return adBuddiz_ && adBuddiz_->isReadyToShowAd();
    if (source == ADCOLONY) return adColony_ && adColony_->isVideoAvailable(config_.adColonyVideoId);
    if (source == CUSTOM) return myCustomAdInterstitial_ != nullptr;
    if (source == ADVUNGLE) return vungle_ && vungle_->isAdAvailable();
    return false;
}

// Takes down any earlier screen first, so that one at most is held. A screen passed by the caller
// is added as it is; only the library's own is stretched over the visible area and has its loader
// centred. If the library gives none, the request goes on without a screen.
void adManager::putUpLoadingScreen(const std::shared_ptr<platform::DisplayObject>& custom) {
    removeLoadingScreen();
    std::shared_ptr<platform::DisplayObject> screen = custom;
    if (!screen) {
        screen = platform::Library::current().create(LOADING_HOLDER);
        if (auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(screen)) {
            if (auto background = box->getChildByName(BACKGROUND)) coverVisibleArea(*background);
            if (auto loader = box->getChildByName(LOADER)) loader->moveTo(StageWidth / 2.0, StageHeight / 2.0);
        }
    }
    customTrace("Start fake Loading interstitial...");
    if (!screen) return;
    myLoadingScreen_ = screen;
    if (auto stage = stage_.lock()) stage->addChild(screen);
}

void adManager::removeLoadingScreen() {
    if (!myLoadingScreen_) return;
    // Emptied before the event goes out, so a listener that comes back here finds nothing to
    // remove and sends no second event. The local pointer keeps the screen alive until it has left
    // its parent.
    auto screen = std::move(myLoadingScreen_);
    myLoadingScreen_.reset();
    platform::Event closed{std::string(vorraAdsEvents::LOADING_CLOSED)};
    dispatchEvent(closed);
    if (auto* parent = screen->parent()) parent->removeChild(screen);
}

void adManager::delayedShow(const std::shared_ptr<Request>& request) {
    // The request may have been completed or replaced while its loading screen was up.
    if (request->done || request != current_) return;
    customTrace("Interstitial Loaded...");
    customTrace("Interstitial Start Show...");
    const std::string& source = request->source;
    // The screen goes before the callback runs, because the callback may ask for a new
    // interstitial with a screen of its own.
    auto nothingShown = [this, &request] {
        removeLoadingScreen();
        completeRequest(request);
    };
    if (source == ADMOB) {
        // Asked again, because loaderTime has passed since showInterstitial checked and the ad may
        // no longer be available.
        const bool ready = adMob_ && adMob_->isInterstitialReady();
        customTrace("AdmobInterstitial ready? " + boolText(ready));
        if (!ready) return nothingShown();
        customTrace("Showing preloaded interstitial.");
        // Both steps must come before the client is called, since it may report the start from
        // inside that call. adStarted ignores a request that is not marked as asked, and a
        // watchdog set afterwards would replace the longer wait for the end with the one for the
        // start.
        request->asked = true;
        watch(request, adStartTimeoutTime);
        adMob_->showPendingInterstitial();
    } else if (source == ADBUDDIZ) {
        const bool ready = adBuddiz_ && adBuddiz_->isReadyToShowAd();
        customTrace("AdBuddiz ready? " + boolText(ready));
        if (!ready) return nothingShown();
        request->asked = true;
        watch(request, adStartTimeoutTime);
        adBuddiz_->showAd();
    } else if (source == CUSTOM) {
        request->asked = true;
        // No watchdog is set for this source; the request ends when the ad's close callback
        // reaches onCustomInterstitialClosed.
        if (myCustomAdInterstitial_) myCustomAdInterstitial_->showInterstitial(request->customInterstitalHolder);
        else completeRequest(request);
        removeLoadingScreen();
    } else if (source == ADCOLONY) {
        customTrace("AdColony : Try showing video ad ...");
        request->asked = true;
        // Availability is not checked a second time for AdColony, so if no video starts it is this
        // watchdog that completes the request.
        watch(request, adStartTimeoutTime);
        if (adColony_) adColony_->showVideoAd(config_.adColonyVideoId);
    } else if (source == ADVUNGLE) {
        customTrace("AdVungle : Try showing video ad ...");
        if (!(vungle_ && vungle_->isAdAvailable())) return nothingShown();
        request->asked = true;
        watch(request, adStartTimeoutTime);
        vungle_->displayAd(true, platform::adsdk::Vungle::AndroidOrientation::MatchVideo);
    } else {
        nothingShown();
    }
}

// A request that is done no longer matches, so a late report from its source cannot end it twice.
bool adManager::currentIs(std::string_view source) const { return current_ && !current_->done && current_->source == source; }

// A source reports that its ad is over. Only the request that source serves ends by it.
void adManager::endOfAd(std::string_view source) {
    // Done before the check, because a start report hides the banner even when no request is
    // waiting for that source.
    bannerBack();
    if (!currentIs(source)) return;
    auto request = current_;
    completeRequest(request);
    removeLoadingScreen();
}

void adManager::completeRequest(const std::shared_ptr<Request>& request) {
    if (!request || request->done) return;
    // Set before the callback runs, so a call that comes back here from inside it returns at once.
    request->done = true;
    // There is a single watchdog and it belongs to the current request; completing an older one
    // must not stop it.
    if (request == current_) {
        platform::DelayedCall::cancel(watchdog_);
        watchdog_ = 0;
    }
    // Moved into a local, so whatever the callback has captured is released when this call
    // returns, even if a timer still holds the request.
    auto callback = std::move(request->onComplete);
    request->onComplete = nullptr;
    if (callback) callback();
}

// Gives up an ad whose start or end never comes: the loading screen goes and the request completes.
void adManager::watch(const std::shared_ptr<Request>& request, int ms) {
    // The waits for the start and for the end share this one timer, so setting the second replaces
    // the first. A negative time counts as 0.
    platform::DelayedCall::cancel(watchdog_);
    watchdog_ = platform::DelayedCall::schedule(std::max(0, ms), [this, request] {
        watchdog_ = 0;
        if (request->done || request != current_) return;
        customTrace(request->started ? "Interstitial never ended: " + request->source
                                     : "Interstitial never started: " + request->source);
        bannerBack();
        completeRequest(request);
        removeLoadingScreen();
    });
}

void adManager::adStarted(std::string_view source) {
    // Swaps the wait for a start for the wait for an end. Only the first report of a request that
    // was handed to its client counts, so a repeated one cannot put off the time-out.
    if (!currentIs(source) || !current_->asked || current_->started) return;
    current_->started = true;
    watch(current_, adEndTimeoutTime);
}

void adManager::readinessReport(std::string_view word) {
    // A source counts as settled whether it has loaded or failed. With three sources the counter
    // goes 3, 2, 1, 0, and interstitialReady_ is called at 0. Later reports, such as the one for
    // an AdMob ad reloaded after a dismissal, take it below zero, where the comparison no longer
    // matches.
    --interstitalConterReady_;
    // Written straight to the log, so unlike customTrace it appears even when allowTrace is off.
    platform::Log::write("interstitalConterReady " + std::string(word) + " " + std::to_string(interstitalConterReady_));
    if (interstitalConterReady_ == 0 && interstitialReady_) interstitialReady_();
}

void adManager::earlyBanner() {
    // AdColony's status events and Vungle's availability lead here. showBanner sets showActive_,
    // so this puts the AdMob banner up only if it has not been requested before.
    if (!showActive_ && config_.bannerActive == ADMOB && bannerReady_) showBanner(bannerPosition_);
}

// ---- AdMob ----

void adManager::initAdMob(const std::string& unitId) {
    // One client serves both the banner and the interstitials; adMobInitialized_ keeps the second
    // user from initialising it again and adding every listener twice.
    if (!adMob_) adMob_ = std::make_shared<platform::adsdk::AdMob>(stage_.lock().get());
    adMobInitialized_ = true;
    adMob_->init(unitId);
    adMob_->setChildDirected(true);
    if (config_.testing) {
        adMob_->addTestDevice(adMob_->currentDeviceId());
        customTrace("testing enabled adMob...");
    }
    adMob_->addEventListener(AdMobEvent::FAILED_TO_RECEIVE_AD, listener(this, &adManager::onAdMobFailed));
    adMob_->addEventListener(AdMobEvent::RECEIVED_AD, listener(this, &adManager::onAdMobReceived));
    adMob_->addEventListener(AdMobEvent::SCREEN_PRESENTED, listener(this, &adManager::onAdMobPresented));
    adMob_->addEventListener(AdMobEvent::SCREEN_DISMISSED, listener(this, &adManager::onAdMobDismissed));
    adMob_->addEventListener(AdMobEvent::LEAVE_APPLICATION, listener(this, &adManager::onAdMobLeave));
}

void adManager::setUpAdMobInterstitial() {
    if (!adMobInitialized_) initAdMob(config_.adMobInterstitial);
    // Tells onAdMobDismissed that interstitials are in use; when AdMob serves only the banner, a
    // dismissed screen must not load one.
    adMobInterstitialSetUp_ = true;
    adMob_->loadInterstitial(config_.adMobInterstitial, false);
}

void adManager::onAdMobFailed(AdMobEvent& e) {
    // A failed load settles the source as well, since otherwise the counter would wait for it. The
    // request itself is not completed here; that is left to delayedShow or the watchdog.
    if (e.isInterstitial()) readinessReport(ADMOB);
    customTrace("ERROR receiving ad, reason: '" + e.reason() + "'");
    removeLoadingScreen();
}

void adManager::onAdMobReceived(AdMobEvent& e) {
    if (e.isInterstitial()) readinessReport(ADMOB);
    customTrace("Received ad:" + boolText(e.isInterstitial()) + ":" + std::to_string(e.width()) + "x" + std::to_string(e.height()));
    // bannerReady_ is called for the first ad received and not for the refreshes and reloads that
    // follow.
    if (firstReceiveAdMob_) {
        firstReceiveAdMob_ = false;
        if (bannerReady_) bannerReady_();
    }
}

void adManager::onAdMobPresented() {
    customTrace("Screen Presented.");
    hideBanner();
    adStarted(ADMOB);
}

void adManager::onAdMobDismissed() {
    // The request is completed last, so the next interstitial is already loading and the banner
    // restored when the caller's callback runs.
    removeLoadingScreen();
    customTrace("Screen Dismissed.");
    // One interstitial kept loaded for the next slot.
    if (adMobInterstitialSetUp_ && adMob_) adMob_->loadInterstitial(config_.adMobInterstitial, false);
    bannerBack();
    if (currentIs(ADMOB)) completeRequest(current_);
}

void adManager::onAdMobLeave() { customTrace("Leave Application."); }

// ---- AdColony ----

void adManager::setUpAdColony() {
    adColony_ = std::make_shared<platform::adsdk::AdColony>(stage_.lock().get());
    if (!adColony_->isSupported()) return;
    customTrace("AdColony isSuported initializing ...");
    customTrace("adColonyId ... " + config_.adColonyId);
    customTrace("adColonyVideoId ... " + config_.adColonyVideoId);
    // Added before configure, so that a status sent while it runs is not missed.
    adColony_->addEventListener(AdColonyEvent::STATUS, listener(this, &adManager::onAdColonyStatus));
    adColony_->configure(std::string(ADCOLONY_VERSION), config_.adColonyId, {config_.adColonyVideoId});
}

void adManager::onAdColonyStatus(AdColonyEvent& e) {
    const std::string code = e.code();
    customTrace("AdColony Event Triggerd " + code);
    earlyBanner();
    // The start code is compared whole, while the other two are searched for within the text,
    // because those codes can carry further pieces after a "|".
    if (code == AdColonyEvent::AD_STARTED) {
        hideBanner();
        adStarted(ADCOLONY);
    } else if (code.find(AdColonyEvent::AD_FINISHED) != std::string::npos) {
        endOfAd(ADCOLONY);
    } else if (code.find(AdColonyEvent::AVAILABILITY_CHANGE) != std::string::npos) {
        // A code of the form name|true|rest splits into name, true and rest. Only "true" in the
        // second place settles the source; a code without a second piece is passed over by the
        // size check.
        const auto pieces = split(code, '|');
        if (pieces.size() > 1 && pieces[1] == "true") readinessReport(ADCOLONY);
    }
}

// ---- AdBuddiz ----

void adManager::setUpAdBuddiz() {
    customTrace("initAdBuddiz ... " + config_.adBuddizInterstitial);
    // The client may exist already: showBanner creates it when the banner's type is adBuddiz.
    if (!adBuddiz_) adBuddiz_ = std::make_shared<platform::adsdk::AdBuddiz>(stage_.lock().get());
    adBuddiz_->setAndroidPublisherKey(config_.adBuddizInterstitial);
    if (config_.testing) adBuddiz_->setTestModeActive();
    adBuddiz_->cacheAds();
    adBuddiz_->addEventListener(AdBuddizEvent::DID_CACHE_AD, listener(this, &adManager::onAdBuddizCached));
    adBuddiz_->addEventListener(AdBuddizEvent::DID_HIDE_AD, listener(this, &adManager::onAdBuddizHidden));
    adBuddiz_->addEventListener(AdBuddizEvent::DID_FAIL_TO_SHOW_AD, listener(this, &adManager::onAdBuddizFailed));
    adBuddiz_->addEventListener(AdBuddizEvent::DID_SHOW_AD, listener(this, &adManager::onAdBuddizShown));
}

void adManager::onAdBuddizCached() {
    customTrace("AdBuddiz Cashed!");
    readinessReport(ADBUDDIZ);
}

void adManager::onAdBuddizShown() { adStarted(ADBUDDIZ); }

void adManager::onAdBuddizFailed() {
    // A show that fails settles the source and ends its request at once, instead of leaving the
    // caller to wait for the watchdog.
    readinessReport(ADBUDDIZ);
    endOfAd(ADBUDDIZ);
}

void adManager::onAdBuddizHidden() { endOfAd(ADBUDDIZ); }

// ---- Vungle ----

void adManager::setUpVungle() {
    customTrace("Create Vungle....");
    // A failure to create the client is caught here so that setUpSources can go on to the custom
    // source; vungle_ then stays null, and sourceReady answers false for it.
    try {
        vungle_ = platform::adsdk::Vungle::create({config_.adVungleId}, stage_.lock().get());
    } catch (const std::exception&) {
        customTrace("Vungle only works on Android and IOS...");
        vungle_.reset();
    }
    if (vungle_) {
        vungle_->addEventListener(VungleEvent::AD_FINISHED, listener(this, &adManager::onVungleFinished));
        vungle_->addEventListener(VungleEvent::AD_STARTED, listener(this, &adManager::onVungleStarted));
        vungle_->addEventListener(VungleEvent::AD_VIEWED, listener(this, &adManager::onVungleViewed));
        // Nothing reports availability: it is asked once a frame.
        vunglePolling_ = true;
        addEventListener(platform::Event::ENTER_FRAME, listener(this, &adManager::onVungleFrame));
    }
    // Without a client there is nothing to ask; the time-out still counts the source as settled.
    vungleTimeout_ = platform::DelayedCall::schedule(vungleTimeoutTime * 1000.0, [this] {
        vungleTimeout_ = 0;
        onVungleTimeout();
    });
}

// The first frame on which an ad is available cancels the time-out, and the time-out in turn stops
// the polling, so Vungle settles by one of the two paths and is counted once.
void adManager::onVungleFrame() {
    if (!vungle_ || !vungle_->isAdAvailable()) return;
    platform::DelayedCall::cancel(vungleTimeout_);
    vungleTimeout_ = 0;
    earlyBanner();
    customTrace("Vungle is available...");
    readinessReport("Vungle");
    stopVunglePoll();
}

void adManager::onVungleTimeout() {
    customTrace("Vungle TimeOut : To much time to load");
    stopVunglePoll();
    readinessReport("Vungle");
}

void adManager::stopVunglePoll() {
    // Lets destroy and the time-out call this even when no client was created and no frame
    // listener was added.
    if (!vunglePolling_) return;
    vunglePolling_ = false;
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &adManager::onVungleFrame));
}

void adManager::onVungleStarted() {
    customTrace("VungleStart");
    hideBanner();
    adStarted(ADVUNGLE);
}

void adManager::onVungleFinished() {
    customTrace("VungleFinish");
    endOfAd(ADVUNGLE);
}

void adManager::onVungleViewed() { customTrace("VungleViewed"); }

// ---- own image ads ----

void adManager::setUpCustomInterstitial() {
    if (config_.bannerActive == CUSTOM && config_.customAdInterstitialLink == config_.customAdBannerLink) {
        // One download serves both.
        interstitialFromBanner_ = true;
        // The interstitial is built later by onBannerDocument, which reads the flag when the
        // banner's document arrives.
        return;
    }
    interstitialLoad_ = std::make_unique<Load_xml_asset>();
    const std::string link = config_.customAdInterstitialLink;
    interstitialLoad_->loadXml(link, [this, link](bool ok, const platform::XmlDocument* document) {
        if (!ok || !document) return;
        customTrace("XML Load Complete Interstitial " + link);
        onInterstitialDocument(ok, document);
    });
}

// The document is a local of Load_xml_asset::finish, so the pointer must not be kept after this
// call. The banner is built first, then the interstitial if both share one link.
void adManager::onBannerDocument(bool ok, const platform::XmlDocument* document) {
    if (!ok || !document) return;
    CustomAdDocument doc(document->root(), config_.customAdBannerLink);
    buildCustomBanner(doc);
    if (interstitialFromBanner_) {
        customTrace("Xml Load Interstitial - Same as banner");
        buildCustomInterstitial(doc);
    }
}

void adManager::onInterstitialDocument(bool ok, const platform::XmlDocument* document) {
    if (!ok || !document) return;
    buildCustomInterstitial(CustomAdDocument(document->root(), config_.customAdInterstitialLink));
}

void adManager::buildCustomBanner(const CustomAdDocument& document) {
    // Built once; another document leaves the existing banner in place.
    if (myCustomAdBanner_) return;
    myCustomAdBanner_ = platform::make<customAdBanner>(stage_.lock().get());
    myCustomAdBanner_->myParent = this;
    // Copied at this moment, so a later change of allowTrace on the manager does not reach the
    // banner.
    myCustomAdBanner_->allowTrace = allowTrace;
    myCustomAdBanner_->init(document);
    // A document that lists no banners does not count as ready.
    if (!myCustomAdBanner_->bannersArray().empty() && bannerReady_) bannerReady_();
}

void adManager::buildCustomInterstitial(const CustomAdDocument& document) {
    if (myCustomAdInterstitial_) return;
    myCustomAdInterstitial_ = platform::make<customAdInterstitial>(stage_.lock().get());
    myCustomAdInterstitial_->allowTrace = allowTrace;
    // The first callback is for closing, the second for loading. Both capture this, so destroy has
    // to shut the interstitial down along with the manager.
    myCustomAdInterstitial_->init(document, [this] { onCustomInterstitialClosed(); }, [this] { onCustomInterstitialLoaded(); });
}

void adManager::onCustomInterstitialLoaded() { readinessReport("customAd"); }

// Does not go through endOfAd, as delayedShow took the loading screen down when it handed over to
// the custom ad.
void adManager::onCustomInterstitialClosed() {
    bannerBack();
    if (currentIs(CUSTOM)) completeRequest(current_);
}

// ---- the end of the run ----

void adManager::destroy() {
    if (destroyed_) return;
    // Set before anything is taken apart, so that calls which arrive during the teardown are
    // refused: showBanner returns, and showInterstitial completes at once.
    destroyed_ = true;
    if (configLoad_) configLoad_->close();
    if (bannerLoad_) bannerLoad_->close();
    if (interstitialLoad_) interstitialLoad_->close();
    // The scheduled closures capture this, so none of them may be left to fire after the manager
    // is gone.
    for (auto id : {loadTimer_, watchdog_, vungleTimeout_})
        if (id) platform::DelayedCall::cancel(id);
    loadTimer_ = watchdog_ = vungleTimeout_ = 0;
    stopVunglePoll();
    if (myInterstitialTimer_) {
        myInterstitialTimer_->stop();
        myInterstitialTimer_->removeAllListeners();
        myInterstitialTimer_.reset();
    }
    canShowInterstitial_ = false;
    // Removed directly and not through removeLoadingScreen, so no LOADING_CLOSED event is sent
    // during the teardown.
    if (myLoadingScreen_) {
        if (auto* parent = myLoadingScreen_->parent()) parent->removeChild(myLoadingScreen_);
        myLoadingScreen_.reset();
    }
    if (myCustomAdBanner_) myCustomAdBanner_->destroy();
    if (myCustomAdInterstitial_) myCustomAdInterstitial_->destroy();
    // The listeners lead back to this object, so they are removed before the clients are released,
    // in case a client is still held elsewhere.
    for (auto* client : std::initializer_list<platform::EventDispatcher*>{adMob_.get(), adColony_.get(), adBuddiz_.get(), vungle_.get()})
        if (client) client->removeAllListeners();
    adMob_.reset();
    adColony_.reset();
    adBuddiz_.reset();
    vungle_.reset();
    // The running request is dropped without being completed: its callback is not called once the
    // manager has been destroyed.
    current_.reset();
}

}  // namespace ads

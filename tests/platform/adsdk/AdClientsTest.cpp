// The four simulated ad clients, driven directly on a hand-moved clock: what each answers, what
// it reports and when, and what it draws on the stage's native layer, under each behaviour the
// settings can give it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/adsdk/AdBuddiz.h"
#include "platform/adsdk/AdBuddizEvent.h"
#include "platform/adsdk/AdClientError.h"
#include "platform/adsdk/AdColony.h"
#include "platform/adsdk/AdColonyEvent.h"
#include "platform/adsdk/AdMob.h"
#include "platform/adsdk/AdMobEvent.h"
#include "platform/adsdk/AdView.h"
#include "platform/adsdk/Vungle.h"
#include "platform/adsdk/VungleEvent.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/Timer.h"

using namespace platform;
using namespace platform::adsdk;

namespace {

// Drives the simulated ad clients through a shared fixture that owns the clock, the stage and a
// log of reports. A test puts its settings in place, makes a client on the stage, and lets
// record() turn the client's events into strings in log_. Loads wait in the DelayedCall queue, and
// nothing there comes due until advance() ticks it. Settings, queue and random seed are
// process-wide, so the fixture resets them for each test; the views a client draws are checked on
// the stage's native layer.
class AdClientsTest : public ::testing::Test {
protected:
    // Resetting here as well as in TearDown protects a test from whatever ran earlier in the
    // process. The queue restarts at 0 to agree with now_, and the fixed seed makes random draws
    // repeat from run to run.
    void SetUp() override {
        Settings::current().reset();
        DelayedCall::resetAll(0);
        Random::seed(5);
    }
    // Clients made in a test body are already destroyed by now, while stage_ still exists.
    void TearDown() override {
        DelayedCall::resetAll(0);
        Settings::current().reset();
    }
    // Moves the clock in steps of at most 33 ms, about a frame each, and cuts the last step to
    // land exactly on the end: advance(40) from 0 ticks at 33 and 40. Small steps let work queued
    // by one tick come due in a later one within the same call.
    void advance(double ms) {
        const double end = now_ + ms;
        while (now_ < end) {
            now_ = std::min(end, now_ + 33);
            DelayedCall::tick(now_);
        }
    }
    void set(const std::string& key, const std::string& value) { Settings::current().set(key, value); }
    // Every report of a client as "type" or "type:detail".
    template <class E>
    void record(EventDispatcher& client, std::string_view type, std::function<std::string(E&)> detail = {}) {
        // The type is copied into a string because the listener outlives the view passed in. An
        // event that is not an E is logged by its type alone. The listener holds this, so a client
        // must not report after the fixture has gone.
        client.addEventListener(type, [this, t = std::string(type), detail](Event& e) {
            auto* typed = dynamic_cast<E*>(&e);
            log_.push_back(detail && typed ? t + ":" + detail(*typed) : t);
        });
    }

    // Only advance() changes it, and it has to start at the time SetUp gives to
    // DelayedCall::resetAll.
    double now_ = 0;
    std::vector<std::string> log_;
    std::shared_ptr<Stage> stage_ = make<Stage>(720, 1280);
};

}  // namespace

TEST_F(AdClientsTest, Simulation_ReadsFillLatencyAndFailureFromTheSettings) {
    set("adColonyFill", "0.25");
    set("adColonyLatency", "400");
    set("adColonyFailure", "silent");
    set("vungleFill", "lots");  // no number: the default stays
    // The name is the prefix of the setting keys, so "adColony" reads adColonyFill,
    // adColonyLatency and adColonyFailure, and clients do not affect each other's values.
    const auto colony = AdSimulation::fromSettings("adColony");
    EXPECT_DOUBLE_EQ(colony.fill, 0.25);
    EXPECT_DOUBLE_EQ(colony.latencyMs, 400);
    EXPECT_EQ(colony.failure, AdSimulation::Failure::Silent);
    const auto vungle = AdSimulation::fromSettings("vungle");
    EXPECT_DOUBLE_EQ(vungle.fill, AdSimulation::DEFAULT_FILL);
    EXPECT_EQ(vungle.failure, AdSimulation::Failure::None);
}

TEST_F(AdClientsTest, AdMob_LoadsAfterItsLatency_ShowsFullScreen_AndReportsEachStep) {
    set("adMobLatency", "500");
    AdMob admob(stage_.get());
    record<AdMobEvent>(admob, AdMobEvent::RECEIVED_AD, [](AdMobEvent& e) { return e.isInterstitial() ? "i" : "b"; });
    record<AdMobEvent>(admob, AdMobEvent::FAILED_TO_RECEIVE_AD, [](AdMobEvent& e) { return e.reason(); });
    record<AdMobEvent>(admob, AdMobEvent::SCREEN_PRESENTED);
    record<AdMobEvent>(admob, AdMobEvent::SCREEN_DISMISSED);
    admob.init("unit-1");
    // Registering the client's own device id is what switches testing on.
    admob.addTestDevice(admob.currentDeviceId());
    EXPECT_TRUE(admob.testing());
    admob.loadInterstitial("unit-1", false);
    // With a latency of 500 ms, the ad is still out at 400 ms and has arrived at 600 ms.
    advance(400);
    EXPECT_FALSE(admob.isInterstitialReady());
    advance(200);
    ASSERT_TRUE(admob.isInterstitialReady());
    admob.showPendingInterstitial();
    // Showing uses up the loaded ad, so another show needs another load.
    EXPECT_FALSE(admob.isInterstitialReady());
    ASSERT_TRUE(admob.showingFullScreen());
    // The full-screen view is the native layer's modal view while it shows; closing it must take
    // it off the layer as well.
    EXPECT_EQ(stage_->nativeLayer()->modalView(), admob.fullScreenView());
    advance(40);
    admob.closeFullScreen();
    EXPECT_FALSE(admob.showingFullScreen());
    EXPECT_EQ(stage_->nativeLayer()->numChildren(), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{std::string(AdMobEvent::RECEIVED_AD) + ":i", std::string(AdMobEvent::SCREEN_PRESENTED),
                                              std::string(AdMobEvent::SCREEN_DISMISSED)}));
}

TEST_F(AdClientsTest, AdMob_FailureModes) {
    struct Case {
        const char* failure;
        const char* fill;
        bool throwsOnInit;
        std::vector<std::string> reports;
        bool ready;
    };
    const std::string failed = std::string(AdMobEvent::FAILED_TO_RECEIVE_AD);
    // Fill 0 gives a no-fill report although nothing is broken. The other rows use fill 1, so that
    // their outcome comes from the failure mode and not from a missing ad.
    const std::vector<Case> cases = {
        {"none", "0", false, {failed + ":" + std::string(AdMob::NO_FILL)}, false},
        {"error", "1", false, {failed + ":" + std::string(AdMob::INTERNAL_ERROR)}, false},
        {"refuse", "1", true, {}, false},
        {"silent", "1", false, {}, true},  // ready, but it never says so
    };
    // Each pass makes its own client after its settings are in place, and clears the log so that
    // reports from the pass before do not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        log_.clear();
        set("adMobFailure", c.failure);
        set("adMobFill", c.fill);
        AdMob admob(stage_.get());
        record<AdMobEvent>(admob, AdMobEvent::RECEIVED_AD);
        record<AdMobEvent>(admob, AdMobEvent::FAILED_TO_RECEIVE_AD, [](AdMobEvent& e) { return e.reason(); });
        if (c.throwsOnInit) {
            EXPECT_THROW(admob.init("unit"), AdClientError);
            // A client that refused init has nothing more to test, so the load below is skipped.
            continue;
        }
        admob.init("unit");
        admob.loadInterstitial("unit", false);
        // No latency is set in this test, so the wait has to outlast the default one.
        advance(2000);
        EXPECT_EQ(log_, c.reports);
        EXPECT_EQ(admob.isInterstitialReady(), c.ready);
        if (c.ready) {
            admob.showPendingInterstitial();  // silent: taken, nothing shown, nothing said
            advance(100);
            EXPECT_FALSE(admob.showingFullScreen());
            EXPECT_TRUE(log_.empty());
        }
    }
}

TEST_F(AdClientsTest, AdMob_SmartBanner_IsAStripAtItsEdge_ThatCanBeHidden) {
    set("adMobLatency", "300");
    AdMob admob(stage_.get());
    record<AdMobEvent>(admob, AdMobEvent::RECEIVED_AD, [](AdMobEvent& e) { return e.isInterstitial() ? "i" : "b"; });
    admob.init("banner-unit");
    admob.showSmartBanner(AdMob::HorizontalAlign::Center, AdMob::VerticalAlign::Bottom);
    advance(400);
    ASSERT_TRUE(admob.bannerVisible());
    // The strip is looked up by name on the native layer, where a banner sits above the game's own
    // display list.
    auto strip = std::dynamic_pointer_cast<AdView>(stage_->nativeLayer()->getChildByName(AdView::BANNER_NAME));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->title(), "AdMob");
    EXPECT_EQ(AdView::bannerHeight(720, 1280), 100);  // 50 dp at a density of 2
    EXPECT_EQ(AdView::bannerHeight(1280, 720), 64);   // a short screen: 32 dp
    // y is the strip's top edge: 1280 less its height of 100 puts it at 1180, flush with the
    // bottom of the stage.
    EXPECT_DOUBLE_EQ(strip->y(), 1280 - 100);
    admob.setBannerVisible(false);
    // Hiding keeps the same view and only makes it invisible. It adds no report, so the log below
    // holds the single banner arrival.
    EXPECT_FALSE(strip->visible());
    EXPECT_EQ(log_, (std::vector<std::string>{std::string(AdMobEvent::RECEIVED_AD) + ":b"}));
    set("adMobFailure", "error");
    AdMob broken(stage_.get());
    // In error mode this call throws, whereas a failed load in the same mode is reported by an
    // event; a caller has to handle both.
    EXPECT_THROW(broken.setBannerVisible(true), AdClientError);
}

TEST_F(AdClientsTest, AdColony_StatusCodes_FromAvailabilityToTheEndOfAVideo) {
    set("adColonyLatency", "200");
    AdColony colony(stage_.get());
    record<AdColonyEvent>(colony, AdColonyEvent::STATUS, [](AdColonyEvent& e) { return e.code(); });
    ASSERT_TRUE(colony.isSupported());
    colony.configure("1.0", "app", {"zone"});
    // 300 ms passes the latency of 200 ms, so the zone's video is available and the first
    // availability report is in the log.
    advance(300);
    EXPECT_TRUE(colony.isVideoAvailable("zone"));
    // A zone that was not passed to configure() has no video, however long the wait.
    EXPECT_FALSE(colony.isVideoAvailable("other"));
    colony.showVideoAd("zone");
    advance(40);
    ASSERT_TRUE(colony.showingFullScreen());
    colony.closeFullScreen();
    // The first video was used up and only about 40 ms have gone by, less than the 200 ms a new
    // one takes.
    colony.showVideoAd("zone");  // nothing left to play
    advance(40);
    const std::string s = std::string(AdColonyEvent::STATUS) + ":";
    // Starting the video reports its zone unavailable before AdStarted. The second show has no
    // AdStarted at all, only a finish marked notShown, so a caller waiting for the finish is still
    // answered.
    EXPECT_EQ(log_, (std::vector<std::string>{s + "AdAvailabilityChange|true|zone", s + "AdAvailabilityChange|false|zone",
                                              s + "AdStarted", s + "AdFinished|zone|shown", s + "AdFinished|zone|notShown"}));
    advance(300);  // a new video comes
    EXPECT_TRUE(colony.isVideoAvailable("zone"));
    set("adColonyFailure", "error");
    // The two modes differ in where they show: error answers through isSupported(), refuse throws
    // from configure().
    EXPECT_FALSE(AdColony(stage_.get()).isSupported());
    set("adColonyFailure", "refuse");
    EXPECT_THROW(AdColony(stage_.get()).configure("1.0", "app", {"zone"}), AdClientError);
}

TEST_F(AdClientsTest, AdBuddiz_CachesShowsAndHides_AndFailsAtOnceWithNothingCached) {
    set("adBuddizLatency", "250");
    AdBuddiz buddiz(stage_.get());
    record<AdBuddizEvent>(buddiz, AdBuddizEvent::DID_CACHE_AD);
    record<AdBuddizEvent>(buddiz, AdBuddizEvent::DID_SHOW_AD);
    record<AdBuddizEvent>(buddiz, AdBuddizEvent::DID_HIDE_AD);
    record<AdBuddizEvent>(buddiz, AdBuddizEvent::DID_FAIL_TO_SHOW_AD, [](AdBuddizEvent& e) { return e.error(); });
    buddiz.setAndroidPublisherKey("key");
    buddiz.showAd();  // nothing cached yet: the failure comes inside the call
    // Checked before any advance(), which proves that the failure is dispatched inside showAd(). A
    // caller must have its listeners in place before it calls.
    ASSERT_EQ(log_.size(), 1u);
    buddiz.cacheAds();
    // The 300 ms exceed the latency of 250 ms, so caching is complete.
    advance(300);
    ASSERT_TRUE(buddiz.isReadyToShowAd());
    buddiz.showAd();
    advance(40);
    buddiz.closeFullScreen();
    const std::string fail = std::string(AdBuddizEvent::DID_FAIL_TO_SHOW_AD) + ":" + std::string(AdBuddiz::NO_MORE_AVAILABLE_ADS);
    EXPECT_EQ(log_, (std::vector<std::string>{fail, std::string(AdBuddizEvent::DID_CACHE_AD), std::string(AdBuddizEvent::DID_SHOW_AD),
                                              std::string(AdBuddizEvent::DID_HIDE_AD)}));
    advance(300);  // cached again after the hide
    EXPECT_TRUE(buddiz.isReadyToShowAd());
}

TEST_F(AdClientsTest, Vungle_CreationMayFail_AvailabilityIsAsked_AndAShowReportsItsSteps) {
    for (const char* failure : {"error", "refuse"}) {
        set("vungleFailure", failure);
        // For this client both modes throw from create(), so the caller gets no object to ask or
        // listen to.
        EXPECT_THROW((void)Vungle::create({"app"}, stage_.get()), AdClientError) << failure;
    }
    set("vungleFailure", "none");
    // An empty list of ids is refused even with no failure set.
    EXPECT_THROW((void)Vungle::create({}, stage_.get()), AdClientError);
    set("vungleLatency", "600");
    auto vungle = Vungle::create({"app"}, stage_.get());
    record<VungleEvent>(*vungle, VungleEvent::AD_STARTED);
    record<VungleEvent>(*vungle, VungleEvent::AD_VIEWED);
    record<VungleEvent>(*vungle, VungleEvent::AD_FINISHED);
    // A display before availability is dropped without a report and is not kept for later: the log
    // at the end holds the steps of one show only.
    vungle->displayAd(true, Vungle::AndroidOrientation::MatchVideo);  // not yet available: nothing
    advance(700);
    ASSERT_TRUE(vungle->isAdAvailable());
    vungle->displayAd(true, Vungle::AndroidOrientation::MatchVideo);
    advance(40);
    ASSERT_TRUE(vungle->showingFullScreen());
    // The close button of the full-screen view ends it, as a player's tap does.
    auto view = vungle->fullScreenView();
    auto close = view->getChildByName(AdView::CLOSE_BUTTON);
    ASSERT_TRUE(close);
    // The click goes to the button itself, so this covers the view's own wiring, which the
    // closeFullScreen() calls of the other tests bypass.
    MouseEvent click{std::string(MouseEvent::CLICK), 0, 0};
    close->dispatchEvent(click);
    EXPECT_FALSE(vungle->showingFullScreen());
    EXPECT_EQ(log_, (std::vector<std::string>{std::string(VungleEvent::AD_STARTED), std::string(VungleEvent::AD_VIEWED),
                                              std::string(VungleEvent::AD_FINISHED)}));
}

TEST_F(AdClientsTest, AClientThatGoes_TakesItsViewsAndItsPendingReportsWithIt) {
    set("adMobLatency", "500");
    {
        AdMob admob(stage_.get());
        admob.init("u");
        admob.showSmartBanner(AdMob::HorizontalAlign::Center, AdMob::VerticalAlign::Top);
        admob.loadInterstitial("u", false);
        // The banner and the interstitial each wait as a separate pending load.
        EXPECT_EQ(admob.pendingCount(), 2u);
        advance(600);
        // Both loads are through after 600 ms, but only the banner has a view: an interstitial
        // adds none until it is shown.
        EXPECT_EQ(stage_->nativeLayer()->numChildren(), 1);
        // This load is still waiting when the block ends, so the client is destroyed with one view
        // on the layer and one call in the queue.
        admob.loadInterstitial("u", false);
    }
    EXPECT_EQ(stage_->nativeLayer()->numChildren(), 0);
    // A call left behind would run later against a destroyed client, so the queue must be empty as
    // soon as the client goes.
    EXPECT_EQ(DelayedCall::pendingCount(), 0u);
}

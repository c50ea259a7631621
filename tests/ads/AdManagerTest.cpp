// The ad manager over the simulated services and the ad tests' server: the document's arrival
// and failures, the banner types, the pacing gate, the queue of the run, one request from the
// loading screen to the end of its ad, and every kind of source that does not answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdRun.h"
#include "AdServer.h"
#include "ads/adManager.h"
#include "ads/vorraAdsEvents.h"
#include "platform/adsdk/AdBuddiz.h"
#include "platform/adsdk/AdColony.h"
#include "platform/adsdk/AdColonyEvent.h"
#include "platform/adsdk/AdMob.h"
#include "platform/adsdk/AdMobEvent.h"
#include "platform/adsdk/AdView.h"
#include "platform/adsdk/Vungle.h"
#include "platform/display/NativeLayer.h"

using adtests::AdRun;
using adtests::AdServer;
using adtests::configuration;
using platform::adsdk::AdView;

namespace {

// Serves a configuration document in a folder of its own; answers the folder.
std::string serve(const std::string& document) {
    auto& server = AdServer::shared();
    const std::string folder = server.folder();
    // The file is named after the game id because the manager builds its address from the folder
    // and that id. A document under another name would not be found.
    server.write(folder + std::string(adtests::GAME_ID) + ".xml", document);
    return folder;
}

// Short latencies for the four services, so that the advances of a few hundred milliseconds in the
// tests are enough for them to answer.
const AdRun::Settings FAST = {{"adMobLatency", "100"}, {"adColonyLatency", "100"}, {"adBuddizLatency", "100"},
                              {"vungleLatency", "100"}};

// Takes the base by value, so FAST itself stays unchanged. The extra settings are appended and not
// merged: a key present in both lists would appear twice.
AdRun::Settings with(AdRun::Settings base, const AdRun::Settings& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Finds the strip by its name on the native layer. The result is null while no banner has been put
// up, and a hidden banner is still found.
std::shared_ptr<AdView> banner(AdRun& run) {
    return std::dynamic_pointer_cast<AdView>(run.nativeLayer().getChildByName(AdView::BANNER_NAME));
}

// The full-screen ad on the native layer, if one is up.
std::shared_ptr<AdView> fullScreen(AdRun& run) {
    return std::dynamic_pointer_cast<AdView>(run.nativeLayer().modalView());
}

}  // namespace

TEST(AdManager, TheDocumentsAddress_IsTheFolderAndTheAppIdWithAFreshNumber) {
    // The tests here fetch their documents from this server, so there is no point in going on
    // without it.
    ASSERT_TRUE(AdServer::shared().running());
    AdRun run(serve("<ads/>"));
    const std::string& address = run.ads->documentAddress();
    const std::string prefix = AdServer::shared().url("/case");
    EXPECT_EQ(address.rfind(prefix, 0), 0u);
    const auto q = address.find(std::string(adtests::GAME_ID) + ".xml?");
    ASSERT_NE(q, std::string::npos);
    // The 5 skips the ".xml?" after the game id, which leaves the bare number for stod. The number
    // must lie in [0, 1).
    const double number = std::stod(address.substr(q + std::string(adtests::GAME_ID).size() + 5));
    EXPECT_GE(number, 0.0);
    EXPECT_LT(number, 1.0);
    EXPECT_TRUE(run.log.contains("[ADS XML]: XML_PATH " + address));
}

TEST(AdManager, WithoutAUsableDocument_NothingShows_AndEveryRequestCompletesAtOnce) {
    // The first two rows have no readable document and must log the not-found line. The last two
    // are read correctly but name nothing that can be shown, so they count as configured.
    struct Case {
        const char* behaviour;
        std::string folder;
        bool configured;
        bool notFoundLine;
    };
    auto& server = AdServer::shared();
    const std::string malformed = server.folder();
    // The closing tag lacks its final bracket, so the parse fails although the banner element
    // before it is complete.
    server.write(malformed + std::string(adtests::GAME_ID) + ".xml", "<ads><banner active=\"adMob\"></ads");
    const Case cases[] = {
        {"no document", server.folder(), false, true},
        {"malformed XML", malformed, false, true},
        {"only the root", serve("<ads/>"), true, false},
        {"an ordering mode outside the three", serve(configuration(R"(active="none")", R"(active="sequential" adMobPriority="1" adMobCap="3")")),
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        AdRun run(c.folder, FAST);
        EXPECT_EQ(run.ads->configured(), c.configured);
        EXPECT_EQ(run.log.contains("XML NOT FOUND !!! " + run.ads->documentAddress()), c.notFoundLine);
        run.ads->showBanner();
        // The wish for a banner is recorded once a document has been read, even if that document
        // has no banner to show.
        EXPECT_EQ(run.ads->showActive(), c.configured);
        // Holds for the malformed document that names an adMob banner, and for the "sequential"
        // mode, whose priority and cap would otherwise give adMob slots.
        EXPECT_FALSE(run.ads->adMob());  // no service set up
        for (int i = 0; i < 3; ++i) {
            run.ads->showInterstitial(run.counted());
            // Checked before the clock moves: the completion has to run inside the request itself,
            // or the game would wait for an ad that cannot come.
            EXPECT_EQ(run.completions, i + 1);
            EXPECT_FALSE(run.loadingUp());
            run.advance(1000);
        }
        EXPECT_EQ(run.nativeLayer().numChildren(), 0);
    }
}

TEST(AdManager, AdMobBanner_ShowsAtItsFirstEdge_HidesAndComesBack) {
    AdRun run(serve(configuration(R"(active="adMob" adMob="banner-unit")", R"(active="none")")), FAST);
    run.ads->showBanner(ads::adManager::TOP);
    // Twice the service's latency of 100, so the banner has arrived.
    run.advance(200);
    auto strip = banner(run);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->visible());
    EXPECT_EQ(strip->edge(), AdView::Edge::Top);
    EXPECT_EQ(run.ads->adMob()->unitId(), "banner-unit");
    EXPECT_TRUE(run.ads->adMob()->childDirected());
    run.ads->showBanner(ads::adManager::BOTTOM);  // only recorded: the banner keeps its first edge
    EXPECT_EQ(strip->edge(), AdView::Edge::Top);
    EXPECT_EQ(run.ads->bannerPosition(), "bottom");
    run.ads->hideBanner();
    EXPECT_FALSE(strip->visible());
    // Called without an edge. The same strip is made visible again, so the pointer taken above
    // remains valid for the check.
    run.ads->showBanner();
    EXPECT_TRUE(strip->visible());
}

TEST(AdManager, ShowBannerBeforeTheDocument_CountsOnlyOnceTheDocumentIsRead) {
    auto& server = AdServer::shared();
    const std::string folder = serve(configuration(R"(active="adMob" adMob="u")", R"(active="none")"));
    support::GameHarness::Options o;
    // The manager is built by hand in this test, so that calls can be placed before init and
    // between init and the arrival of the document.
    o.document = false;
    o.ads = true;
    o.settings = FAST;
    support::GameHarness game(o);
    auto manager = std::make_shared<ads::adManager>();
    manager->xmlSite = server.url(folder);
    manager->hideBanner();  // before any showBanner: nothing
    manager->init(&game.stage(), adtests::GAME_ID);
    manager->showBanner("bottom");
    // The two parts of the early call are treated differently: its edge is recorded, while its
    // wish to show is not.
    EXPECT_FALSE(manager->showActive());
    EXPECT_EQ(manager->bannerPosition(), "bottom");
    // Lets the document arrive. The early showBanner is not replayed at that point, so the native
    // layer must still be empty after another 500.
    ASSERT_TRUE(game.settle());
    game.advance(500);
    EXPECT_EQ(game.stage().nativeLayer()->numChildren(), 0);  // the early call showed nothing
    // The same call now counts, because the configuration is known. A host therefore has to ask
    // again once the document is read.
    manager->showBanner();
    EXPECT_TRUE(manager->showActive());
    game.advance(500);
    EXPECT_EQ(game.stage().nativeLayer()->numChildren(), 1);
    // Ends the manager while the stage it was given still exists.
    manager->destroy();
}

// One AdMob object serves both the banner and the interstitial, so the unit it is given first is
// the one that stays.
TEST(AdManager, AdMob_IsInitialisedOnce_WithTheBannersUnitWhenItServesBoth) {
    struct Case {
        std::string banner;
        std::string unit;
    };
    const std::string inter = R"(active="priority" adMob="inter-unit" adMobPriority="1" adMobCap="2")";
    // In the first row both units are present and the banner's wins. In the second no banner is
    // active, so the interstitial's unit is used.
    for (const auto& c : {Case{R"(active="adMob" adMob="banner-unit")", "banner-unit"}, Case{R"(active="none")", "inter-unit"}}) {
        AdRun run(serve(configuration(c.banner, inter)), FAST);
        ASSERT_TRUE(run.ads->adMob());
        // A second set-up for the interstitial would raise this to 2 in the first row.
        EXPECT_EQ(run.ads->adMob()->initCount(), 1);
        EXPECT_EQ(run.ads->adMob()->unitId(), c.unit);
        EXPECT_EQ(run.ads->adMob()->interstitialLoads(), 1);
    }
}

TEST(AdManager, OneRequest_LoadingScreenThenTheAd_ThenTheBannerBackAndOneCompletion) {
    // An interval of 0 keeps the pacing gate out of the way. The 600 x 800 screen has another
    // shape than the stage, which the backdrop check below needs.
    AdRun run(serve(configuration(R"(active="adMob" adMob="b")", R"(active="priority" interval="0" adMob="i" adMobPriority="1" adMobCap="3")")),
              FAST, 600, 800);
    std::vector<std::string> events;
    // Both loading events go into one list, so their order can be checked too. The type is copied
    // into a string held by the listener, since the loop variable is gone when the event comes.
    for (auto type : {ads::vorraAdsEvents::LOADING_PREZENT, ads::vorraAdsEvents::LOADING_CLOSED})
        run.ads->addEventListener(type, [&events, t = std::string(type)] { events.push_back(t); });
    run.ads->showBanner();
    run.advance(300);
    ASSERT_TRUE(banner(run) && banner(run)->visible());

    // The request puts the loading screen up at once and hides the banner, but the ad itself has
    // to wait about two seconds.
    run.ads->showInterstitial(run.counted());
    ASSERT_TRUE(run.loadingUp());
    EXPECT_EQ(run.ads->loadingScreen()->parent(), &run.game.stage());
    // The loading screen must be the last child of the stage, so that it is drawn above the game.
    EXPECT_EQ(run.game.stage().getChildIndex(run.ads->loadingScreen()), run.game.stage().numChildren() - 1);
    // Its backdrop covers the visible area, which is wider than the stage on this screen.
    auto backdrop = std::static_pointer_cast<platform::DisplayObjectContainer>(run.ads->loadingScreen())->getChildByName("background");
    ASSERT_TRUE(backdrop);
    const auto b = backdrop->getBounds(&run.game.stage());
    // The stage is fitted by height: 800 / 1280 = 0.625, and 600 / 0.625 = 960 units are visible
    // across. That is 240 more than the stage's 720, or 120 on each side, so the left edge lies at
    // -120.
    EXPECT_NEAR(b.x, -120, 0.01);
    EXPECT_NEAR(b.y, 0, 0.01);
    EXPECT_NEAR(b.width, 960, 0.01);
    EXPECT_NEAR(b.height, 1280, 0.01);
    EXPECT_FALSE(banner(run)->visible());
    EXPECT_EQ(events, (std::vector<std::string>{"loadingPrezent"}));

    // Together with the next advance this brackets the two-second wait: no ad at 1900, an ad at
    // 2100.
    run.advance(1900);
    EXPECT_FALSE(fullScreen(run));
    run.advance(200);
    auto ad = fullScreen(run);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->title(), "AdMob");
    EXPECT_EQ(run.completions, 0);
    EXPECT_TRUE(run.loadingUp());  // under the ad until it ends

    // The player closes it with its close button.
    ASSERT_TRUE(run.game.tapName("adCloseBtn"));
    // Closing the ad does the whole clean-up in one step: the completion runs, the loading screen
    // goes and the banner returns, with no further advance of the clock.
    EXPECT_FALSE(fullScreen(run));
    EXPECT_EQ(run.completions, 1);
    EXPECT_FALSE(run.loadingUp());
    EXPECT_TRUE(banner(run)->visible());
    EXPECT_EQ(events, (std::vector<std::string>{"loadingPrezent", "loadingClosed"}));
    // Long enough for a leftover timer to fire. A second completion here would resume the game
    // twice.
    run.advance(5000);
    EXPECT_EQ(run.completions, 1);
    EXPECT_EQ(run.ads->adMob()->interstitialLoads(), 2);  // the next one is on its way at once
}

TEST(AdManager, PacingGate_Interval30_LetsTheNextRequestThroughOnlyAfter30Seconds) {
    AdRun run(serve(configuration(R"(active="none")", R"(active="priority" interval="30" adMob="i" adMobPriority="1" adMobCap="5")")),
              FAST);
    // Without this wait the first request would find AdMob not ready and would spend its slot on
    // nothing.
    run.advance(300);  // the services have their ads
    std::vector<bool> passed;
    // Makes one request and notes whether it got through, judged by the loading screen. A request
    // that got through is played to its end, so that the next one is refused by the gate and not
    // by an ad still running.
    auto request = [&] {
        // Cleared each time, so that the delay line checked below must come from the latest
        // request.
        run.log.clear();
        run.ads->showInterstitial(run.counted());
        passed.push_back(run.loadingUp());
        if (run.loadingUp()) {
            run.advance(2100);
            run.ads->adMob()->closeFullScreen();
        }
    };
    request();  // 0 s
    // The first request already used 2100 of these 10000, so the second one comes 10 seconds after
    // it.
    run.advance(10000 - 2100);
    request();  // 10 s
    EXPECT_TRUE(run.log.contains("interstitial is on delay"));
    run.advance(15000);
    request();  // 25 s
    run.advance(6000);
    // At 31 seconds the gate is open again. The refused requests at 10 and 25 seconds did not
    // restart the 30 seconds, or this one would be refused as well.
    request();  // 31 s
    EXPECT_EQ(passed, (std::vector<bool>{true, false, false, true}));
    // Refused requests complete too, so the game goes on in each of the four cases.
    EXPECT_EQ(run.completions, 4);
}

TEST(AdManager, TheQueueIsPerRun_OnceUsedUpEveryPassingRequestCompletesAtOnce) {
    AdRun run(serve(configuration(R"(active="none")", R"(active="priority" interval="0" adMob="i" adMobPriority="1" adMobCap="2")")),
              FAST);
    // A cap of 2 gives two slots for the whole run, and nothing refills them later.
    EXPECT_EQ(run.ads->interstitialArrayFinal(), (std::vector<std::string>{"adMob", "adMob"}));
    run.advance(300);
    for (int i = 0; i < 2; ++i) {
        run.ads->showInterstitial(run.counted());
        ASSERT_TRUE(run.loadingUp()) << i;
        run.advance(2100);
        run.ads->adMob()->closeFullScreen();
        // Gives AdMob time to load its next ad, or the second request would find it not ready.
        run.advance(300);
    }
    run.log.clear();
    // The gate lets this third request pass, but the queue is empty, so it completes without a
    // loading screen.
    run.ads->showInterstitial(run.counted());
    EXPECT_FALSE(run.loadingUp());
    EXPECT_TRUE(run.log.contains("No more interstitials to show ..."));
    EXPECT_EQ(run.completions, 3);
}

TEST(AdManager, ASourceNotReady_SpendsItsSlot_CompletesAtOnce_AndLeavesTheBanner) {
    // AdMob never fills, AdColony does: only every second request can show an ad.
    AdRun run(serve(configuration(R"(active="adMob" adMob="b")",
                                  R"(active="alternative" interval="0" adMob="i" adColony="app" adColonyVideo="zone" adMobPriority="1" adMobCap="2" adColonyPriority="2" adColonyCap="2")")),
              with(FAST, {{"adMobFill", "0"}}));
    run.ads->showBanner();
    run.advance(300);
    std::vector<bool> shown;
    // The queue alternates adMob, adColony, adMob, adColony. Each request takes one slot whether
    // or not the source is ready, so the results follow that pattern.
    for (int i = 0; i < 4; ++i) {
        run.log.clear();
        // The banner check compares counts of hide calls and not visibility, so even a short hide
        // followed by a show would be noticed.
        const int hidesBefore = run.ads->count(ads::adManager::HIDE_BANNER);
        run.ads->showInterstitial(run.counted());
        shown.push_back(run.loadingUp());
        if (run.loadingUp()) {
            run.advance(2100);
            run.ads->adColony()->closeFullScreen();
        } else {
            EXPECT_TRUE(run.log.contains("adMob not ready!"));
            EXPECT_EQ(run.ads->count(ads::adManager::HIDE_BANNER), hidesBefore);  // the banner is not touched
        }
        // Lets AdColony cache its next ad before its second slot comes up.
        run.advance(300);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
    // Two requests ended at once and two with their ads, and each completed exactly once.
    EXPECT_EQ(run.completions, 4);
}

TEST(AdManager, EachServicesEndReport_EndsItsAd) {
    struct Case {
        const char* source;
        std::string interstitial;
        std::string title;
    };
    const Case cases[] = {
        {"adColony", R"(active="priority" adColony="app" adColonyVideo="zone" adColonyPriority="1" adColonyCap="1")", "AdColony"},
        {"adBuddiz", R"(active="priority" adBuddiz="key" adBuddizPriority="1" adBuddizCap="1")", "AdBuddiz"},
        {"adVungle", R"(active="priority" adVungle="app" adVunglePriority="1" adVungleCap="1")", "Vungle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The banner comes from AdMob while the interstitial comes from another service, so the
        // check also covers hiding and restoring a banner across services.
        AdRun run(serve(configuration(R"(active="adMob" adMob="b")", c.interstitial)), FAST);
        run.ads->showBanner();
        run.advance(300);
        run.ads->showInterstitial(run.counted());
        ASSERT_TRUE(run.loadingUp());
        EXPECT_FALSE(banner(run)->visible());
        run.advance(2100);
        auto ad = fullScreen(run);
        ASSERT_TRUE(ad);
        EXPECT_EQ(ad->title(), c.title);
        // The ad stays up with no completion until it is ended. Time alone does not finish it
        // here.
        run.advance(1000);
        EXPECT_EQ(run.completions, 0);
        run.game.back();  // the back key ends a full-screen ad, as the close button does
        EXPECT_FALSE(fullScreen(run));
        EXPECT_EQ(run.completions, 1);
        EXPECT_FALSE(run.loadingUp());
        EXPECT_TRUE(banner(run)->visible());
    }
}

TEST(AdManager, AServiceThatNeverStartsOrNeverEnds_IsGivenUp_AndTheGameIsFreeAgain) {
    struct Case {
        const char* failure;
        std::string interstitial;
    };
    const Case cases[] = {
        {"adMobFailure", R"(active="priority" adMob="i" adMobPriority="1" adMobCap="1")"},
        {"adColonyFailure", R"(active="priority" adColony="app" adColonyVideo="zone" adColonyPriority="1" adColonyCap="1")"},
        {"adBuddizFailure", R"(active="priority" adBuddiz="key" adBuddizPriority="1" adBuddizCap="1")"},
        {"vungleFailure", R"(active="priority" adVungle="app" adVunglePriority="1" adVungleCap="1")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        // Silent: ready when asked, but the show puts nothing up and nothing is ever reported.
        AdRun run(serve(configuration(R"(active="none")", c.interstitial)), with(FAST, {{c.failure, "silent"}}));
        run.advance(300);
        run.ads->showInterstitial(run.counted());
        ASSERT_TRUE(run.loadingUp());
        // The start timeout begins when the show is asked for, after the loading wait of 2000.
        // This stops 500 before the limit, and the next advance of 1000 goes 500 past it.
        run.advance(2000 + run.ads->adStartTimeoutTime - 500);
        EXPECT_TRUE(run.loadingUp());
        EXPECT_EQ(run.completions, 0);
        run.advance(1000);
        EXPECT_FALSE(run.loadingUp());
        // Giving up completes the request like a normal end, so the game is not left behind the
        // loading screen.
        EXPECT_EQ(run.completions, 1);
        EXPECT_TRUE(run.log.contains("Interstitial never started"));
    }
    // An ad that started and then never reported its end.
    AdRun run(serve(configuration(R"(active="none")", cases[1].interstitial)), with(FAST, {{"adColonyFailure", "silent"}}));
    // Set before the request, so that the shorter end limit applies to this ad.
    run.ads->adEndTimeoutTime = 30000;
    run.advance(300);
    run.ads->showInterstitial(run.counted());
    run.advance(2100);
    platform::adsdk::AdColonyEvent started(std::string(platform::adsdk::AdColonyEvent::STATUS), "AdStarted");
    // The report comes after the show was asked for at 2000 and before the start limit, so the
    // manager moves from waiting for a start to waiting for an end.
    run.ads->adColony()->dispatchEvent(started);
    // Passes the start limit. Without the report above the ad would have been given up by now.
    run.advance(run.ads->adStartTimeoutTime + 1000);
    EXPECT_TRUE(run.loadingUp());  // started: it may run long
    // Added to the time already run since the start report, this exceeds the end limit of 30000.
    run.advance(30000);
    EXPECT_FALSE(run.loadingUp());
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.log.contains("Interstitial never ended"));
}

TEST(AdManager, ARequestAtTheClosedGate_KeepsItsOwnCompletion_AndEachRunsOnce) {
    AdRun run(serve(configuration(R"(active="none")", R"(active="priority" interval="0" adMob="i" adMobPriority="1" adMobCap="3")")),
              FAST);
    // One counter for each request, because a shared one could not show whose completion ran.
    int first = 0, second = 0, third = 0;
    run.advance(300);
    run.ads->showInterstitial([&] { ++first; });
    ASSERT_TRUE(run.loadingUp());
    // A refused request must run its own completion and must not replace the one stored for the ad
    // in progress, or the first caller would wait for ever.
    run.ads->showInterstitial([&] { ++second; });  // the gate is closed: this one ends at once
    EXPECT_EQ(second, 1);
    run.advance(100);  // the gate is open again (interval 0), but a request is still running
    run.ads->showInterstitial([&] { ++third; });
    // Here the refusal comes from the running request and not from the gate, with the same result
    // for the caller.
    EXPECT_EQ(third, 1);
    run.advance(2100);
    ASSERT_TRUE(fullScreen(run));
    // The ad is up, but its request has not ended: neither refusal touched the first completion.
    EXPECT_EQ(first, 0);
    ASSERT_TRUE(run.game.tapName("adCloseBtn"));
    EXPECT_EQ(first, 1);
    // A late second end report completes nothing again.
    platform::adsdk::AdMobEvent dismissed(std::string(platform::adsdk::AdMobEvent::SCREEN_DISMISSED), true);
    run.ads->adMob()->dispatchEvent(dismissed);
    // Leaves time for a leftover start limit to run out as well, which must not complete anything
    // either.
    run.advance(15000);
    EXPECT_EQ(std::vector<int>({first, second, third}), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(run.ads->interstitialArrayFinal().size(), 2u);  // the refused ones took no slot
}

TEST(AdManager, AdBuddizBanner_ItsEndNeverStartsAnotherFullScreenAd) {
    const std::string inter = R"(active="priority" interval="0" adBuddiz="key" adBuddizPriority="1" adBuddizCap="3")";
    {
        AdRun run(serve(configuration(R"(active="adBuddiz")", inter)), FAST);
        run.advance(300);
        // A banner of this type is a full-screen ad, so showing it fills the modal view and not a
        // strip.
        run.ads->showBanner();
        ASSERT_TRUE(fullScreen(run));
        EXPECT_EQ(fullScreen(run)->title(), "AdBuddiz");
        ASSERT_TRUE(run.game.tapName("adCloseBtn"));
        run.advance(3000);
        EXPECT_FALSE(fullScreen(run));
        // If the end of the ad brought the banner back, as it does for a strip, another
        // full-screen ad would open, and closing that one the next. The count of 1 shows that no
        // such loop starts.
        EXPECT_EQ(run.ads->adBuddiz()->showRequests(), 1);
        // An interstitial of the same service: its end does not bring the banner back either.
        run.ads->showInterstitial(run.counted());
        run.advance(2100);
        ASSERT_TRUE(fullScreen(run));
        run.ads->adBuddiz()->closeFullScreen();
        run.advance(3000);
        EXPECT_EQ(run.completions, 1);
        // One request for the banner and one for the interstitial. A third would mean that the
        // banner was shown again after the interstitial.
        EXPECT_EQ(run.ads->adBuddiz()->showRequests(), 2);
        EXPECT_FALSE(fullScreen(run));
    }
    {
        // Nothing cached: the show fails inside the call, and that failure is an end of ad.
        AdRun run(serve(configuration(R"(active="adBuddiz")", inter)), with(FAST, {{"adBuddizFill", "0"}}));
        run.ads->showBanner();
        // The failure arrives while showBanner is still running. If it restored the banner it
        // would call the show again from inside itself, so exactly one request is expected.
        EXPECT_EQ(run.ads->adBuddiz()->showRequests(), 1);
        EXPECT_FALSE(fullScreen(run));
    }
}

TEST(AdManager, AVungleThatCannotBeCreated_IsNeverPolled_AndIsNotReady) {
    AdRun run(serve(configuration(R"(active="none")", R"(active="priority" interval="0" adVungle="app" adVunglePriority="1" adVungleCap="2")")),
              with(FAST, {{"vungleFailure", "error"}}));
    EXPECT_TRUE(run.log.contains("Vungle only works on Android and IOS..."));
    // The service object stays null, so later code has to check for it before asking whether an ad
    // is ready.
    EXPECT_FALSE(run.ads->vungle());
    EXPECT_FALSE(run.ads->vunglePolling());
    run.ads->showInterstitial(run.counted());
    EXPECT_TRUE(run.log.contains("AdVungle not ready!"));
    // The slot counts as a source that is not ready, and the request completes at once.
    EXPECT_EQ(run.completions, 1);
    EXPECT_FALSE(run.loadingUp());
    // The limit is kept in seconds and the clock takes milliseconds, hence the factor. Once it has
    // passed, the missing service is taken off the readiness count, so a host that waits for that
    // count is not held up.
    run.advance(run.ads->vungleTimeoutTime * 1000);
    EXPECT_TRUE(run.log.contains("interstitalConterReady Vungle 0"));
}

TEST(AdManager, ReadinessCount_FallsWithEachReport_AndCallsBackOnceAtZero) {
    int ready = 0;
    AdRun run(serve(configuration(R"(active="none")",
                                  R"(active="alternative" interval="0" adMob="i" adColony="app" adColonyVideo="zone" adBuddiz="k" adVungle="v" adMobPriority="1" adMobCap="1" adColonyPriority="2" adColonyCap="1" adBuddizPriority="3" adBuddizCap="1" adVunglePriority="4" adVungleCap="1")")),
              FAST, 720, 1280, {}, [&] { ++ready; });
    // Starts at one for each of the four sources in the queue.
    EXPECT_EQ(run.ads->interstitalConterReady(), 4);
    EXPECT_TRUE(run.ads->vunglePolling());
    // Beyond the latency of 100 of each service, so all four have reported and the count goes from
    // 4 to 0.
    run.advance(500);
    EXPECT_EQ(run.ads->interstitalConterReady(), 0);
    EXPECT_EQ(ready, 1);
    // The polling for Vungle stops once it has reported its ad.
    EXPECT_FALSE(run.ads->vunglePolling());
    EXPECT_TRUE(run.log.contains("interstitalConterReady adColony"));
    EXPECT_TRUE(run.log.contains("interstitalConterReady Vungle"));
    // An availability change to "false" changes nothing; later reports go below zero, silently.
    platform::adsdk::AdColonyEvent off(std::string(platform::adsdk::AdColonyEvent::STATUS), "AdAvailabilityChange|false|zone");
    run.ads->adColony()->dispatchEvent(off);
    EXPECT_EQ(run.ads->interstitalConterReady(), 0);
    // Made without a completion, which is allowed. The slot is AdMob's, as it has the lowest
    // priority number.
    run.ads->showInterstitial();  // AdMob, and its next load after the dismissal reports again
    run.advance(2100);
    run.ads->adMob()->closeFullScreen();
    run.advance(500);
    // The dismissal loads the next ad, and its report takes the count from 0 to -1. The callback
    // is tied to reaching zero, so it does not run again.
    EXPECT_EQ(run.ads->interstitalConterReady(), -1);
    EXPECT_EQ(ready, 1);
}

TEST(AdManager, AnAdMobBannerFailure_TakesTheLoadingScreenDown_TheAdColonyAdStillEndsByItsOwnReport) {
    AdRun run(serve(configuration(R"(active="adMob" adMob="b")",
                                  R"(active="priority" adColony="app" adColonyVideo="zone" adColonyPriority="1" adColonyCap="1")")),
              FAST);
    run.advance(300);
    // The queue holds an AdColony slot, while AdMob serves the banner alone. The failure sent
    // below therefore comes from a service that has no part in this request.
    run.ads->showInterstitial(run.counted());
    ASSERT_TRUE(run.loadingUp());
    platform::adsdk::AdMobEvent failed(std::string(platform::adsdk::AdMobEvent::FAILED_TO_RECEIVE_AD), false, "No fill");
    run.ads->adMob()->dispatchEvent(failed);
    // Removing the loading screen does not cancel the request: the AdColony ad still opens when
    // the two seconds are over.
    EXPECT_FALSE(run.loadingUp());
    run.advance(2100);
    ASSERT_TRUE(fullScreen(run));
    // The banner's failure must not count as the end of the ad, or the game would resume
    // underneath it.
    EXPECT_EQ(run.completions, 0);
    run.ads->adColony()->closeFullScreen();
    EXPECT_EQ(run.completions, 1);
}

TEST(AdManager, RandomMode_ShufflesTheAlternativeList_AndSaysSo) {
    AdRun run(serve(configuration(R"(active="none")",
                                  R"(active="random" adMob="i" adColony="a" adColonyVideo="z" adMobPriority="1" adMobCap="3" adColonyPriority="2" adColonyCap="2")")),
              FAST);
    auto queue = run.ads->interstitialArrayFinal();
    // One line is logged for each slot, and caps of 3 and 2 make five.
    EXPECT_EQ(run.log.count("[ADS XML]: interstitialArrayFinal random "), 5);
    // The shuffled order differs from run to run, so the check is on the contents alone.
    std::sort(queue.begin(), queue.end());
    EXPECT_EQ(queue, (std::vector<std::string>{"adColony", "adColony", "adMob", "adMob", "adMob"}));
}

TEST(AdManager, AServiceThatRefusesItsSetUp_StopsTheReadingThere) {
    AdRun run(serve(configuration(R"(active="adMob" adMob="b")",
                                  R"(active="priority" adColony="a" adColonyVideo="z" adMob="i" adColonyPriority="1" adColonyCap="1" adMobPriority="2" adMobCap="1")")),
              with(FAST, {{"adColonyFailure", "refuse"}}));
    // The refusal logs the same line as a missing document, although the document was read and the
    // manager counts as configured. The line alone therefore does not tell the two cases apart.
    EXPECT_TRUE(run.log.contains("XML NOT FOUND !!! " + run.ads->documentAddress()));
    EXPECT_TRUE(run.ads->configured());
    EXPECT_TRUE(run.ads->adMob() && run.ads->adMob()->initialised());  // the banner was set up before
    EXPECT_EQ(run.ads->adMob()->interstitialLoads(), 0);                // AdMob's interstitial came after AdColony
    // Reading stopped before the interstitials were complete, so they stay off for this run.
    EXPECT_FALSE(run.ads->canShowInterstitial());
    // What was set up before the refusal goes on working, so the banner can still be shown.
    run.ads->showBanner();
    run.advance(300);
    EXPECT_TRUE(banner(run));
}

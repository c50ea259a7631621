// The ad module inside the whole game: the banner follows the hub's rule, entering the village
// asks for an interstitial that stands behind the loading screen and can be closed, and a run
// whose every service fails or stays silent never locks the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdServer.h"
#include "DocumentClass.h"
#include "ads/adManager.h"
#include "ads/customAdBanner.h"
#include "ads/customAdInterstitial.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
#include "support/GameHarness.h"

using adtests::AdServer;
using adtests::configuration;
using com::data::Repository;

namespace {

ads::adManager& manager() { return *DocumentClass::myAds; }

// A configuration with the own banner over one picture, and the given interstitial; answers its folder.
std::string serveGameAds(const std::string& interstitial, const std::string& ownEntries) {
    auto& server = AdServer::shared();
    const std::string folder = server.folder();
    server.writePicture(folder + "strip.png", 320, 50, 0xFFE0409A);
    server.write(folder + "own.xml", "<own><refreshTime value=\"30\"/>" + ownEntries + "</own>");
    server.write(folder + std::string(DocumentClass::APP_ID) + ".xml", configuration(R"(active="custom" custom="own.xml")", interstitial));
    return folder;
}

support::GameHarness::Options gameWithAds(const std::string& folder, std::vector<std::pair<std::string, std::string>> more = {}) {
    support::GameHarness::Options o;
    o.ads = true;
    o.settings = {{"adConfigFolder", AdServer::shared().url(folder)}, {"adMobLatency", "200"}, {"adColonyLatency", "200"},
                  {"adBuddizLatency", "200"}, {"vungleLatency", "200"}};
    o.settings.insert(o.settings.end(), more.begin(), more.end());
    return o;
}

bool bannerOnShow() {
    const auto& banner = manager().myCustomAdBanner();
    return banner && banner->adsContainer() && banner->adsContainer()->visible() && banner->picture();
}

// Nothing of the ad module is in the player's way: no loading screen, no own interstitial,
// no full-screen ad of a service.
bool adsIdle(support::GameHarness& game) {
    const bool inter = manager().myCustomAdInterstitial() && manager().myCustomAdInterstitial()->showing();
    return !manager().loadingScreen() && !inter && !game.stage().nativeLayer()->modalView();
}

// From the title screen, play: the village.
void play(support::GameHarness& game) {
    ASSERT_TRUE(game.settle());
    game.advance(5500);  // the title screen's loading overlay closes and shows the banner
    ASSERT_TRUE(game.tapName("playBtn"));
    game.frames(2);
}

}  // namespace

TEST(AdsInGame, TheBannerFollowsTheHub_AndTheVillageEntryBringsAnInterstitialThatCanBeClosed) {
    const std::string folder = serveGameAds(R"(active="priority" interval="0" adMob="i" adMobPriority="1" adMobCap="5")",
                                            "<b1 image=\"strip.png\" link=\"https://strip.example/\"/>");
    support::GameHarness game(gameWithAds(folder));
    ASSERT_TRUE(game.settle());
    game.advance(5500);
    EXPECT_TRUE(bannerOnShow());  // the title screen's overlay closed: the banner, asked for directly
    ASSERT_TRUE(game.tapName("playBtn"));
    game.frames(2);
    EXPECT_EQ(Repository::GAME_STATE, "villageScreen");
    ASSERT_TRUE(manager().loadingScreen());
    EXPECT_FALSE(bannerOnShow());  // the request hid it
    game.advance(2100);
    ASSERT_TRUE(game.stage().nativeLayer()->modalView());
    // Under the ad the village hears nothing.
    game.advance(4600);
    game.tap(360, 640);
    ASSERT_TRUE(game.tapName("container_mc.dressSalon"));
    game.frames(5);
    EXPECT_EQ(Repository::GAME_STATE, "villageScreen");
    ASSERT_TRUE(game.tapName("adCloseBtn"));
    EXPECT_TRUE(adsIdle(game));
    EXPECT_TRUE(bannerOnShow());  // back after the ad
    // The dress salon: the transition hides the banner, the salon's menu shows it again.
    ASSERT_TRUE(game.tapName("container_mc.dressSalon"));
    game.frames(3);
    EXPECT_FALSE(bannerOnShow());
    game.frames(100);
    EXPECT_EQ(Repository::GAME_STATE, "dressupScreen");
    EXPECT_TRUE(bannerOnShow());
    // Back to the village: a new request, a new ad.
    game.back();
    game.frames(100);
    EXPECT_EQ(Repository::GAME_STATE, "villageScreen");
    EXPECT_TRUE(manager().loadingScreen());
    game.advance(2100);
    ASSERT_TRUE(game.stage().nativeLayer()->modalView());
    game.back();  // the back key closes a full-screen ad, and only the ad
    EXPECT_TRUE(adsIdle(game));
    EXPECT_EQ(Repository::GAME_STATE, "villageScreen");
}

TEST(AdsInGame, EveryServiceFailingOrSilent_NeverLocksTheGame) {
    const std::string every =
        R"(active="alternative" interval="0" adMob="i" adColony="a" adColonyVideo="z" adBuddiz="k" adVungle="v" custom="own.xml")"
        R"( adMobPriority="1" adMobCap="9" adColonyPriority="2" adColonyCap="9" adBuddizPriority="3" adBuddizCap="9")"
        R"( customPriority="4" customCap="9" adVunglePriority="5" adVungleCap="9")";
    const std::string failingPictures =
        "<b1 image=\"gone.png\" link=\"https://x.example/\"/><i1 image=\"gone-too.png\" link=\"https://y.example/\"/>";
    for (const char* failure : {"error", "refuse", "silent"}) {
        SCOPED_TRACE(failure);
        const std::string folder = serveGameAds(every, failingPictures);
        std::vector<std::pair<std::string, std::string>> knobs;
        for (const char* service : {"adMob", "adColony", "adBuddiz", "vungle"}) knobs.emplace_back(std::string(service) + "Failure", failure);
        support::GameHarness game(gameWithAds(folder, knobs));
        play(game);
        game.advance(4600);
        int busy = 0;
        for (int visit = 0; visit < 6; ++visit) {
            SCOPED_TRACE(visit);
            // However the slot's source fails, the way is free again within the give-up time.
            int waited = 0;
            busy += !adsIdle(game);
            while (!adsIdle(game) && waited < 2000 + manager().adStartTimeoutTime + 1000) {
                game.advance(500);
                waited += 500;
            }
            ASSERT_TRUE(adsIdle(game));
            ASSERT_EQ(Repository::GAME_STATE, "villageScreen");
            ASSERT_TRUE(game.tapName("container_mc.dressSalon"));
            game.frames(100);
            ASSERT_EQ(Repository::GAME_STATE, "dressupScreen");
            game.back();
            game.frames(100);
        }
        // Silent services are ready when asked, so their slots do stand behind the loading screen.
        if (std::string(failure) == "silent") {
            EXPECT_GT(busy, 2);
        }
    }
}

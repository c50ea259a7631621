// The hub's add and leave protocol, the transition clip and the banner rule.

#include <cmath>

#include "HubFixture.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/dressupScreen.h"
#include "com/screens/introScreen.h"
#include "com/screens/mainScreen.h"
#include "com/screens/photoScreen.h"
#include "com/screens/playerSelectScreen.h"
#include "com/screens/simonGameScreen.h"
#include "tranzitionAnim.h"

namespace hubtests {

using com::data::Repository;

// Moves the hub from screen to screen and checks what a finished change leaves: one counted
// screen, the matching game state and the transition flag down. A tap or a back starts the change,
// the clip covers the old screen, the hub swaps screens beneath it and the clip opens again, so
// the tests run frames before they look. Much of the state they read is static, on Repository and
// codeIgniter, and the banner rule depends on some of the same flags. Other tests call hub
// operations directly, to reach cases a tap would not.
TEST_F(HubTest, StartsOnTheTitleScreenWithOneScreen) {
    game->frames(2);
    ASSERT_TRUE(hub());
    EXPECT_TRUE(hub()->myIntroScreen);
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_EQ(game->gameState(), "introScreen");
    EXPECT_TRUE(codeIgniter::fromIntro);
    EXPECT_TRUE(Repository::currentCharacter);
}

TEST_F(HubTest, TitleToVillageOpensAtOnceAndAsksForAnInterstitial) {
    toVillage();
    ASSERT_TRUE(hub()->myVillageScreen);
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_FALSE(Repository::transitionIsOpen);
    EXPECT_FALSE(codeIgniter::fromIntro);
    // Nothing clears the count after the boot, so a second request from the title screen would
    // show up here as 2.
    EXPECT_EQ(ads().count(ads::adManager::SHOW_INTERSTITIAL), 1);
    ASSERT_TRUE(hub()->myVillageScreen->transition_mc);
    // Frame 1 is where the clip rests, so the village opened without playing the cover.
    EXPECT_EQ(hub()->myVillageScreen->transition_mc->currentFrame(), 1);
}

TEST_F(HubTest, TransitionCoversFromFrameTwoToFortyAndClearsItsFlagAtEighty) {
    game->frames(1);
    auto clip = platform::make<tranzitionAnim>();
    hub()->addChild(clip);
    bool closed = false, opened = false;
    clip->addEventListener("closed", [&] { closed = true; });
    clip->addEventListener("opened", [&] { opened = true; });
    EXPECT_EQ(clip->totalFrames(), 80);
    EXPECT_EQ(clip->frameOfLabel("close"), 2);
    const int open = clip->frameOfLabel("open");
    EXPECT_GT(open, 40);
    EXPECT_LT(open, 70);
    clip->gotoAndPlay(platform::Value("close"));
    // The flag goes up inside gotoAndPlay, before a single frame has run.
    EXPECT_TRUE(Repository::transitionIsOpen);
    // From frame 2 the cover needs 38 steps to reach 40. Running 45 and still finding 40 shows
    // that the clip stops there and does not run on into its opening.
    game->frames(45);
    EXPECT_TRUE(closed);
    EXPECT_EQ(clip->currentFrame(), 40);
    clip->gotoAndPlay(platform::Value("open"));
    // Enough to reach frame 80 with two to spare: if the label were at 50, this would run 32
    // frames where 30 are needed. The clip then has to be back at frame 1 and stopped.
    game->frames(80 - open + 2);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Repository::transitionIsOpen);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(HubTest, VillageToEveryScreenAndBackLeavesOneScreenAndAReport) {
    struct Case {
        std::string building, state, path;
    };
    const Case cases[] = {
        {"characterSelect", "playerSelectScreen", "/character-select"},
        {"stylingSalon", "makeupScreen", "/dressup"},
        {"dressSalon", "dressupScreen", "/dressup"},
        {"hairSalon", "cleanupScreen", "/hair"},
        {"photoSalon", "photoScreen", "/photo"},
        {"musicFloor", "MiniGameScreen", "/minigame"},
    };
    toVillage();
    // The rows share one run: each ends in a fresh village, which is where the next one starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.building);
        // Both dress-up rows report "/dressup", so without this the second could pass on the first
        // one's report.
        game->clearHits();
        throughBuilding(c.building);
        EXPECT_EQ(game->gameState(), c.state);
        EXPECT_EQ(hub()->screenCount(), 1);
        EXPECT_FALSE(hub()->myVillageScreen);
        EXPECT_FALSE(Repository::transitionIsOpen);
        // A raised showMG holds the banner back, so it has to be down again once the new screen is
        // open.
        EXPECT_FALSE(Repository::showMG);
        bool reported = false;
        for (const auto& h : game->hitsOfType("screenview")) reported |= h.page == Repository::gameId + c.path;
        EXPECT_TRUE(reported);
        // Back, through the screen's own transition, to a fresh village (the studio asks first).
        game->back();
        if (c.state == std::string("photoScreen")) {
            ASSERT_TRUE(game->tapName("yesBtn"));
        }
        game->frames(100);
        EXPECT_EQ(game->gameState(), "villageScreen");
        EXPECT_EQ(hub()->screenCount(), 1);
        EXPECT_TRUE(hub()->myVillageScreen);
        EXPECT_FALSE(Repository::transitionIsOpen);
    }
}

TEST_F(HubTest, LaterVillagesPlayTheEntrySoundsInTurn) {
    toVillage();
    EXPECT_EQ(game->playCount("exitvillagesound1"), 0);
    throughBuilding("hairSalon");
    game->back();
    game->frames(100);
    EXPECT_EQ(game->playCount("exitvillagesound1"), 1);
    // The first village was silent. The second played sound 1, which moves the index on to 2 for
    // the next entry.
    EXPECT_EQ(hub()->nextEnterVillageSound, 2u);
}

TEST_F(HubTest, PhotoStudioAndMusicFloorHideTheBannerAgainAtFrameSeventy) {
    for (const std::string building : {"photoSalon", "musicFloor"}) {
        SCOPED_TRACE(building);
        game->reboot();
        toVillage();
        ASSERT_TRUE(game->tapName("container_mc." + building));
        game->frames(45);  // covered; the new screen's opening has just started
        // Cleared while the screen is covered, so the hide counted below comes from the opening
        // and not from leaving the village.
        ads().clearCalls();
        game->frames(60);
        // More than one hide is allowed; what counts is that the last word leaves the banner down.
        EXPECT_GE(ads().count(ads::adManager::HIDE_BANNER), 1);
        EXPECT_FALSE(ads().bannerShown());
    }
}

TEST_F(HubTest, BannerRuleShowsNothingWhileAGateIsSet) {
    struct Case {
        bool menu, block, mg, shown;
    };
    const Case cases[] = {{false, false, false, true}, {true, false, false, false},
                          {false, true, false, false}, {false, false, true, false}};
    game->frames(1);
    for (const auto& c : cases) {
        Repository::menuActive = c.menu;
        Repository::blockBanner = c.block;
        Repository::showMG = c.mg;
        // Takes the banner down first, so the result comes from this row's showBanner and not from
        // a banner the previous row left up.
        codeIgniter::hideBanner();
        codeIgniter::showBanner();
        EXPECT_EQ(ads().bannerShown(), c.shown) << c.menu << c.block << c.mg;
    }
}

TEST_F(HubTest, MoreGamesOpensThePanelOnceOrThePublisherPage) {
    game->frames(1);
    codeIgniter::showMoreGames();
    ASSERT_EQ(game->openedLinks().size(), 1u);
    EXPECT_EQ(game->openedLinks()[0], Repository::publisherURL);
    EXPECT_FALSE(Repository::showMG);

    // This replaces the whole game, so the list of opened links starts empty again and the check
    // further down sees only the panel's case.
    bootWithPromotion(panelOnly());
    game->frames(1);
    codeIgniter::showMoreGames();
    codeIgniter::showMoreGames();
    EXPECT_TRUE(Repository::showMG);
    EXPECT_TRUE(promo().moreGames->isActive());
    EXPECT_EQ(promo().moreGames->parent(), &game->stage());
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_TRUE(game->openedLinks().empty());
    // Its close clears the flag and shows the banner directly, once its animation is over.
    promo().moreGames->close();
    // close() only starts the animation. The flag stays up until that is over, which the 300 ms
    // below allow for.
    EXPECT_TRUE(Repository::showMG);
    game->advance(300);
    EXPECT_FALSE(Repository::showMG);
    EXPECT_TRUE(ads().bannerShown());
}

TEST_F(HubTest, DestroyOperationsWithNoScreenDoNothing) {
    game->frames(1);
    hub()->destroyVillage();
    hub()->destroyDressupScreen();
    hub()->destroyCleanupScreen();
    hub()->destroyPhotoScreen();
    hub()->destroyMusicFloorScreen();
    hub()->destroyIntroPlayerSelectScreen();
    hub()->closeStorePanel();
    // The title screen is the one counted. An operation that lowered the count without first
    // looking for its screen would bring it below 1.
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_EQ(game->gameState(), "introScreen");
}

TEST_F(HubTest, ASecondBackDuringALeaveBuildsOneVillage) {
    toVillage();
    throughBuilding("hairSalon");
    auto salon = hub()->myCleanupScreen;
    ASSERT_TRUE(salon);
    salon->backClicked();
    // Comes while the first leave is still running. If it were taken as well, both leaves would
    // end by building a village.
    salon->backClicked();
    game->frames(100);
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_TRUE(hub()->myVillageScreen);
    int villages = 0;
    // Counts the villages among the hub's children, because a second one could be left on display
    // while the hub's pointer shows just one.
    for (const auto& c : hub()->children()) villages += std::dynamic_pointer_cast<com::screens::mainScreen>(c) ? 1 : 0;
    EXPECT_EQ(villages, 1);
}

TEST_F(HubTest, TeardownStopsOnlyItsOwnTweens) {
    toVillage();
    throughBuilding("hairSalon");
    auto outside = platform::make<platform::Sprite>();
    game->stage().addChild(outside);
    // The sprite belongs to the stage, not to the salon, and its tween is long enough to outlast
    // the leave. A teardown that stopped all tweens would end this one too.
    platform::Tween::to(outside, 10.0, platform::TweenOptions().set("x", 500));
    hub()->myCleanupScreen->backClicked();
    game->frames(100);
    EXPECT_TRUE(platform::Tween::isTweening(outside.get()));
}

TEST_F(HubTest, VillageCallsTheHubByNameAndLogsAMissingName) {
    toVillage();
    platform::LogCapture log;
    // An unknown name must end in a log line and nothing worse, since the operation is looked up
    // by its text at run time.
    hub()->myVillageScreen->igniterCall("noSuchOperation");
    EXPECT_TRUE(log.contains("{!} FUNCTION NOT FOUND ON IGNITER:noSuchOperation"));
    // A known name goes through to the hub, which shows in the flag it raises.
    hub()->myVillageScreen->igniterCall("exitVillageTime");
    EXPECT_TRUE(Repository::showMG);
}

}  // namespace hubtests

// The back key per screen state, the quit questions, pause and resume, and the gift panels'
// events.

#include "HubFixture.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/photoScreen.h"
#include "com/sounds/FxSound.h"
#include "platform/display/Sprite.h"
#include "platform/events/Keyboard.h"

namespace hubtests {

using com::data::Repository;

// Each pass raises one of the two flags and lowers the other, so either one alone must block the
// key. The exit is checked on the runtime and on the input, since a request could show up in
// either.
TEST_F(HubTest, BackIsIgnoredWhileAGiftPanelIsUpOrATransitionRuns) {
    toVillage();
    for (int gate = 0; gate < 2; ++gate) {
        Repository::giftsActive = gate == 0;
        Repository::transitionIsOpen = gate == 1;
        game->back();
        EXPECT_FALSE(hub()->hasQuitConfirmation());
        EXPECT_FALSE(game->host().runtime().exitRequested());
        EXPECT_FALSE(game->host().input().exitRequested());
    }
}

TEST_F(HubTest, BackInTheVillageAsksAndYesGivesANewTitleScreen) {
    toVillage();
    // A value other than the default, to show that going back to the title keeps the chosen
    // character.
    Repository::persSelected = 3;
    game->back();
    ASSERT_TRUE(hub()->hasQuitConfirmation());
    // Here the question is a child of the hub; the one on the title screen hangs on the stage
    // instead.
    EXPECT_EQ(hub()->quitConfirmation()->parent(), hub().get());
    EXPECT_FALSE(ads().bannerShown());
    game->back();  // only to the top again
    ASSERT_TRUE(game->tapName("yesBtn"));
    game->frames(2);
    EXPECT_FALSE(hub()->hasQuitConfirmation());
    EXPECT_EQ(game->gameState(), "introScreen");
    EXPECT_TRUE(hub()->myIntroScreen);
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_EQ(Repository::persSelected, 3);
    // The next village opens without its transition.
    hub()->myIntroScreen->destroyIntroScreen();
    hub()->addVillage();
    hub()->destroyIntro();
    // Frame 1 means the transition clip has not been started.
    EXPECT_EQ(hub()->myVillageScreen->transition_mc->currentFrame(), 1);
}

// The question belongs to the village. If it stayed behind, its yes button would act on a screen
// that is no longer there.
TEST_F(HubTest, TheVillagesGoBackQuestion_GoesWithTheVillageWhenATaskReplacesIt) {
    toVillage();
    game->back();
    ASSERT_TRUE(hub()->hasQuitConfirmation());
    hub()->taskSelectedGifts("hair");
    game->frames(2);
    EXPECT_FALSE(hub()->hasQuitConfirmation());
    // tapName() gives false when there is nothing of that name to tap, so this also shows that no
    // button was left on the stage.
    EXPECT_FALSE(game->tapName("yesBtn"));
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_EQ(game->gameState(), "cleanupScreen");
}

TEST_F(HubTest, BackInTheVillageNoKeepsTheVillage) {
    toVillage();
    game->back();
    ASSERT_TRUE(game->tapName("noBtn"));
    EXPECT_FALSE(hub()->hasQuitConfirmation());
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_TRUE(hub()->myVillageScreen);
    // The banner, which is hidden while the question is up, comes back with the answer no.
    EXPECT_TRUE(ads().bannerShown());
}

TEST_F(HubTest, BackOnTheTitleScreenAsksToQuitAndYesExits) {
    game->frames(2);
    game->back();
    ASSERT_TRUE(hub()->hasQuitConfirmation());
    EXPECT_EQ(hub()->quitConfirmation()->parent(), &game->stage());
    // Asking alone must not request an exit; that waits for the yes.
    EXPECT_FALSE(game->host().input().exitRequested());
    ASSERT_TRUE(game->tapName("yesBtn"));
    EXPECT_TRUE(game->host().runtime().exitRequested());
}

// The first back opens the panel and the second puts the question over it. A no then returns to
// the panel, so it must still be active and the banner still hidden.
TEST_F(HubTest, TitleBackWithMoreGamesReadyOpensItThenAsks) {
    bootWithPromotion(panelOnly());
    ASSERT_TRUE(promo().moreGames->isReady());
    // The interstitial must not be ready here, because a showing one would take the back key
    // first.
    ASSERT_FALSE(promo().interstitial->isReady());
    game->frames(2);
    game->back();
    EXPECT_TRUE(promo().moreGames->isActive());
    EXPECT_TRUE(Repository::showMG);
    EXPECT_FALSE(hub()->hasQuitConfirmation());
    game->back();
    ASSERT_TRUE(hub()->hasQuitConfirmation());
    ASSERT_TRUE(game->tapName("noBtn"));
    EXPECT_TRUE(promo().moreGames->isActive());
    EXPECT_FALSE(ads().bannerShown());
}

// One back is spent on the interstitial alone. The question must not come up with it, and the
// panel counts as active until the 300 ms have let its closing finish.
TEST_F(HubTest, TitleBackClosesAShowingPromoInterstitialFirst) {
    bootWithPromotion(support::PromoDocument::standard(6, 2, 1));
    game->frames(2);  // the title screen's poll shows it
    ASSERT_TRUE(promo().interstitial->isActive());
    game->back();
    EXPECT_TRUE(promo().interstitial->isActive()) << "active until its closing animation ends";
    game->advance(300);
    EXPECT_FALSE(promo().interstitial->isActive());
    EXPECT_FALSE(promo().interstitial->parent());
    EXPECT_FALSE(hub()->hasQuitConfirmation());
}

TEST_F(HubTest, AnyKeyClosesMoreGamesOutsideTheTitleScreen) {
    bootWithPromotion(panelOnly());
    toVillage();
    throughBuilding("hairSalon");
    codeIgniter::showMoreGames();
    ASSERT_TRUE(Repository::showMG);
    // An ordinary letter, to show that closing the panel doesn't depend on the back key.
    game->key(platform::Keyboard::A);
    game->advance(300);
    EXPECT_FALSE(promo().moreGames->isActive());
    EXPECT_FALSE(Repository::showMG);
    // The key is used up by the panel, so the salon underneath stays open.
    EXPECT_TRUE(hub()->myCleanupScreen);
}

TEST_F(HubTest, BackPerScreenStateRunsThatScreensAction) {
    toVillage();
    throughBuilding("photoSalon");
    bool answered = false;
    // While a backFunction is set it takes the key, and the screen neither asks nor leaves.
    hub()->myPhotoScreen->backFunction = [&] { answered = true; };
    game->back();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(hub()->myPhotoScreen->leaving());
    // Cleared so that the next back reaches the studio's own question. The function also refers to
    // a local of this test.
    hub()->myPhotoScreen->backFunction = nullptr;
    game->back();  // the studio asks first
    EXPECT_EQ(game->gameState(), "quitScreen");
    EXPECT_FALSE(hub()->myPhotoScreen->leaving());
    ASSERT_TRUE(game->tapName("yesBtn"));
    EXPECT_TRUE(hub()->myPhotoScreen->leaving());
    game->frames(100);
    EXPECT_EQ(game->gameState(), "villageScreen");
    // States whose back does nothing.
    for (const std::string state : {"quitScreen", "infoPannel", "storePanel"}) {
        Repository::GAME_STATE = state;
        game->back();
        EXPECT_FALSE(hub()->hasQuitConfirmation()) << state;
        EXPECT_EQ(game->gameState(), state);
    }
}

// Pausing stores both volumes and sets them to 0. A second pause without a resume between must not
// store those zeros over the real ones.
TEST_F(HubTest, PauseMutesAndResumeRestoresTheSoundSetting) {
    struct Case {
        double fx;
        int deactivates;
        double fxAfter, musicAfter;
    };
    // The second row is the double pause: from 1 and 0.3, two deactivates and one activate must
    // still give 1 and 0.3. The last two rows start muted and must stay so, as resuming is not the
    // same as switching the sound on.
    const Case cases[] = {{1, 1, 1, 0.3}, {1, 2, 1, 0.3}, {0, 1, 0, 0}, {0, 2, 0, 0}};
    game->frames(1);
    for (const auto& c : cases) {
        Repository::FX_VOLUME = c.fx;
        Repository::MUSIC_VOLUME = c.fx == 1 ? 0.3 : 0;
        for (int i = 0; i < c.deactivates; ++i) game->deactivate();
        EXPECT_EQ(Repository::FX_VOLUME, 0);
        EXPECT_EQ(Repository::MUSIC_VOLUME, 0);
        // The player's own volume is checked too, since changing the setting alone would leave a
        // playing sound audible.
        EXPECT_EQ(com::sounds::FxSound::player().volume(), 0);
        game->activate();
        EXPECT_EQ(Repository::FX_VOLUME, c.fxAfter) << c.fx << " " << c.deactivates;
        EXPECT_DOUBLE_EQ(Repository::MUSIC_VOLUME, c.musicAfter);
        EXPECT_EQ(com::sounds::FxSound::player().volume(), c.fxAfter);
    }
}

// giftsActive has to be true while a gift panel is up and false once the last one has closed. The
// banner goes the other way, except where the shop keeps it hidden.
TEST_F(HubTest, GiftPanelEventsGateTheKeyAndTheBanner) {
    bootOnline();
    // The first start's "Clock" award over the title screen.
    game->clearSounds();
    ASSERT_TRUE(road->clockAwardUp());
    EXPECT_TRUE(Repository::giftsActive);
    EXPECT_EQ(game->playCount("showAwardSound"), 1);
    EXPECT_FALSE(ads().bannerShown());
    game->back();
    EXPECT_FALSE(hub()->hasQuitConfirmation());
    // With the shop marked active, closing the award frees the back key but must not bring the
    // banner back.
    Repository::shopActive = true;
    ASSERT_TRUE(road->closeAward());
    EXPECT_FALSE(Repository::giftsActive);
    EXPECT_FALSE(ads().bannerShown());
    Repository::shopActive = false;

    toVillage();
    gifts().showTaskPanel();
    ASSERT_TRUE(road->taskPanelUp());
    EXPECT_TRUE(Repository::giftsActive);
    EXPECT_FALSE(ads().bannerShown());
    game->clearSounds();
    ASSERT_TRUE(game->tapName("TaskCloseBtn"));
    EXPECT_FALSE(gifts().taskPanel());
    EXPECT_FALSE(Repository::giftsActive);
    // The sounds were cleared just before the tap, so this one play belongs to the close button.
    EXPECT_EQ(game->playCount("buttonSound"), 1);
    EXPECT_TRUE(ads().bannerShown());

    Repository::showAwardFor = "photo";
    gifts().showAwardPanel("photo");
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(gifts().awardPanel());
    EXPECT_TRUE(Repository::giftsActive);
    ASSERT_TRUE(road->closeAward());
    std::vector<std::string> actions;
    for (const auto& h : game->hitsOfType("event")) {
        if (h.category == "Daily Tasks Done") actions.push_back(h.action);
    }
    // Both awards closed so far are reported, in order. The "Clock" award from the first start
    // appears under "Daily Reward", and the second under its own name.
    EXPECT_EQ(actions, (std::vector<std::string>{"Daily Reward", "photo"}));

    gifts().getTimeLeftAndShowPanel();
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(gifts().timeScreen());
    EXPECT_TRUE(Repository::giftsActive);
    EXPECT_FALSE(ads().bannerShown());
    // The panel gets its opening time before the tap that should close it.
    game->advance(comtests::GiftSteps::OPENING_MS);
    game->tap(360, 640);
    EXPECT_FALSE(gifts().timeScreen());
    EXPECT_FALSE(Repository::giftsActive);
    EXPECT_TRUE(ads().bannerShown());

    auto won = platform::make<platform::Sprite>();
    // The prize is a plain square of 80 by 80 drawn around its own origin, so it has a size
    // without needing any artwork.
    won->graphics().beginFill(0xFF0000);
    won->graphics().drawRect(-40, -40, 80, 80);
    won->graphics().endFill();
    gifts().showChooseRewardPanel(won);
    ASSERT_TRUE(gifts().chooseRewardPanel());
    EXPECT_TRUE(Repository::giftsActive);
    game->advance(comtests::GiftSteps::OPENING_MS);
    ASSERT_TRUE(game->tapName("ChoseRewardGifts"));
    ASSERT_TRUE(gifts().rewardPanel());
    // Between choosing and receiving, one panel follows the other. The flag must not drop in the
    // gap, or a back press would get through.
    EXPECT_TRUE(Repository::giftsActive);
    game->advance(comtests::GiftSteps::OPENING_MS);
    game->tap(360, 640);
    EXPECT_FALSE(gifts().rewardPanel());
    EXPECT_FALSE(gifts().chooseRewardPanel());
    EXPECT_FALSE(Repository::giftsActive);
    // Two panels go away with this tap, but the closing is announced once.
    EXPECT_EQ(road->count(gift_system::GiftEvents::CLOSE_REWARD), 1);
}

}  // namespace hubtests

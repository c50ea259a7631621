// The task jump per target and the hub's store panel.

#include "HubFixture.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/dressupScreen.h"
#include "com/screens/photoScreen.h"
#include "com/screens/playerSelectScreen.h"
#include "com/screens/shopScreen.h"
#include "com/screens/simonGameScreen.h"

namespace hubtests {

using com::data::Repository;

// Picks tasks in the real task panel and opens the hub's store panel, then checks which screen and
// state are left. A pick closes the task panel and reaches the hub as a target name; the hub drops
// the screen that is up, even one about to leave, and builds the target's screen. The store panel
// lies over a screen instead: it remembers the game state, and its close puts that state back.
// Tests that need the gift module close the first "Clock" award before anything else, so it cannot
// lie over the controls they tap.
TEST_F(HubTest, TaskJumpBuildsTheTasksScreenFromAnyScreen) {
    struct Case {
        std::string task, state;
    };
    const Case cases[] = {{"hair", "cleanupScreen"},   {"styling", "makeupScreen"},
                          {"photo", "photoScreen"},    {"fabdresses", "dressupScreen"},
                          {"musicfloor", "MiniGameScreen"}};
    bootOnlineAndCloseTheClock();
    // Each jump starts where the last one ended: the first leaves the title screen, the second the
    // hair salon, and so on. That is how one list covers jumps out of different screens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        road->clearEvents();
        game->clearSounds();
        pickTask(c.task);
        // The panel goes first, then the jump.
        EXPECT_EQ(road->events(), (std::vector<std::string>{"showTask", "closeTask", "taskSelected"}));
        EXPECT_EQ(gifts().getTaskSelected(), c.task);
        game->frames(60);
        EXPECT_EQ(game->gameState(), c.state);
        EXPECT_EQ(hub()->screenCount(), 1);
        EXPECT_FALSE(Repository::transitionIsOpen);
        EXPECT_FALSE(Repository::giftsActive);
        // One for the panel's close, one for the jump.
        EXPECT_EQ(game->playCount("buttonSound"), 2);
    }
    // The panel offers only the game's tasks; a target naming no screen can only come to the
    // hub by hand.
    game->clearSounds();
    hub()->taskSelectedGifts("nonsense");
    game->frames(60);
    // A name with no screen still has to end somewhere, and the village is the fallback.
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_EQ(hub()->screenCount(), 1);
    // One sound and not two, since no panel was closed on the way.
    EXPECT_EQ(game->playCount("buttonSound"), 1);
}

TEST_F(HubTest, TaskJumpFromTheTitleScreenLeavesKeysWorking) {
    bootOnlineAndCloseTheClock();
    ASSERT_TRUE(hub()->myIntroScreen);
    pickTask("hair");
    // Drops with the pick itself, before a frame has run.
    EXPECT_FALSE(codeIgniter::fromIntro);
    game->frames(60);
    game->back();
    game->frames(100);
    ASSERT_TRUE(hub()->myVillageScreen);
    EXPECT_FALSE(Repository::transitionIsOpen);
    game->back();
    // The first back left the salon and this one reaches the village, so keys still work after a
    // jump that skipped the usual way out of the title screen.
    EXPECT_TRUE(hub()->hasQuitConfirmation());
}

TEST_F(HubTest, TaskJumpTearsDownTheDollChoiceWithoutItsCallbacks) {
    bootOnlineAndCloseTheClock();
    toVillage();
    throughBuilding("characterSelect");
    ASSERT_TRUE(hub()->myPlayerSelectScreen);
    pickTask("photo");
    // Long enough for a callback left over from the doll choice to run. It would have built a
    // village beside the studio.
    game->frames(120);
    EXPECT_FALSE(hub()->myPlayerSelectScreen);
    EXPECT_FALSE(hub()->myVillageScreen);
    EXPECT_TRUE(hub()->myPhotoScreen);
    EXPECT_EQ(hub()->screenCount(), 1);
}

TEST_F(HubTest, TaskJumpDuringALeaveRunsNoStaleCallback) {
    bootOnlineAndCloseTheClock();
    toVillage();
    throughBuilding("hairSalon");
    // The panel up first, so the pick lands while the salon's leave runs.
    gifts().showTaskPanel();
    ASSERT_TRUE(road->taskPanelUp());
    hub()->myCleanupScreen->backClicked();
    // Only 10 frames into the leave the clip is still closing, so the salon is up and its callback
    // is yet to come.
    game->frames(10);
    ASSERT_TRUE(road->tapTask("musicfloor"));
    game->frames(120);
    // If the old leave still finished, its village would make this 2.
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_TRUE(hub()->gameScreen);
    EXPECT_FALSE(hub()->myVillageScreen);
}

TEST_F(HubTest, StorePanelSavesAndRestoresTheStateAndOpensOnce) {
    bootOnlineAndCloseTheClock();
    toVillage();
    // The award panel's claim-reward button opens the hub's store panel.
    gifts().showAwardPanel("hair");
    ASSERT_TRUE(game->settle());
    // Lets the award panel finish opening before its button is tapped.
    game->advance(comtests::GiftSteps::OPENING_MS);
    ASSERT_TRUE(game->tapName("AwardClaimRewardBtn"));
    EXPECT_FALSE(gifts().awardPanel());
    ASSERT_TRUE(hub()->myStorePanel);
    EXPECT_EQ(game->gameState(), "storePanel");
    EXPECT_EQ(Repository::LAST_GAME_STATE, "villageScreen");
    EXPECT_TRUE(Repository::shopActive);
    auto first = hub()->myStorePanel;
    hub()->openStorePanel();
    EXPECT_EQ(hub()->myStorePanel, first);
    // The second open must not save the state again. It would store "storePanel", and the close
    // would then restore that instead of the village.
    EXPECT_EQ(Repository::LAST_GAME_STATE, "villageScreen");
    // The last child is on top, so the panel covers the screen it was opened over.
    EXPECT_EQ(hub()->getChildAt(hub()->numChildren() - 1), first);
    game->back();  // nothing in "storePanel"
    EXPECT_TRUE(hub()->myStorePanel);
    game->clearSounds();
    ASSERT_TRUE(game->tapName("closeBtn"));
    EXPECT_FALSE(hub()->myStorePanel);
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_FALSE(Repository::shopActive);
    EXPECT_EQ(game->playCount("buttonSound"), 1);
    hub()->closeStorePanel();  // none: nothing
    EXPECT_EQ(game->gameState(), "villageScreen");
}

TEST_F(HubTest, StorePanelOverASalonReturnsToIt) {
    toVillage();
    throughBuilding("stylingSalon");
    hub()->openStorePanel();
    ASSERT_TRUE(game->tapName("closeBtn"));
    // The state comes back from what was saved, not from a fixed village, and the salon was kept
    // alive beneath the panel.
    EXPECT_EQ(game->gameState(), "makeupScreen");
    EXPECT_TRUE(hub()->myDressupScreen);
}

TEST_F(HubTest, StorePanelGoToVillageTearsTheSalonDownForAFreshVillage) {
    bootOnlineAndCloseTheClock();
    // Spends the one gift "Clock" gave, so the store is opened with none left.
    gifts().consumeGift();
    toVillage();
    throughBuilding("dressSalon");
    hub()->openStorePanel();
    // Without gifts a spend shows the tasks-left alert, which holds the way to the village.
    ASSERT_TRUE(game->tapName("dailyBtn"));
    ASSERT_TRUE(game->tapName("alertPannel.gotoVillage"));
    game->frames(60);
    EXPECT_FALSE(hub()->myStorePanel);
    EXPECT_FALSE(hub()->myDressupScreen);
    EXPECT_TRUE(hub()->myVillageScreen);
    EXPECT_EQ(game->gameState(), "villageScreen");
    // The salon and the panel are both gone, and the new village is the one screen counted.
    EXPECT_EQ(hub()->screenCount(), 1);
}

TEST_F(HubTest, HubStorePanelIsNotOpenedOverTheMenusOwnPanel) {
    toVillage();
    // Flag and state are set by hand and no panel is really open, so the refusal has to rest on
    // these values. The state must come through untouched.
    Repository::shopActive = true;
    Repository::GAME_STATE = "shopScreen";
    hub()->openStorePanel();
    EXPECT_FALSE(hub()->myStorePanel);
    EXPECT_EQ(game->gameState(), "shopScreen");
}

}  // namespace hubtests

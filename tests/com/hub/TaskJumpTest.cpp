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
using gift_system::GiftEvents;

TEST_F(HubTest, TaskJumpBuildsTheTasksScreenFromAnyScreen) {
    struct Case {
        std::string task, state;
    };
    const Case cases[] = {{"hair", "cleanupScreen"},   {"styling", "makeupScreen"},
                          {"photo", "photoScreen"},    {"fabdresses", "dressupScreen"},
                          {"musicfloor", "MiniGameScreen"}, {"nonsense", "villageScreen"}};
    game->frames(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        gifts().testSelectTask(c.task);
        game->clearSounds();
        gifts().testRaise(GiftEvents::TASK_SELECTED);
        game->frames(60);
        EXPECT_EQ(game->gameState(), c.state);
        EXPECT_EQ(hub()->screenCount(), 1);
        EXPECT_FALSE(Repository::transitionIsOpen);
        EXPECT_EQ(game->playCount("buttonSound"), 1);
    }
}

TEST_F(HubTest, TaskJumpFromTheTitleScreenLeavesKeysWorking) {
    game->frames(2);
    gifts().testSelectTask("hair");
    gifts().testRaise(GiftEvents::TASK_SELECTED);
    EXPECT_FALSE(codeIgniter::fromIntro);
    game->frames(60);
    game->back();
    game->frames(100);
    ASSERT_TRUE(hub()->myVillageScreen);
    EXPECT_FALSE(Repository::transitionIsOpen);
    game->back();
    EXPECT_TRUE(hub()->hasQuitConfirmation());
}

TEST_F(HubTest, TaskJumpTearsDownTheDollChoiceWithoutItsCallbacks) {
    toVillage();
    throughBuilding("characterSelect");
    ASSERT_TRUE(hub()->myPlayerSelectScreen);
    gifts().testSelectTask("photo");
    gifts().testRaise(GiftEvents::TASK_SELECTED);
    game->frames(120);
    EXPECT_FALSE(hub()->myPlayerSelectScreen);
    EXPECT_FALSE(hub()->myVillageScreen);
    EXPECT_TRUE(hub()->myPhotoScreen);
    EXPECT_EQ(hub()->screenCount(), 1);
}

TEST_F(HubTest, TaskJumpDuringALeaveRunsNoStaleCallback) {
    toVillage();
    throughBuilding("hairSalon");
    hub()->myCleanupScreen->backClicked();
    game->frames(10);
    gifts().testSelectTask("musicfloor");
    gifts().testRaise(GiftEvents::TASK_SELECTED);
    game->frames(120);
    EXPECT_EQ(hub()->screenCount(), 1);
    EXPECT_TRUE(hub()->gameScreen);
    EXPECT_FALSE(hub()->myVillageScreen);
}

TEST_F(HubTest, StorePanelSavesAndRestoresTheStateAndOpensOnce) {
    toVillage();
    gifts().testRaise(GiftEvents::CLAIM_REWARD_SELECTED);
    ASSERT_TRUE(hub()->myStorePanel);
    EXPECT_EQ(game->gameState(), "storePanel");
    EXPECT_EQ(Repository::LAST_GAME_STATE, "villageScreen");
    EXPECT_TRUE(Repository::shopActive);
    auto first = hub()->myStorePanel;
    hub()->openStorePanel();
    EXPECT_EQ(hub()->myStorePanel, first);
    EXPECT_EQ(Repository::LAST_GAME_STATE, "villageScreen");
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
    EXPECT_EQ(game->gameState(), "makeupScreen");
    EXPECT_TRUE(hub()->myDressupScreen);
}

TEST_F(HubTest, StorePanelGoToVillageTearsTheSalonDownForAFreshVillage) {
    toVillage();
    throughBuilding("dressSalon");
    hub()->openStorePanel();
    ASSERT_TRUE(game->tapName("alertPannel.gotoVillage"));
    game->frames(60);
    EXPECT_FALSE(hub()->myStorePanel);
    EXPECT_FALSE(hub()->myDressupScreen);
    EXPECT_TRUE(hub()->myVillageScreen);
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_EQ(hub()->screenCount(), 1);
}

TEST_F(HubTest, HubStorePanelIsNotOpenedOverTheMenusOwnPanel) {
    toVillage();
    Repository::shopActive = true;
    Repository::GAME_STATE = "shopScreen";
    hub()->openStorePanel();
    EXPECT_FALSE(hub()->myStorePanel);
    EXPECT_EQ(game->gameState(), "shopScreen");
}

}  // namespace hubtests

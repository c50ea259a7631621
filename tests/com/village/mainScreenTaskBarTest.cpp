// The village's task bar, gift counter, countdown panel and info panel.

#include <string>
#include <vector>

#include "VillageFixture.h"
#include "ads/adManager.h"
#include "com/screens/AlertPannel.h"
#include "com/screens/shopScreen.h"
#include "com/utils/elementsCookie.h"

namespace villagetests {

using com::data::Repository;
using com::screens::AlertPannel;
using com::utils::elementsCookie;

TEST_F(VillageTest, TaskBarShowsTheCollectionOutOf575AndScalesItsBar) {
    struct Case {
        double total;
        std::string text;
        double scale;
    };
    const std::vector<Case> cases{{135, "135/575", 135.0 / 575}, {575, "575/575", 1.0}, {700, "700/575", 1.0}, {0, "0/575", 0.0}};
    toSettledVillage();
    EXPECT_EQ(textOf("taskBar.tasks_txt"), "135/575");  // a first run
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DocumentClass::myCookieElements->saveData(elementsCookie::TOTAL_UNBLOCKED_PRIZES, c.total);
        village()->resetBarData();
        EXPECT_EQ(textOf("taskBar.tasks_txt"), c.text);
        EXPECT_DOUBLE_EQ(village()->findByName("taskBar.baraElemente")->scaleX(), c.scale);
    }
}

TEST_F(VillageTest, TasksLeftBadgeHidesOnAFailedCountAndComesBackOnAGoodOne) {
    toSettledVillage();
    auto badge = village()->findByName("taskBar.taskNumberBtn");
    gifts().testSetTasksNumber(std::nullopt);
    village()->resetBarData();
    EXPECT_FALSE(badge->visible());
    gifts().testSetTasksNumber(4);
    village()->resetBarData();
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(textOf("taskBar.taskNumberBtn.tasksLeft_txt"), "4");
}

TEST_F(VillageTest, TaskBarTapAnswersByTheTasksLeft) {
    struct Case {
        std::optional<int> left;
        int panels;
        int timeLeftAsks;
    };
    const std::vector<Case> cases{{3, 1, 0}, {std::nullopt, 1, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left ? std::to_string(*c.left) : "miss");
        SetUp();
        toSettledVillage();
        gifts().testSetTasksNumber(c.left);
        tapChild("taskBar.hitBaraBtn");
        EXPECT_EQ(gifts().taskPanelRequests(), c.panels);
        EXPECT_EQ(gifts().timeLeftRequests(), c.timeLeftAsks);
        EXPECT_EQ(village()->waitingForTimeLeft(), c.timeLeftAsks == 1);
        EXPECT_FALSE(village()->alertPannel);
        TearDown();
    }
}

TEST_F(VillageTest, NoTaskLeftShowsOneCountdownOnTheAnswerAndClosesOnATap) {
    toSettledVillage();
    gifts().testSetTasksNumber(0);
    tapChild("taskBar.hitBaraBtn");
    tapChild("taskBar.hitBaraBtn");  // a second wait for the same answer is not registered
    EXPECT_EQ(gifts().timeLeftRequests(), 2);
    EXPECT_FALSE(village()->alertPannel);
    const int hides = DocumentClass::myAds->count(ads::adManager::HIDE_BANNER);
    gifts().testSetTimeLeft(7, 5, 59);
    gifts().testRaise(com::screens::mainScreen::TIME_LEFT_UPDATE);
    gifts().testRaise(com::screens::mainScreen::TIME_LEFT_UPDATE);  // nobody waits any more
    auto panel = village()->alertPannel;
    ASSERT_TRUE(panel);
    EXPECT_EQ(DocumentClass::myAds->count(ads::adManager::HIDE_BANNER), hides + 1);
    EXPECT_EQ(village()->getChildIndex(panel.get()), village()->numChildren() - 1);
    int panels = 0;
    for (const auto& c : village()->children()) panels += std::dynamic_pointer_cast<AlertPannel>(c) ? 1 : 0;
    EXPECT_EQ(panels, 1);
    game->frames(1);
    EXPECT_EQ(panel->timeText(), "07:05:59");
    game->advance(1000);
    EXPECT_EQ(panel->timeText(), "07:05:58");
    game->tap(360, 640);
    EXPECT_FALSE(village()->alertPannel);
    EXPECT_FALSE(panel->parent());
    EXPECT_EQ(game->gameState(), "villageScreen");
}

TEST_F(VillageTest, CountdownFromTheVillageClosesItselfAtZero) {
    toSettledVillage();
    gifts().testSetTasksNumber(0);
    tapChild("taskBar.hitBaraBtn");
    gifts().testSetTimeLeft(0, 0, 2);
    gifts().testRaise(com::screens::mainScreen::TIME_LEFT_UPDATE);
    auto panel = village()->alertPannel;
    ASSERT_TRUE(panel);
    game->advance(2500);
    EXPECT_TRUE(village()->alertPannel);
    game->advance(700);
    EXPECT_FALSE(village()->alertPannel);
    EXPECT_FALSE(panel->parent());
    // The answer to a later tap shows a new one.
    tapChild("taskBar.hitBaraBtn");
    gifts().testRaise(com::screens::mainScreen::TIME_LEFT_UPDATE);
    EXPECT_TRUE(village()->alertPannel);
}

TEST_F(VillageTest, TeardownEndsTheWaitAndTheCountdown) {
    toSettledVillage();
    gifts().testSetTasksNumber(0);
    tapChild("taskBar.hitBaraBtn");
    auto gone = village();
    gone->destroyVillage();
    EXPECT_FALSE(gone->waitingForTimeLeft());
    gifts().testRaise(com::screens::mainScreen::TIME_LEFT_UPDATE);
    EXPECT_FALSE(gone->alertPannel);
}

TEST_F(VillageTest, InfoPanelOpensAndOnlyItsBackgroundClosesIt) {
    toSettledVillage();
    game->clearSounds();
    tapChild("taskBar.infoBtn");
    EXPECT_TRUE(village()->infoShown());
    EXPECT_EQ(game->gameState(), "infoPannel");
    EXPECT_EQ(game->playCount("buttonSound"), 1);
    gifts().testSetTasksNumber(3);
    tapChild("taskBar.hitBaraBtn");  // outside bgInfo: nothing
    EXPECT_TRUE(village()->infoShown());
    EXPECT_EQ(gifts().taskPanelRequests(), 0);
    tapChild("container_mc.photoSalon");  // inside bgInfo: closes, and no building is reached
    EXPECT_FALSE(village()->infoShown());
    EXPECT_FALSE(village()->leaving());
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_EQ(game->playCount("buttonSound"), 2);
}

TEST_F(VillageTest, MenuStorePanelClosingRefreshesTheCounters) {
    toSettledVillage();
    ASSERT_TRUE(game->tapName("menuButoane.menuBtn"));
    game->advance(700);
    ASSERT_TRUE(game->tapName("menuButoane.shopBtn"));
    std::shared_ptr<com::screens::shopScreen> panel;
    for (const auto& c : village()->children())
        if (auto s = std::dynamic_pointer_cast<com::screens::shopScreen>(c)) panel = s;
    ASSERT_TRUE(panel);
    gifts().testSetGifts(9);
    DocumentClass::myCookieElements->saveData(elementsCookie::TOTAL_UNBLOCKED_PRIZES, 200);
    auto close = panel->closeBtn->getBounds(&game->stage());
    game->tap(close.x + close.width / 2, close.y + close.height / 2);
    EXPECT_FALSE(panel->parent());
    EXPECT_EQ(textOf("container_mc.giftText"), "9");
    EXPECT_EQ(textOf("taskBar.tasks_txt"), "200/575");
    EXPECT_EQ(game->gameState(), "villageScreen");
}

TEST_F(VillageTest, HubStorePanelClosingRestoresTheVillageState) {
    toSettledVillage();
    game->drag(700, 700, 0, 700, 8);
    game->advance(500);
    tapChild("container_mc.storeButton");
    ASSERT_TRUE(hub()->myStorePanel);
    gifts().testSetGifts(5);
    hub()->closeStorePanel();
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_EQ(textOf("container_mc.giftText"), "5");
}

}  // namespace villagetests

// The village's task bar, gift counter, countdown panel and info panel.

#include <string>
#include <vector>

#include "VillageFixture.h"
#include "ads/adManager.h"
#include "com/screens/AlertPannel.h"
#include "com/screens/shopScreen.h"
#include "com/utils/elementsCookie.h"
#include "gift_system/GiftEvents.h"

namespace villagetests {

using com::data::Repository;
using com::screens::AlertPannel;
using com::utils::elementsCookie;

// The text shows the true count even beyond 575, while the bar stops at full width: 700 reads
// "700/575" with a scale of 1.0, and 135 gives 135 / 575, about 0.23.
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
        // The total is saved first because resetBarData reads it from the stored elements when it
        // redraws the bar.
        village()->resetBarData();
        EXPECT_EQ(textOf("taskBar.tasks_txt"), c.text);
        EXPECT_DOUBLE_EQ(village()->findByName("taskBar.baraElemente")->scaleX(), c.scale);
    }
}

// An unknown count must hide the badge rather than show a number, and a later good count must
// bring the same badge back.
TEST_F(VillageTest, TasksLeftBadgeHidesOnAFailedCountAndComesBackOnAGoodOne) {
    // Online, but the first server time held back: no task store, so no count yet.
    bootOnline();
    // Held before the village is created, so that its first count already fails.
    ASSERT_TRUE(game->holdServerTime(true));
    toSettledVillage();
    auto badge = village()->findByName("taskBar.taskNumberBtn");
    village()->resetBarData();
    EXPECT_FALSE(badge->visible());
    ASSERT_TRUE(game->holdServerTime(false));
    ASSERT_TRUE(road->online());
    // One of the five tasks is now earned, so the badge must read 4 once the bar is refreshed.
    ASSERT_TRUE(road->earn("hair"));
    village()->resetBarData();
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(textOf("taskBar.taskNumberBtn.tasksLeft_txt"), "4");
}

namespace {
// The full set of tasks. Earning all five leaves none, which is the case where the village shows a
// countdown; the tests depend on this list being complete.
const std::vector<std::string> ALL_TASKS{"styling", "hair", "fabdresses", "photo", "musicfloor"};
}

// With tasks left, or with no count at all, the tap asks for the task panel, and offline that
// request ends in the alert. Only a known count of zero makes the village wait for the time left.
TEST_F(VillageTest, TaskBarTapAnswersByTheTasksLeft) {
    struct Case {
        std::string label;
        bool online;
        std::vector<std::string> earned;
        bool taskPanel, alert, waits;
    };
    const std::vector<Case> cases{{"3 left", true, {"hair", "photo"}, true, false, false},
                                  {"no count (offline)", false, {}, false, true, false},
                                  {"none left", true, ALL_TASKS, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        if (c.online) toOnlineVillage(c.earned);
        else toSettledVillage();
        tapChild("taskBar.hitBaraBtn");
        // Checked before the game settles: the wait begins with the tap itself, but the countdown
        // panel may appear only once the answer has come.
        EXPECT_EQ(village()->waitingForTimeLeft(), c.waits);
        EXPECT_FALSE(village()->alertPannel);
        ASSERT_TRUE(game->settle());
        // Offline the task panel's request gives the no-connection alert.
        EXPECT_EQ(static_cast<bool>(gifts().taskPanel()), c.taskPanel);
        EXPECT_EQ(static_cast<bool>(gifts().alertScreen()), c.alert);
        // The gift system's own time screen must stay away, since the village shows the time left
        // in its own panel.
        EXPECT_FALSE(gifts().timeScreen());
        EXPECT_EQ(static_cast<bool>(village()->alertPannel), c.waits);
        TearDown();
    }
}

TEST_F(VillageTest, NoTaskLeftShowsOneCountdownOnTheAnswerAndClosesOnATap) {
    toOnlineVillage(ALL_TASKS);
    // The period ends a day after the first start: 7 h 5 min 59 s left, give or take the
    // seconds the run took.
    ASSERT_TRUE(game->moveServerClock(comtests::GiftSteps::DAY - (7 * 3600 + 5 * 60 + 59)));
    road->clearEvents();
    tapChild("taskBar.hitBaraBtn");
    tapChild("taskBar.hitBaraBtn");  // a second wait for the same answer is not registered
    EXPECT_FALSE(village()->alertPannel);
    // Taken as a baseline, since banners may have been hidden before; the panel must add exactly
    // one more.
    const int hides = DocumentClass::myAds->count(ads::adManager::HIDE_BANNER);
    ASSERT_TRUE(game->settle());
    EXPECT_EQ(road->count(gift_system::GiftEvents::TIME_LEFT_UPDATE), 2);  // the second finds nobody waiting
    auto panel = village()->alertPannel;
    ASSERT_TRUE(panel);
    EXPECT_EQ(DocumentClass::myAds->count(ads::adManager::HIDE_BANNER), hides + 1);
    // The last child is drawn on top, so the countdown must be the last one to cover the rest of
    // the village.
    EXPECT_EQ(village()->getChildIndex(panel.get()), village()->numChildren() - 1);
    int panels = 0;
    for (const auto& c : village()->children()) panels += std::dynamic_pointer_cast<AlertPannel>(c) ? 1 : 0;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(gifts().HOURS_LEFT, 7);
    EXPECT_EQ(gifts().MINUTES_LEFT, 5);
    EXPECT_GE(gifts().SECOUNDS_LEFT, 50);
    game->frames(1);
    const std::string first = panel->timeText();
    ASSERT_EQ(first.substr(0, 6), "07:05:");
    const int s = std::stoi(first.substr(6));
    // Besides checking the time, this keeps s - 1 at two digits, so the text built below needs no
    // leading zero: 57 must become "07:05:56".
    EXPECT_GE(s, 50);
    game->advance(1000);
    EXPECT_EQ(panel->timeText(), "07:05:" + std::to_string(s - 1));
    game->tap(360, 640);
    EXPECT_FALSE(village()->alertPannel);
    EXPECT_FALSE(panel->parent());
    EXPECT_EQ(game->gameState(), "villageScreen");
}

// Here the panel has to go without a tap, and its closing must leave the village able to show
// another one.
TEST_F(VillageTest, CountdownFromTheVillageClosesItselfAtZero) {
    toOnlineVillage(ALL_TASKS);
    ASSERT_TRUE(game->moveServerClock(comtests::GiftSteps::DAY - 30));
    tapChild("taskBar.hitBaraBtn");
    ASSERT_TRUE(game->settle());
    auto panel = village()->alertPannel;
    ASSERT_TRUE(panel);
    // Computed from the gift system's own answer instead of the 30 s set above, because the run
    // itself uses up part of them.
    const int leftMs = 1000 * (gifts().HOURS_LEFT * 3600 + gifts().MINUTES_LEFT * 60 + gifts().SECOUNDS_LEFT);
    ASSERT_GT(leftMs, 10000);
    // It shows zero for its last second, then closes.
    game->advance(leftMs + 500);
    // Half a second past zero the panel must still be up; 700 ms later, 1.2 s past zero, it must
    // be gone.
    EXPECT_TRUE(village()->alertPannel);
    game->advance(700);
    EXPECT_FALSE(village()->alertPannel);
    EXPECT_FALSE(panel->parent());
    // The answer to a later tap shows a new one (the server's period has not ended yet: the
    // village counted on the game's clock).
    tapChild("taskBar.hitBaraBtn");
    ASSERT_TRUE(game->settle());
    EXPECT_TRUE(village()->alertPannel);
}

TEST_F(VillageTest, TeardownEndsTheWaitAndTheCountdown) {
    toOnlineVillage(ALL_TASKS);
    tapChild("taskBar.hitBaraBtn");
    auto gone = village();
    // Torn down between the request and its answer, while the village is still waiting.
    gone->destroyVillage();
    EXPECT_FALSE(gone->waitingForTimeLeft());
    road->clearEvents();
    ASSERT_TRUE(game->settle());
    // The answer does arrive, so the missing panel below shows that the village stopped listening,
    // not that nothing was sent.
    EXPECT_EQ(road->count(gift_system::GiftEvents::TIME_LEFT_UPDATE), 1);
    EXPECT_FALSE(gone->alertPannel);
}

// Info works as a lock on the village: while it is shown, a tap either closes it or does nothing,
// and never reaches the bar or a building underneath.
TEST_F(VillageTest, InfoPanelOpensAndOnlyItsBackgroundClosesIt) {
    toSettledVillage();
    game->clearSounds();
    tapChild("taskBar.infoBtn");
    EXPECT_TRUE(village()->infoShown());
    EXPECT_EQ(game->gameState(), "infoPannel");
    EXPECT_EQ(game->playCount("buttonSound"), 1);
    tapChild("taskBar.hitBaraBtn");  // outside bgInfo: nothing
    EXPECT_TRUE(village()->infoShown());
    EXPECT_FALSE(gifts().alertScreen());  // offline, a task panel request would have shown it
    EXPECT_FALSE(gifts().taskPanel());
    tapChild("container_mc.photoSalon");  // inside bgInfo: closes, and no building is reached
    EXPECT_FALSE(village()->infoShown());
    EXPECT_FALSE(village()->leaving());
    EXPECT_EQ(game->gameState(), "villageScreen");
    // One sound for opening and one for closing, so the tap outside the background made none.
    EXPECT_EQ(game->playCount("buttonSound"), 2);
}

TEST_F(VillageTest, MenuStorePanelClosingRefreshesTheCounters) {
    toOnlineVillage();
    ASSERT_TRUE(game->tapName("menuButoane.menuBtn"));
    // Gives the menu time to fold out before its shop button is tapped.
    game->advance(700);
    ASSERT_TRUE(game->tapName("menuButoane.shopBtn"));
    std::shared_ptr<com::screens::shopScreen> panel;
    // The menu's store panel is a child of the village, so it is looked for among the children and
    // not through the hub's myStorePanel.
    for (const auto& c : village()->children())
        if (auto s = std::dynamic_pointer_cast<com::screens::shopScreen>(c)) panel = s;
    ASSERT_TRUE(panel);
    // The Clock's gift and eight for a task, earned while the panel is up.
    gifts().showAwardPanel("hair", 8);
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(road->closeAward());
    ASSERT_EQ(gifts().getGifts(), 9);
    // Changed while the panel is up and with no call to resetBarData, so the new text below can
    // only come from the panel's closing.
    DocumentClass::myCookieElements->saveData(elementsCookie::TOTAL_UNBLOCKED_PRIZES, 200);
    auto close = panel->closeBtn->getBounds(&game->stage());
    game->tap(close.x + close.width / 2, close.y + close.height / 2);
    EXPECT_FALSE(panel->parent());
    EXPECT_EQ(textOf("container_mc.giftText"), "9");
    EXPECT_EQ(textOf("taskBar.tasks_txt"), "200/575");
    EXPECT_EQ(game->gameState(), "villageScreen");
}

TEST_F(VillageTest, HubStorePanelClosingRestoresTheVillageState) {
    toOnlineVillage();
    // Pans to the far end, where the store button comes into view.
    game->drag(700, 700, 0, 700, 8);
    game->advance(500);
    tapChild("container_mc.storeButton");
    ASSERT_TRUE(hub()->myStorePanel);
    gifts().showAwardPanel("photo", 4);
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(road->closeAward());
    ASSERT_EQ(gifts().getGifts(), 5);
    // This panel belongs to the hub, so the hub closes it and has to bring back both the village's
    // state and its gift count: one gift held before plus the four just awarded.
    hub()->closeStorePanel();
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_EQ(textOf("container_mc.giftText"), "5");
}

}  // namespace villagetests

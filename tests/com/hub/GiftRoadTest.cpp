// The main road with the real gift module online: the first start's "Clock" award, the dress
// salon's award once per period, the village's gift counter and task bar, task picks from the
// task panel, and a new day that brings the tasks back and schedules the reminders.

#include <algorithm>
#include <set>

#include "HubFixture.h"
#include "com/screens/dressupScreen.h"
#include "gift_system/data/CookieData.h"
#include "gift_system/ui/TaskPanel.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace hubtests {

using com::data::Repository;
using com::screens::dressupScreen;
using gift_system::GiftEvents;

// Runs the game against the real gift module and checks the same facts in three places: the events
// the module sends, the flags and counts it stores, and the texts the village shows. SetUp boots a
// fresh online run for every test, and the road object drives and records the module's side. The
// helpers tap at the stage position of a control, so a tap travels the way a player's would. An
// award is earned and closed first, then a newly built village is entered, and only then are its
// texts read.
class GiftRoadTest : public HubTest {
protected:
    void SetUp() override { bootOnline(); }

    [[nodiscard]] std::string villageText(const std::string& path) {
        auto village = hub()->myVillageScreen;
        auto field = village ? std::dynamic_pointer_cast<platform::TextField>(village->findByName(path)) : nullptr;
        return field ? field->text() : "<none>";
    }
    // The bounds are taken in stage coordinates, so any scroll of the parents is already in them.
    // Bounds at 100, 40 with size 60 by 20 give a tap at 130, 50.
    void tapOn(const platform::DisplayObject& object) {
        const auto b = object.getBounds(&game->stage());
        game->tap(b.x + b.width / 2, b.y + b.height / 2);
        game->frames(1);
    }
    // Ticks every category of the salon's row with an item the doll does not wear yet.
    void finishSalon(dressupScreen& salon) {
        // Names are gathered before the first tap and each button is looked up again by name, so
        // the loop does not lean on child order staying the same while taps change the salon.
        auto row = salon.activeRow();
        std::vector<std::string> names;
        for (int i = 0; i < row->numChildren(); ++i) names.push_back(row->getChildAt(i)->name());
        ASSERT_FALSE(names.empty());
        // The scroll is held between 720 minus the row's width and 0. In a row 1500 wide, a button
        // at 1000 moves the row to -700 and lands at 300, while one at 1400 stops the row at -780
        // and lands at 620.
        for (const auto& name : names) {
            auto button = row->getChildByName(name);
            ASSERT_TRUE(button) << name;
            // The row scrolled so the button is in view, as the player would.
            row->setX(std::max(720.0 - row->width(), std::min(0.0, 300.0 - button->x())));
            tapOn(*button);
            game->frames(40);
            // Worn 1 picks item 2, and any other value, 0 included, picks item 1. The tap
            // therefore always lands on something the doll does not wear.
            const int worn = static_cast<int>(Repository::persRecord(Repository::persSelected).get(salon.currentCategory).toInt());
            auto item = salon.itemStrip()->getChildByName(salon.currentCategory + std::to_string(worn == 1 ? 2 : 1));
            ASSERT_TRUE(item) << name;
            tapOn(*item);
        }
        // The callers expect the award next, so the count has to be down to zero here. A failed
        // ASSERT leaves this helper alone; the calling test goes on to its own checks.
        ASSERT_EQ(salon.bifeNumber, 0);
    }
    // Back from the salon to a fresh village.
    void salonBack() {
        hub()->myDressupScreen->backClicked();
        game->frames(100);
        ASSERT_TRUE(hub()->myVillageScreen);
    }
};

TEST_F(GiftRoadTest, FirstStartOpensTheClockAwardAndTheVillageCountsItsGift) {
    ASSERT_TRUE(road->clockAwardUp());
    EXPECT_EQ(road->count(GiftEvents::SHOW_AWARD), 1);
    EXPECT_EQ(Repository::showAwardFor, "clock");
    EXPECT_TRUE(gifts().tasksStore()->flag("Clock"));
    ASSERT_TRUE(road->closeAward());
    EXPECT_EQ(gifts().getGifts(), 1);
    toVillage();
    EXPECT_EQ(villageText("container_mc.giftText"), "1");
    // "Clock" brings a gift but is none of the five tasks, so all 5 are still left.
    EXPECT_EQ(villageText("taskBar.taskNumberBtn.tasksLeft_txt"), "5");
}

TEST_F(GiftRoadTest, TheDressSalonsAwardOpensOncePerPeriodAndTheVillageCountsIt) {
    ASSERT_TRUE(road->online());
    toVillage();
    throughBuilding("dressSalon");
    ASSERT_TRUE(hub()->myDressupScreen);
    // Drops what the "Clock" award recorded, so the exact list compared below holds the salon's
    // event alone.
    road->clearEvents();
    finishSalon(*hub()->myDressupScreen);
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(gifts().awardPanel());
    EXPECT_EQ(road->events(), (std::vector<std::string>{"showAward"}));
    EXPECT_TRUE(gifts().tasksStore()->flag("fabdresses"));
    ASSERT_TRUE(road->closeAward());
    salonBack();
    // One gift from "Clock" and one from the salon make 2, and one of five tasks done leaves 4.
    EXPECT_EQ(villageText("container_mc.giftText"), "2");
    EXPECT_EQ(villageText("taskBar.taskNumberBtn.tasksLeft_txt"), "4");

    // The same salon finished again in the same period: nothing opens.
    throughBuilding("dressSalon");
    platform::LogCapture log;
    road->clearEvents();
    // The doll now wears the first round's picks, so the helper swaps them: where item 1 is worn
    // it taps 2, and where 2 is worn it taps 1.
    finishSalon(*hub()->myDressupScreen);
    ASSERT_TRUE(game->settle());
    EXPECT_FALSE(gifts().awardPanel());
    EXPECT_TRUE(road->events().empty());
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Award for fabdresses already received"));
    // No panel opened, so no close will follow that could clear the flag; it has to be down
    // already.
    EXPECT_FALSE(Repository::giftsActive);
    salonBack();
    EXPECT_EQ(villageText("container_mc.giftText"), "2");
}

TEST_F(GiftRoadTest, TheVillagesTaskBarOpensThePanelOfTheFiveTasksAndAPickOpensTheSalonInItsMode) {
    struct Case {
        std::string task, state;
        bool makeup;
    };
    const Case cases[] = {{"fabdresses", "dressupScreen", false}, {"styling", "makeupScreen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        // Each case needs its own run, because the pick ends in a salon and the next case has to
        // start from a village.
        bootOnline();
        ASSERT_TRUE(road->online());
        toVillage();
        auto bar = hub()->myVillageScreen->findByName("taskBar.hitBaraBtn");
        ASSERT_TRUE(bar);
        tapOn(*bar);
        ASSERT_TRUE(road->taskPanelUp());
        std::set<std::string> listed;
        for (const auto& item : gifts().taskPanel()->items()) listed.insert(item->name());
        EXPECT_EQ(listed, (std::set<std::string>{"styling", "hair", "fabdresses", "photo", "musicfloor"}));
        ASSERT_TRUE(road->tapTask(c.task));
        game->frames(100);
        EXPECT_FALSE(hub()->myVillageScreen);
        ASSERT_TRUE(hub()->myDressupScreen);
        // Both tasks fill the same hub member, so only the mode and the game state tell the two
        // salons apart.
        EXPECT_EQ(hub()->myDressupScreen->makeupMode(), c.makeup);
        EXPECT_EQ(game->gameState(), c.state);
        EXPECT_EQ(hub()->screenCount(), 1);
    }
}

TEST_F(GiftRoadTest, ADayLaterTheTasksComeBackAndTheFiveRemindersAreScheduled) {
    ASSERT_TRUE(road->online());
    ASSERT_TRUE(road->earn("hair"));
    ASSERT_TRUE(road->earn("photo"));
    EXPECT_EQ(gifts().getTasksNumber(), 3);
    EXPECT_TRUE(game->notifications().empty());

    ASSERT_TRUE(game->moveServerClock(comtests::GiftSteps::DAY + 3600));
    game->reboot();
    // The reset is announced while the gifts load, so listening has to start after the reboot and
    // before loadGifts.
    road->listen();
    ASSERT_TRUE(game->loadGifts());
    EXPECT_EQ(road->count(GiftEvents::DATA_RESETED), 1);
    EXPECT_EQ(gifts().getTasksNumber(), 5);
    const auto& scheduled = game->notifications();
    ASSERT_EQ(scheduled.size(), 5u);
    const std::pair<std::uint32_t, double> reminders[] = {{2000, 1}, {3000, 2}, {4000, 3}, {5000, 7}, {6000, 14}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(scheduled[i].id, reminders[i].first);
        EXPECT_DOUBLE_EQ(scheduled[i].delayMs, reminders[i].second * 86400000.0);
    }
    // The day's "Clock" comes again, and the village shows every task to do.
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(gifts().awardPanel());
    ASSERT_TRUE(road->closeAward());
    // "Clock", "hair" and "photo" gave 3 gifts before the new day and its "Clock" adds the fourth:
    // the reset brings the tasks back but keeps the gifts.
    EXPECT_EQ(gifts().getGifts(), 4);
    toVillage();
    EXPECT_EQ(villageText("taskBar.taskNumberBtn.tasksLeft_txt"), "5");
    EXPECT_EQ(villageText("container_mc.giftText"), "4");
}

}  // namespace hubtests

// The store panel: spending gifts on the next items of the collection, the tasks-left alert,
// the countdown to the next reset, the new-gift animation and leaving the stage mid-way.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/GiftSteps.h"
#include "com/hub/HubFixture.h"
#include "com/data/Repository.h"
#include "com/screens/AlertPannel.h"
#include "com/screens/introScreen.h"
#include "com/screens/mainScreen.h"
#include "com/screens/shopScreen.h"
#include "com/utils/elementsCookie.h"
#include "com/utils/menuButtons.h"
#include "gift_system/GiftEvents.h"
#include "gift_system/Gifts_Manager.h"
#include "gift_system/ui/ChooseRewardPanel.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/storage/SharedObject.h"
#include "support/GameHarness.h"

namespace shoptests {

using com::data::Repository;
using com::screens::AlertPannel;
using com::screens::shopScreen;
using com::utils::elementsCookie;

constexpr std::string_view GAME_STORE = "veraziduda-brisomel-game-cache";
constexpr std::string_view TOTAL = elementsCookie::TOTAL_UNBLOCKED_PRIZES;
constexpr std::string_view TASKS[] = {"hair", "photo", "styling", "fabdresses", "musicfloor"};
std::vector<std::string> allTasks() { return {std::begin(TASKS), std::end(TASKS)}; }
// Past the last item of every category: its next symbol is missing.
constexpr int PAST_THE_END = 99;

class ShopTest : public hubtests::HubTest {
protected:
    // Each test boots the run it needs.
    void SetUp() override {}

    // Online, the first start's "Clock" award closed (one gift), then these awards earned.
    void bootOnline(const std::vector<std::string>& earned = {}) {
        comtests::GiftSteps::bootOnline(game, road);
        ASSERT_TRUE(road->online());
        for (const auto& name : earned) ASSERT_TRUE(road->earn(name));
    }
    // A run whose gift module never goes online.
    void bootOffline() {
        support::GameHarness::Options o;
        o.contentServer = false;
        game = std::make_unique<support::GameHarness>(o);
    }

    static elementsCookie& cookie() { return *DocumentClass::myCookieElements; }

    // The hub's store panel over the village, as its store building opens it.
    std::shared_ptr<shopScreen> openStore() {
        hub()->openStorePanel();
        game->frames(1);
        return hub()->myStorePanel;
    }
    void closeStore() { hub()->closeStorePanel(); }

    // Every category complete except these, which keep their stored counts.
    static void completeAllBut(const std::set<std::string>& open) {
        for (const auto& key : cookie().myElements)
            if (!open.contains(key)) cookie().saveData(key, PAST_THE_END);
    }
    static void spendAllGifts() { gifts().consumeGift(gifts().getGifts()); }

    void tapObject(const std::shared_ptr<platform::DisplayObject>& object) {
        ASSERT_TRUE(object);
        const auto box = object->getBounds(&game->stage());
        game->tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    void tapSpend(const std::shared_ptr<shopScreen>& panel) { tapObject(panel->getChildByName("dailyBtn")); }

    // Picks on the choose-reward panel, as a player taps one of its gifts.
    bool pickAGift() {
        game->advance(comtests::GiftSteps::OPENING_MS);
        return game->tapColouredPixel("ChoseRewardGifts");
    }
    // The reward panel closes on a tap anywhere once its cover is gone.
    void closeReward() {
        game->advance(comtests::GiftSteps::OPENING_MS);
        game->tap(20, 20);
        ASSERT_FALSE(gifts().rewardPanel());
    }
    // One whole spend: the tap, the pick, the reward closed.
    void spendOne(const std::shared_ptr<shopScreen>& panel) {
        tapSpend(panel);
        ASSERT_TRUE(gifts().chooseRewardPanel());
        ASSERT_TRUE(pickAGift());
        ASSERT_TRUE(gifts().rewardPanel());
        closeReward();
    }

    static std::string textIn(const platform::DisplayObject& holder, const std::string& path) {
        auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&holder);
        auto field = container ? std::dynamic_pointer_cast<platform::TextField>(container->findByName(path)) : nullptr;
        return field ? field->text() : "<none>";
    }
    static int animFrame(const shopScreen& panel) {
        auto anim = std::dynamic_pointer_cast<platform::MovieClip>(panel.getChildByName("anim"));
        return anim ? anim->currentFrame() : -1;
    }
    static std::shared_ptr<platform::MovieClip> giftAnim(const shopScreen& panel) {
        auto* anim = dynamic_cast<const platform::DisplayObjectContainer*>(panel.getChildByName("anim").get());
        return anim ? std::dynamic_pointer_cast<platform::MovieClip>(anim->findByName("giftAnim")) : nullptr;
    }
    // Every countdown panel on the stage.
    int countdownsOnStage() {
        int found = 0;
        std::function<void(const platform::DisplayObject&)> walk = [&](const platform::DisplayObject& o) {
            if (dynamic_cast<const AlertPannel*>(&o)) ++found;
            if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
                for (const auto& child : c->children()) walk(*child);
        };
        walk(game->stage());
        return found;
    }
    [[nodiscard]] std::vector<platform::AnalyticsHit> rewardHits() const {
        std::vector<platform::AnalyticsHit> out;
        for (const auto& h : game->hitsOfType("event"))
            if (h.category == "DailyReward") out.push_back(h);
        return out;
    }

};

// ---- spending ----

TEST_F(ShopTest, SpendingAGiftCreditsTheDrawnItemOfAFirstRun) {
    ASSERT_NO_FATAL_FAILURE(bootOnline());
    ASSERT_NO_FATAL_FAILURE(toVillage());
    auto panel = openStore();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Repository::shopActive);
    EXPECT_FALSE(panel->tasksAlertShown());
    EXPECT_EQ(animFrame(*panel), 1);
    EXPECT_EQ(textIn(*panel, "giftText"), "1");
    game->clearSounds();
    game->clearHits();

    tapSpend(panel);
    EXPECT_EQ(game->playCount("buttonSound"), 1);
    const std::string key = panel->drawnElement();
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(cookie().myElements[static_cast<std::size_t>(panel->drawnNumber())], key);
    ASSERT_TRUE(gifts().chooseRewardPanel());
    EXPECT_TRUE(rewardHits().empty());  // nothing is credited before the reward shows

    ASSERT_TRUE(pickAGift());
    ASSERT_TRUE(gifts().rewardPanel());
    EXPECT_EQ(cookie().countOf(key), 6);
    EXPECT_EQ(cookie().countOf(TOTAL), 136);
    const auto flushed = game->flushedStore(GAME_STORE);
    EXPECT_EQ(flushed.get(key).toInt(), 6);
    EXPECT_EQ(flushed.get(TOTAL).toInt(), 136);
    EXPECT_EQ(gifts().getGifts(), 0);
    EXPECT_EQ(textIn(*panel, "giftText"), "0");
    EXPECT_EQ(Repository::lastGifts, 0);
    EXPECT_EQ(game->playCount("choseRewardSound"), 1);
    EXPECT_EQ(game->playCount("congratzSound"), 1);

    const auto hits = rewardHits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].action, "Prize Won");
    EXPECT_EQ(hits[0].label, key + "6");
    EXPECT_EQ(hits[1].action, "Player Level");
    EXPECT_EQ(hits[1].label, "136");

    ASSERT_NO_FATAL_FAILURE(closeReward());
    EXPECT_FALSE(gifts().chooseRewardPanel());
    EXPECT_EQ(animFrame(*panel), 1);  // plenty left to collect
}

TEST_F(ShopTest, TheDrawSkipsCategoriesWithoutANextItemAndTheLastOneTurnsThePanelComplete) {
    ASSERT_NO_FATAL_FAILURE(bootOnline({"hair", "photo"}));
    ASSERT_NO_FATAL_FAILURE(toVillage());
    // Dresses one short of their last item (48); everything else used up.
    completeAllBut({"rochii"});
    cookie().saveData("rochii", 46);
    cookie().saveData("geneA", 8);  // geneA8 is the last eyelash: geneA9 is missing
    EXPECT_FALSE(shopScreen::hasNextItem("geneA"));
    EXPECT_EQ(shopScreen::categoriesLeft(), 1);
    auto panel = openStore();
    EXPECT_EQ(textIn(*panel, "giftText"), "3");

    ASSERT_NO_FATAL_FAILURE(spendOne(panel));
    EXPECT_EQ(panel->drawnElement(), "rochii");
    EXPECT_EQ(cookie().countOf("rochii"), 47);
    EXPECT_EQ(animFrame(*panel), 1);

    ASSERT_NO_FATAL_FAILURE(spendOne(panel));
    EXPECT_EQ(panel->drawnElement(), "rochii");
    EXPECT_EQ(cookie().countOf("rochii"), 48);
    EXPECT_EQ(animFrame(*panel), 2);  // at once, with the reward
    EXPECT_EQ(textIn(*panel, "giftText"), "") << "no count over the collected picture";
    EXPECT_EQ(rewardHits().back().label, std::to_string(cookie().countOf(TOTAL)));

    // One gift left, and the spend button does nothing any more.
    game->clearSounds();
    tapSpend(panel);
    EXPECT_FALSE(gifts().chooseRewardPanel());
    EXPECT_EQ(game->playCount("buttonSound"), 0);
    EXPECT_EQ(gifts().getGifts(), 1);
}

TEST_F(ShopTest, AnAwardCreditedWhileThePanelIsUpShowsInItsCountAtOnce) {
    ASSERT_NO_FATAL_FAILURE(bootOnline());
    ASSERT_NO_FATAL_FAILURE(toVillage());
    auto panel = openStore();
    EXPECT_EQ(textIn(*panel, "giftText"), "1");
    // A task finished under the panel: its award panel comes over the store and credits a gift.
    ASSERT_TRUE(road->earn("photo"));
    EXPECT_EQ(gifts().getGifts(), 2);
    EXPECT_EQ(textIn(*panel, "giftText"), "2");
    ASSERT_NO_FATAL_FAILURE(spendOne(panel));
    EXPECT_EQ(textIn(*panel, "giftText"), std::to_string(gifts().getGifts()));
}

TEST_F(ShopTest, EveryDrawLandsOnACategoryThatStillHasItems) {
    ASSERT_NO_FATAL_FAILURE(bootOffline());
    ASSERT_NO_FATAL_FAILURE(toVillage());
    completeAllBut({"hat", "top"});
    auto panel = openStore();
    // Offline and without gifts a tap only draws: a new draw on every tap.
    std::set<std::string> drawn;
    for (int i = 0; i < 30; ++i) {
        tapSpend(panel);
        drawn.insert(panel->drawnElement());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"hat", "top"}));
    EXPECT_FALSE(panel->tasksAlertShown());
    EXPECT_FALSE(panel->waitingForTimeLeft());
}

TEST_F(ShopTest, OpenedWithEveryCategoryCompleteShowsTheCollectedLookAndDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(bootOnline({"hair"}));
    ASSERT_NO_FATAL_FAILURE(toVillage());
    completeAllBut({});
    road->clearEvents();
    game->clearSounds();
    auto panel = openStore();
    EXPECT_EQ(animFrame(*panel), 2);
    EXPECT_EQ(textIn(*panel, "giftText"), "");
    EXPECT_TRUE(Repository::shopActive);
    game->advance(500);
    EXPECT_EQ(game->playCount("giftSound"), 0);  // two new gifts, but nothing to spend them on

    tapSpend(panel);
    EXPECT_EQ(panel->drawnNumber(), -1);
    EXPECT_EQ(road->count(gift_system::GiftEvents::SHOW_CHOSE_REWARD), 0);
    EXPECT_EQ(game->playCount("buttonSound"), 0);
    EXPECT_EQ(gifts().getGifts(), 2);
}

TEST_F(ShopTest, OfflineASpendShowsTheNoConnectionAlertAndCollectsNothing) {
    ASSERT_NO_FATAL_FAILURE(bootOffline());
    ASSERT_NO_FATAL_FAILURE(toVillage());
    game->store(DocumentClass::GIFT_STORE_ID)->set("totalGifts", 2);
    auto panel = openStore();
    EXPECT_EQ(textIn(*panel, "giftText"), "2");
    tapSpend(panel);
    EXPECT_TRUE(gifts().alertScreen());
    EXPECT_FALSE(gifts().chooseRewardPanel());
    game->advance(3000);  // the alert goes by itself
    EXPECT_EQ(cookie().countOf(TOTAL), 135);
    EXPECT_EQ(cookie().countOf(panel->drawnElement()), 5);
    EXPECT_EQ(gifts().getGifts(), 2);
    EXPECT_TRUE(rewardHits().empty());

    // Without gifts the module cannot count the tasks offline: no alert, no countdown.
    gifts().consumeGift(2);
    tapSpend(panel);
    EXPECT_FALSE(panel->tasksAlertShown());
    EXPECT_FALSE(panel->waitingForTimeLeft());
    EXPECT_FALSE(panel->countdown());
}

TEST_F(ShopTest, ARewardThatComesAfterThePanelClosedChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(bootOnline());
    ASSERT_NO_FATAL_FAILURE(toVillage());
    auto panel = openStore();
    tapSpend(panel);
    ASSERT_TRUE(gifts().chooseRewardPanel());
    closeStore();
    EXPECT_FALSE(Repository::shopActive);
    ASSERT_TRUE(pickAGift());
    EXPECT_EQ(gifts().getGifts(), 0);  // the module still consumed its gift
    EXPECT_EQ(cookie().countOf(TOTAL), 135);
    EXPECT_TRUE(rewardHits().empty());
}

// ---- without gifts ----

TEST_F(ShopTest, NoGiftsWithTasksLeftShowsTheTasksAlertAndEitherCloserHidesIt) {
    struct Case {
        const char* closer;
        std::function<void(const std::shared_ptr<shopScreen>&)> close;
    };
    const std::vector<Case> cases{
        {"close button", [this](const auto& p) { tapObject(p->alertPannel->getChildByName("closeBtn")); }},
        {"background", [this](const auto&) { game->tap(360, 1200); }},
    };
    ASSERT_NO_FATAL_FAILURE(bootOnline({"hair", "photo", "styling"}));
    ASSERT_NO_FATAL_FAILURE(toVillage());
    spendAllGifts();
    auto panel = openStore();
    EXPECT_EQ(textIn(*panel, "giftText"), "0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closer);
        tapSpend(panel);
        ASSERT_TRUE(panel->tasksAlertShown());
        EXPECT_EQ(textIn(*panel, "alertPannel.gotoVillage.tasks_txt"), "2");
        EXPECT_FALSE(gifts().chooseRewardPanel());
        c.close(panel);
        EXPECT_FALSE(panel->tasksAlertShown());
        EXPECT_TRUE(hub()->myStorePanel);  // only the alert closed
    }
    // A tap on where the background was, with the alert hidden, reaches the panel's own art.
    game->tap(360, 1200);
    EXPECT_FALSE(panel->tasksAlertShown());
    EXPECT_FALSE(panel->waitingForTimeLeft());
}

TEST_F(ShopTest, TheHubsGoToVillageLeavesButTheMenusPanelIgnoresIt) {
    ASSERT_NO_FATAL_FAILURE(bootOnline());
    ASSERT_NO_FATAL_FAILURE(toVillage());
    spendAllGifts();
    // The fold-out menu's own panel: nobody wired its go-to-village button.
    ASSERT_TRUE(game->tapName("menuButoane.menuBtn"));
    game->advance(700);
    ASSERT_TRUE(game->tapName("menuButoane.shopBtn"));
    ASSERT_EQ(game->gameState(), "shopScreen");
    auto village = hub()->myVillageScreen;
    std::shared_ptr<shopScreen> menuPanel;
    for (const auto& c : village->children())
        if (auto s = std::dynamic_pointer_cast<shopScreen>(c)) menuPanel = s;
    ASSERT_TRUE(menuPanel);
    tapSpend(menuPanel);
    ASSERT_TRUE(menuPanel->tasksAlertShown());
    EXPECT_EQ(textIn(*menuPanel, "alertPannel.gotoVillage.tasks_txt"), "5");
    ASSERT_NO_FATAL_FAILURE(tapObject(menuPanel->gotoVillage()));
    game->frames(30);
    EXPECT_EQ(hub()->myVillageScreen, village);
    EXPECT_EQ(game->gameState(), "shopScreen");
    EXPECT_TRUE(menuPanel->tasksAlertShown());
    ASSERT_NO_FATAL_FAILURE(tapObject(menuPanel->alertPannel->getChildByName("closeBtn")));
    ASSERT_NO_FATAL_FAILURE(tapObject(menuPanel->closeBtn));
    EXPECT_FALSE(menuPanel->parent());
}

TEST_F(ShopTest, NoGiftsAndNoTasksShowsTheCountdownUntilItRunsOut) {
    ASSERT_NO_FATAL_FAILURE(bootOnline(allTasks()));
    ASSERT_NO_FATAL_FAILURE(toVillage());
    spendAllGifts();
    auto panel = openStore();
    road->clearEvents();
    tapSpend(panel);
    EXPECT_FALSE(panel->tasksAlertShown());
    EXPECT_TRUE(panel->waitingForTimeLeft());
    ASSERT_TRUE(game->settle());
    EXPECT_EQ(road->count(gift_system::GiftEvents::TIME_LEFT_UPDATE), 1);
    EXPECT_FALSE(panel->waitingForTimeLeft());
    auto countdown = panel->countdown();
    ASSERT_TRUE(countdown);
    EXPECT_EQ(panel->getChildAt(panel->numChildren() - 1), countdown);
    EXPECT_EQ(countdown->timeText(),
              AlertPannel::formatTime(gifts().HOURS_LEFT, gifts().MINUTES_LEFT, gifts().SECOUNDS_LEFT));
    EXPECT_EQ(road->count(gift_system::GiftEvents::SHOW_TIME_PANEL), 0);  // the store's own countdown

    // A tap takes it down.
    ASSERT_NO_FATAL_FAILURE(tapObject(countdown));
    EXPECT_FALSE(panel->countdown());
    EXPECT_FALSE(countdown->parent());
    EXPECT_TRUE(hub()->myStorePanel);

    // Three seconds before the reset: it runs out by itself and goes.
    ASSERT_TRUE(game->moveServerClock(comtests::GiftSteps::DAY - 3));
    tapSpend(panel);
    ASSERT_TRUE(game->settle());
    countdown = panel->countdown();
    ASSERT_TRUE(countdown);
    // The server's clock runs in real time: one to three seconds are left (a slow build takes longer).
    const int left = gifts().SECOUNDS_LEFT;
    ASSERT_TRUE(left >= 1 && left <= 3) << left;
    EXPECT_EQ(countdown->timeText(), AlertPannel::formatTime(0, 0, left));
    game->advance(left * 1000 + 500);
    EXPECT_EQ(countdown->timeText(), "00:00:00");
    EXPECT_TRUE(panel->countdown());
    game->advance(1000);
    EXPECT_FALSE(panel->countdown());
    EXPECT_EQ(countdownsOnStage(), 0);
}

TEST_F(ShopTest, ClosingTheStoreWhileWaitingOrCountingLeavesNoCountdownBehind) {
    ASSERT_NO_FATAL_FAILURE(bootOnline(allTasks()));
    ASSERT_NO_FATAL_FAILURE(toVillage());
    spendAllGifts();

    // Closed while the time left is on its way: the answer comes, nothing shows.
    auto panel = openStore();
    ASSERT_TRUE(game->holdServerTime(true));
    tapSpend(panel);
    EXPECT_TRUE(panel->waitingForTimeLeft());
    closeStore();
    EXPECT_FALSE(panel->waitingForTimeLeft());
    road->clearEvents();
    ASSERT_TRUE(game->holdServerTime(false));
    ASSERT_TRUE(game->settle());
    EXPECT_EQ(road->count(gift_system::GiftEvents::TIME_LEFT_UPDATE), 1);
    EXPECT_FALSE(panel->countdown());
    EXPECT_EQ(countdownsOnStage(), 0);

    // Closed with the countdown up: it is taken down and stops without calling back.
    panel = openStore();
    tapSpend(panel);
    ASSERT_TRUE(game->settle());
    auto countdown = panel->countdown();
    ASSERT_TRUE(countdown);
    const std::string shown = countdown->timeText();
    closeStore();
    EXPECT_FALSE(countdown->parent());
    EXPECT_FALSE(panel->countdown());
    game->advance(3000);
    EXPECT_EQ(countdown->timeText(), shown);
    EXPECT_FALSE(countdown->done());
    EXPECT_EQ(game->gameState(), "villageScreen");
}

// ---- the new-gift animation ----

TEST_F(ShopTest, NewGiftsPlayTheGiftAnimationOnceTheyAreSeen) {
    // No gift stored at start-up; the Clock's and two more earned since.
    ASSERT_NO_FATAL_FAILURE(bootOnline({"hair", "photo"}));
    ASSERT_NO_FATAL_FAILURE(toVillage());
    EXPECT_EQ(Repository::lastGifts, 0);
    game->clearSounds();
    auto panel = openStore();
    EXPECT_EQ(textIn(*panel, "giftText"), "3");
    EXPECT_EQ(Repository::lastGifts, 3);
    game->advance(100);
    EXPECT_EQ(game->playCount("giftSound"), 0);
    game->advance(200);
    EXPECT_EQ(game->playCount("giftSound"), 1);
    auto anim = giftAnim(*panel);
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_GE(anim->currentFrame(), 2);
    game->advance(2000);
    EXPECT_EQ(anim->currentFrame(), 1);  // back at rest
    closeStore();

    // Opened again with no new gift: no animation.
    game->clearSounds();
    panel = openStore();
    game->advance(500);
    EXPECT_EQ(game->playCount("giftSound"), 0);

    // A spend lowers the count seen, so the next gift earned plays it again.
    ASSERT_NO_FATAL_FAILURE(spendOne(panel));
    EXPECT_EQ(Repository::lastGifts, 2);
    closeStore();
    ASSERT_TRUE(road->earn("styling"));
    game->clearSounds();
    panel = openStore();
    game->advance(300);
    EXPECT_EQ(game->playCount("giftSound"), 1);
}

TEST_F(ShopTest, ClosedBeforeTheAnimationTimeTheGiftSoundNeverPlays) {
    ASSERT_NO_FATAL_FAILURE(bootOnline());
    ASSERT_NO_FATAL_FAILURE(toVillage());
    game->clearSounds();
    auto panel = openStore();
    game->advance(100);
    closeStore();
    game->advance(500);
    EXPECT_EQ(game->playCount("giftSound"), 0);
    EXPECT_EQ(Repository::lastGifts, 1);  // seen all the same
}

}  // namespace shoptests

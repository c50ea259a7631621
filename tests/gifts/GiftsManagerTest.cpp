/*
 * Runs a gift manager on a test harness against a local time server and checks which events come
 * out, in what order, and what ends up in the store. Most tests call start(), which hooks up the
 * event recorder, initialises the manager and settles; then they make a request, settle again and
 * compare the recorded list. Two clocks matter: h.advance() passes game time in milliseconds,
 * while moveServerClock() shifts the server's time in seconds. A freshly opened panel needs its
 * opening effect to pass before it is tapped. Tests that change the reward server do so before the
 * request that is meant to use it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gift_system/GiftEvents.h"
#include "gift_system/Gifts_Manager.h"
#include "gift_system/data/CookieData.h"
#include "gift_system/ui/TimeScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/storage/SharedObject.h"
#include "support/GameHarness.h"

using gift_system::GiftEvents;
using gift_system::Gifts_Manager;
using platform::Settings;
namespace fs = std::filesystem;

namespace {

constexpr const char* STORE_ID = "air.com.veraziduda.zuvella";
// The expected counts follow from this list: five open tasks, four after one award, zero after
// all. The names also serve as button names in the task panel, so renaming one breaks the taps as
// well as the flags.
const std::vector<std::string> TASKS = {"styling", "hair", "fabdresses", "photo", "musicfloor"};
constexpr long long DAY = 86400;
// The opening effect covers a new panel this long.
constexpr int OPENING_MS = 300;

// start() listens to these events and no others. An event missing here would go unrecorded, and an
// exact comparison of the list would pass although the event had fired.
constexpr std::string_view ALL_EVENTS[] = {
    GiftEvents::GIFT_SYSTEM_LOADED, GiftEvents::DATA_RESETED,     GiftEvents::TASK_SELECTED,
    GiftEvents::CLAIM_REWARD_SELECTED, GiftEvents::MORE_GIFTS_SELECTED, GiftEvents::CLOSE_TASK,
    GiftEvents::CLOSE_AWARD,        GiftEvents::CLOSE_REWARD,     GiftEvents::SHOW_AWARD,
    GiftEvents::SHOW_TASK,          GiftEvents::SHOW_CHOSE_REWARD, GiftEvents::SHOW_REWARD,
    GiftEvents::TIME_LEFT_UPDATE,   GiftEvents::SHOW_TIME_PANEL,  GiftEvents::CLOSE_TIME_SCREEN,
};

using Events = std::vector<std::string>;

support::GameHarness::Options bare(bool online = true) {
    support::GameHarness::Options o;
    o.document = false;
    o.gifts = online;
    return o;
}

// The module alone on the bare runtime, against the loopback content server.
class GiftsManagerTest : public ::testing::Test {
protected:
    // The connection choice goes into the harness while it is constructed, so a test cannot switch
    // to offline later; that is why the offline tests have a fixture of their own.
    explicit GiftsManagerTest(bool online = true) : h(bare(online)) {}

    void start(const std::string& folder = "AssetsQuelm") {
        events.clear();
        gifts = platform::make<Gifts_Manager>();
        // Listeners go on before init(), because a run can send dataReseted and giftLoaded while
        // it loads. Added afterwards, they could miss the very events that the restart test
        // compares.
        for (auto type : ALL_EVENTS)
            gifts->addEventListener(std::string(type), [this, type](platform::Event&) { events.emplace_back(type); });
        gifts->init(&h.stage(), STORE_ID, TASKS, folder);
        ASSERT_TRUE(h.settle());
    }
    // A run on the same data folder, the server clock where the test left it.
    void restart() {
        // The fixture lets go of the old manager before the harness reboots, since that manager
        // was given a pointer to the old stage. start() then clears the record, so the list holds
        // the new run alone.
        gifts.reset();
        h.reboot();
        start();
    }
    bool has(std::string_view type) const { return std::find(events.begin(), events.end(), type) != events.end(); }
    int count(std::string_view type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }
    // Looks in the store under STORE_ID rather than asking the manager, so a true value shows that
    // the award was recorded there.
    bool flag(const std::string& name) const { return h.flushedStore(STORE_ID).get(name).toBool(); }

    // Asks for an award, lets the reply in and closes its panel.
    void earn(const std::string& name) {
        // The name must not have been awarded in the current period: a repeat opens no panel and
        // fails the check below. With the default number an award adds one gift, which the
        // callers' counts rely on.
        gifts->showAwardPanel(name);
        ASSERT_TRUE(h.settle());
        ASSERT_TRUE(gifts->awardPanel()) << name;
        h.advance(OPENING_MS);
        ASSERT_TRUE(h.tapName("AwardCloseBtn"));
    }

    // Members are destroyed in reverse order, so the harness, declared first, outlives the
    // fixture's reference to the manager that uses its stage.
    support::GameHarness h;
    std::shared_ptr<Gifts_Manager> gifts;
    Events events;
    platform::LogCapture log;
};

class OfflineGiftsTest : public GiftsManagerTest {
protected:
    OfflineGiftsTest() : GiftsManagerTest(false) {}
};

// A second content server whose time answer is a fixed text.
struct FixedTimeServer {
    // mkdtemp writes the final name into its argument, hence a writable array and not a literal.
    // If it fails, the constructor leaves early and started stays false, so tests check started
    // before they use base().
    explicit FixedTimeServer(const std::string& body) {
        char pattern[] = "/tmp/zz-gift-time-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        root = pattern;
        // Under a base of its own: the server's own path answers its clock.
        fs::create_directories(root / "fixed" / "dailyreward");
        // The stream is a temporary, closed at the end of this statement, so the body is
        // completely written before the server starts.
        std::ofstream(root / "fixed" / "dailyreward" / "date_timestamp.php", std::ios::binary) << body;
        platform::ContentServerProcess::Options o;
        o.root = root.string();
        started = server.start(o);
    }
    [[nodiscard]] std::string base() const { return server.url("/fixed"); }
    ~FixedTimeServer() {
        // The server stops before its folder disappears. The error_code form of remove_all reports
        // trouble without throwing a filesystem error, which must not leave a destructor.
        server.stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    platform::ContentServerProcess server;
    bool started = false;
};

TEST_F(GiftsManagerTest, LoadsWithTheStoreDefaultsAndAwardsTheClockOncePerPeriod) {
    // Does not use start(), because the state between init() and the first reply is under test
    // too: the gift count already reads 0, while the task count still tests false.
    gifts = platform::make<Gifts_Manager>();
    gifts->init(&h.stage(), STORE_ID, TASKS, "AssetsQuelm");
    EXPECT_EQ(gifts->getGifts(), 0);
    EXPECT_FALSE(gifts->getTasksNumber());
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(gifts->loaded());
    EXPECT_TRUE(gifts->internetConnection());
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Internet connection success ..."));
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: assetsLoadedComplete..."));
    for (const auto& task : TASKS) EXPECT_FALSE(flag(task)) << task;
    EXPECT_EQ(gifts->getTasksNumber(), 5);
    EXPECT_TRUE(gifts->tasksStore()->periodStart().valid());

    // Listening begins after loading here, so giftLoaded is not in the list and showAward is its
    // first entry.
    for (auto type : ALL_EVENTS)
        gifts->addEventListener(std::string(type), [this, type](platform::Event&) { events.emplace_back(type); });
    gifts->showAwardPanel("Clock");
    // An award counts as in progress from the request until its reply is handled, not for as long
    // as the panel stays open.
    EXPECT_TRUE(gifts->awardInProgress());
    ASSERT_TRUE(h.settle());
    EXPECT_FALSE(gifts->awardInProgress());
    EXPECT_EQ(events, Events{"showAward"});
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Show Award Panel for Clock..."));
    EXPECT_EQ(gifts->getGifts(), 1);
    EXPECT_TRUE(flag("Clock"));
    EXPECT_EQ(h.flushedStore(STORE_ID).get("totalGifts").toInt(), 1);
    EXPECT_EQ(gifts->getTasksNumber(), 5) << "Clock never counts";

    h.advance(OPENING_MS);
    ASSERT_TRUE(h.tapName("AwardCloseBtn"));
    EXPECT_EQ(events, (Events{"showAward", "closeAward"}));
    EXPECT_FALSE(gifts->awardPanel());

    // "Clock" was awarded above and "party" is not in TASKS, yet both are refused with the same
    // log line, without a second showAward and without another gift.
    for (const char* name : {"Clock", "party"}) {
        gifts->showAwardPanel(name);
        ASSERT_TRUE(h.settle());
        EXPECT_TRUE(log.contains(std::string("[GIFT SYSTEM]: Award for ") + name + " already received")) << name;
    }
    EXPECT_EQ(count("showAward"), 1);
    EXPECT_EQ(gifts->getGifts(), 1);
}

TEST_F(GiftsManagerTest, TheAwardPanelsButtonsCloseItThenSayWhatWasPicked) {
    start();
    gifts->showAwardPanel("styling");
    ASSERT_TRUE(h.settle());
    events.clear();
    h.advance(OPENING_MS);
    ASSERT_TRUE(h.tapName("AwardClaimRewardBtn"));
    // The order is part of the contract: the panel reports its closing first, then the choice, so
    // a listener that reacts to the choice finds the award panel already gone.
    EXPECT_EQ(events, (Events{"closeAward", "claimRewardSelected"}));

    gifts->showAwardPanel("hair");
    ASSERT_TRUE(h.settle());
    events.clear();
    h.advance(OPENING_MS);
    ASSERT_TRUE(h.tapName("AwardMoreGifts"));
    EXPECT_EQ(events, (Events{"closeAward", "moreGiftsSelected"}));
    EXPECT_TRUE(gifts->loadingShown()) << "a task-panel request follows at once";
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, (Events{"closeAward", "moreGiftsSelected", "showTask"}));
    // styling and hair are both recorded by now, which leaves 5 - 2 = 3 open tasks.
    EXPECT_EQ(gifts->getTasksNumber(), 3);
}

TEST_F(GiftsManagerTest, ALoadingScreenComesAfterHalfASecondAndGoesAtTheCapWhileTheReplyStillCounts) {
    start();
    ASSERT_TRUE(h.holdServerTime(true));
    gifts->showAwardPanel("styling");
    // The timeline: no screen at 400 ms, shown at 600, still there at 5400 and gone at 5700. That
    // fits a delay of half a second followed by a cap of five seconds, so about 5500 ms after the
    // request.
    h.advance(400);
    EXPECT_FALSE(gifts->loadingShown());
    gifts->showAwardPanel("hair");
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: To many award calls in the same time..."));
    h.advance(200);
    EXPECT_TRUE(gifts->loadingShown());
    h.advance(4800);
    EXPECT_TRUE(gifts->loadingShown());
    h.advance(300);
    EXPECT_FALSE(gifts->loadingShown());
    EXPECT_FALSE(gifts->awardInProgress());
    EXPECT_FALSE(has("showAward"));

    ASSERT_TRUE(h.holdServerTime(false));
    // The cap ends the waiting, not the request. Once the held reply arrives, styling is recorded
    // and shown; hair was refused at 400 ms, so nothing of it is left to answer.
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(has("showAward")) << "a reply after the cap still opens its panel";
    EXPECT_TRUE(flag("styling"));
    EXPECT_FALSE(flag("hair"));
}

TEST_F(GiftsManagerTest, AwardAndTaskRequestsHoldTheLoadingScreenEachForItself) {
    start();
    ASSERT_TRUE(h.holdServerTime(true));
    gifts->showAwardPanel("styling");
    h.advance(600);  // the award's loading screen is up, its cap 5 s from here
    ASSERT_TRUE(gifts->loadingShown());
    h.advance(1000);
    gifts->showTaskPanel();  // its own cap runs 5 s from now
    // Counted from the award request, the task request starts at 1600 ms and its cap falls at
    // 6600. At 5600 the award's cap, near 5500, has passed while the task's has not; the next step
    // reaches 6700 and both are over.
    h.advance(4000);
    EXPECT_FALSE(gifts->awardInProgress()) << "the award's cap has passed";
    EXPECT_TRUE(gifts->loadingShown()) << "the task request still holds the screen";
    h.advance(1100);
    EXPECT_FALSE(gifts->loadingShown());

    ASSERT_TRUE(h.holdServerTime(false));
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(has("showAward"));
    EXPECT_TRUE(has("showTask"));
    EXPECT_FALSE(gifts->loadingShown());
}

TEST_F(GiftsManagerTest, ALateReplyOpensItsOwnAwardAndLeavesTheNewerRequestAlone) {
    start();
    ASSERT_TRUE(h.holdServerTime(true));
    gifts->showAwardPanel("styling", 2);
    // 5600 ms is past the half-second delay plus the five-second cap, so the first request no
    // longer blocks a second one, although its reply is still held.
    h.advance(5600);
    ASSERT_FALSE(gifts->awardInProgress());
    // The newer request goes to a server that never answers.
    const std::string server = Settings::current().get(Settings::REWARD_SERVER);
    // Only requests made from here on go to the dead address. The styling request is already
    // waiting at the real server, so releasing the clock answers that one alone.
    Settings::current().set(Settings::REWARD_SERVER, "http://127.0.0.1:1");
    gifts->showAwardPanel("hair", 1);
    ASSERT_TRUE(gifts->awardInProgress());
    ASSERT_TRUE(h.holdServerTime(false));
    ASSERT_TRUE(h.settle());
    Settings::current().set(Settings::REWARD_SERVER, server);

    EXPECT_TRUE(has("showAward"));
    EXPECT_TRUE(flag("styling"));
    EXPECT_FALSE(flag("hair"));
    // styling asked for 2 gifts and hair for 1. A total of 2 shows that the late reply used the
    // number from its own request, not the newest one, and that hair added nothing.
    EXPECT_EQ(gifts->getGifts(), 2) << "the late reply credits its own number";
    EXPECT_TRUE(gifts->awardInProgress()) << "the newer request still waits";
    h.advance(5600);
    EXPECT_FALSE(gifts->awardInProgress());
}

TEST_F(GiftsManagerTest, TheTaskPanelHandsOverATaskOrOpensTheCountdownForADoneOne) {
    start();
    earn("fabdresses");
    EXPECT_EQ(gifts->getTasksNumber(), 4);
    events.clear();

    gifts->showTaskPanel();
    // The second call comes before the first has settled and is refused, so a single showTask is
    // expected.
    gifts->showTaskPanel();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, Events{"showTask"});
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Task Panel already up, request refused..."));
    h.advance(1500);  // the list's entry move
    ASSERT_TRUE(h.tapName("hair"));
    EXPECT_EQ(events, (Events{"showTask", "closeTask", "taskSelected"}));
    EXPECT_EQ(gifts->getTaskSelected(), "hair");
    EXPECT_FALSE(gifts->taskPanel());

    events.clear();
    gifts->showTaskPanel();
    ASSERT_TRUE(h.settle());
    h.advance(1500);
    h.drag(360, 1000, 360, 300, 10);  // the done task sits last, below the window
    h.advance(1500);
    // A done task answers to its name with "Ok" added. Tapping it closes the panel without
    // taskSelected, so getTaskSelected() further down still gives the earlier choice, hair.
    ASSERT_TRUE(h.tapName("fabdressesOk"));
    EXPECT_EQ(events, (Events{"showTask", "closeTask"}));
    // The countdown needs the server's time first, so closeTask stands alone until the reply is
    // in; only then do timeLeftUpdate and showTimePanel follow.
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, (Events{"showTask", "closeTask", "timeLeftUpdate", "showTimePanel"}));
    ASSERT_TRUE(gifts->timeScreen());
    EXPECT_EQ(gifts->getTaskSelected(), "hair");
    h.tap(360, 640);
    EXPECT_EQ(events.back(), "closeTimeScreen");
    EXPECT_FALSE(gifts->timeScreen());

    // fabdresses was earned at the start of the test, so these four bring the open count to zero.
    for (const char* task : {"styling", "hair", "photo", "musicfloor"}) earn(task);
    EXPECT_EQ(gifts->getTasksNumber(), 0);
}

TEST_F(GiftsManagerTest, TimeLeftCountsToTheNextResetInLocalClockTime) {
    start();
    // Moves the clock on by 86400 - 7200 - 30 = 79170 s, leaving 7230 s of the period: 2 hours, 0
    // minutes and 30 seconds.
    ASSERT_TRUE(h.moveServerClock(DAY - 2 * 3600 - 30));
    gifts->getTimeLeft();
    ASSERT_TRUE(h.settle());
    ASSERT_EQ(events, (Events{"giftLoaded", "timeLeftUpdate"}));
    EXPECT_EQ(gifts->HOURS_LEFT, 2);
    EXPECT_EQ(gifts->MINUTES_LEFT, 0);
    // The server's clock runs on while the test does; the period started a moment earlier.
    EXPECT_GE(gifts->SECOUNDS_LEFT, 28);
    EXPECT_LE(gifts->SECOUNDS_LEFT, 30);
    EXPECT_FALSE(gifts->timeScreen());
}

TEST_F(GiftsManagerTest, AReplyPastThePeriodEndWaitsForTheNextCheckToReset) {
    start();
    // Ten seconds past the end of the period. The first reply finds the end passed and only logs
    // it: no time is published and no reset is announced.
    ASSERT_TRUE(h.moveServerClock(DAY + 10));
    gifts->getTimeLeft();
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: data was reseted meanwhile"));
    EXPECT_EQ(events, Events{"giftLoaded"});

    gifts->getTimeLeft();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, (Events{"giftLoaded", "dataReseted", "timeLeftUpdate"}));
    // The new period begins at the old end, ten seconds before the moved clock, so about 86390 s
    // remain: 23 hours, 59 minutes and some 50 seconds. The seconds are not checked, as the clock
    // runs on.
    EXPECT_EQ(gifts->HOURS_LEFT, 23);
    EXPECT_EQ(gifts->MINUTES_LEFT, 59);
}

TEST_F(GiftsManagerTest, TheCountdownResetsThePeriodAtZeroThenCloses) {
    start();
    earn("photo");
    // Taken before the reset, because the reset moves periodStart() and the old end could not be
    // worked out afterwards.
    const auto end = gifts->tasksStore()->periodStart().plusDays(1);
    ASSERT_TRUE(h.moveServerClock(DAY - 3));
    events.clear();
    gifts->getTimeLeftAndShowPanel();
    ASSERT_TRUE(h.settle());
    ASSERT_EQ(events, (Events{"timeLeftUpdate", "showTimePanel"}));
    EXPECT_LE(gifts->SECOUNDS_LEFT, 3);
    // Five seconds cover the three or fewer that are left. The reset must come before
    // closeTimeScreen, and the new period starts at the old end, not at the moment of the reset,
    // so periods do not drift.
    h.advance(5000);
    EXPECT_EQ(events, (Events{"timeLeftUpdate", "showTimePanel", "dataReseted", "closeTimeScreen"}));
    EXPECT_FALSE(flag("photo"));
    EXPECT_EQ(gifts->tasksStore()->periodStart().time(), end.time()) << "the new period starts where the old one ended";
    EXPECT_FALSE(gifts->timeScreen());
}

TEST_F(GiftsManagerTest, AnEmptyTimeReplyIsNoAnswerForTheTimeLeft) {
    start();
    FixedTimeServer empty("");
    ASSERT_TRUE(empty.started);
    // Set after start(), so the period was already seeded from a valid time and only the later
    // requests get the empty body.
    Settings::current().set(Settings::REWARD_SERVER, empty.base());
    gifts->getTimeLeft();
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Error: The System didnt have time to read the Date from the server...."));
    EXPECT_EQ(events, Events{"giftLoaded"});
    // Elsewhere it reads as the epoch: no reset is due and the award still opens.
    gifts->showAwardPanel("hair");
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, (Events{"giftLoaded", "showAward"}));
}

TEST_F(GiftsManagerTest, AnInvalidFirstTimeIsNotStoredAndTheNextGoodOneSeedsThePeriod) {
    FixedTimeServer garbage("soon");
    ASSERT_TRUE(garbage.started);
    // Set before start(), so the very first time request gets text that is no date. Loading still
    // finishes with giftLoaded, but no period start is stored.
    Settings::current().set(Settings::REWARD_SERVER, garbage.base());
    start();
    EXPECT_EQ(events, Events{"giftLoaded"});
    EXPECT_FALSE(h.flushedStore(STORE_ID).has("currDate"));
    Settings::current().set(Settings::REWARD_SERVER, h.serverAddress());
    // With the good server back, one award request does both jobs: its reply seeds the period and
    // opens the panel, without a dataReseted.
    gifts->showAwardPanel("Clock");
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, (Events{"giftLoaded", "showAward"}));
    EXPECT_TRUE(gifts->tasksStore()->periodStart().valid());
}

TEST_F(GiftsManagerTest, ADayLaterTheNextRunResetsBeforeItLoadsAndKeepsTheGifts) {
    start();
    earn("Clock");
    earn("styling");
    ASSERT_EQ(gifts->getGifts(), 2);
    // One hour into the next period. The running manager sends no request after this move, so the
    // new run is the one to notice it, and it resets before it reports giftLoaded.
    ASSERT_TRUE(h.moveServerClock(DAY + 3600));
    restart();
    EXPECT_EQ(events, (Events{"dataReseted", "giftLoaded"}));
    EXPECT_FALSE(flag("Clock"));
    EXPECT_FALSE(flag("styling"));
    EXPECT_EQ(gifts->getGifts(), 2);
    EXPECT_EQ(gifts->getTasksNumber(), 5);
    // The reset cleared the Clock flag but kept the two gifts, so Clock can be earned again and
    // the total becomes 3.
    earn("Clock");
    EXPECT_EQ(gifts->getGifts(), 3);
}

// A won item: a coloured square.
std::shared_ptr<platform::DisplayObject> prize(double w = 120, double h = 80) {
    auto shape = platform::make<platform::Shape>();
    shape->graphics().beginFill(0xCC3366);
    shape->graphics().drawRect(0, 0, w, h);
    return shape;
}

// Taps a coloured pixel of the gifts picture.
bool pickAGift(support::GameHarness& h) { return h.tapColouredPixel("ChoseRewardGifts"); }

TEST_F(GiftsManagerTest, SpendingAGiftShowsThePrizeAndConsumesOneGift) {
    start();
    earn("Clock");
    events.clear();
    gifts->showChooseRewardPanel(prize(), "zero");
    EXPECT_EQ(events, Events{"showChoseReward"});
    h.advance(300);
    // No settle() is needed: picking opens the reward panel and takes the gift within the tap
    // itself.
    ASSERT_TRUE(pickAGift(h));
    EXPECT_EQ(events, (Events{"showChoseReward", "showReward"}));
    EXPECT_EQ(gifts->getGifts(), 0);
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Gift consumed ... "));
    (void)pickAGift(h);  // the chooser under the reward panel picks no more
    EXPECT_EQ(count("showReward"), 1);
    h.advance(300);
    // One tap near the corner closes the reward panel and the chooser beneath it, yet just one
    // closeReward is sent.
    h.tap(20, 20);
    EXPECT_EQ(events.back(), "closeReward");
    EXPECT_FALSE(gifts->chooseRewardPanel());
    EXPECT_FALSE(gifts->rewardPanel());
    EXPECT_EQ(count("closeReward"), 1);

    // With no gift left the panels still open; the count stays at 0.
    gifts->showChooseRewardPanel(prize(), "center");
    h.advance(300);
    ASSERT_TRUE(pickAGift(h));
    EXPECT_EQ(gifts->getGifts(), 0);

    events.clear();
    h.advance(300);
    h.tap(20, 20);
    // A null prize is logged and opens nothing, so closeReward, from the tap just before, remains
    // the only event.
    gifts->showChooseRewardPanel(nullptr);
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Null object!"));
    EXPECT_EQ(events, Events{"closeReward"});
}

TEST_F(GiftsManagerTest, WithoutPicturesEveryPanelClosesItselfAndTheRecordsStillHold) {
    start("NoSuchFolder");
    ASSERT_TRUE(gifts->loaded());
    events.clear();
    // With no pictures to build a panel from, the award sends closeAward without showAward. The
    // flag and the gift are still recorded, so the outcome does not depend on the artwork.
    gifts->showAwardPanel("styling");
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, Events{"closeAward"});
    EXPECT_TRUE(flag("styling"));
    EXPECT_EQ(gifts->getGifts(), 1);

    gifts->showTaskPanel();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(events, (Events{"closeAward", "closeTask"}));

    // The chooser has nothing to pick from, so showChoseReward is left out and the flow goes
    // straight to the reward, which closes itself. The gift from styling is still spent: 1 to 0.
    gifts->showChooseRewardPanel(prize());
    EXPECT_EQ(events, (Events{"closeAward", "closeTask", "showReward", "closeReward"}));
    EXPECT_EQ(gifts->getGifts(), 0);
    EXPECT_FALSE(gifts->panelShown());
}

TEST_F(OfflineGiftsTest, OfflineTheCountersWorkAndEveryPanelGivesTheAlert) {
    start();
    EXPECT_FALSE(gifts->internetConnection());
    EXPECT_FALSE(gifts->loaded());
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: No internet connection ..."));
    EXPECT_EQ(gifts->getGifts(), 0);
    EXPECT_FALSE(gifts->getTasksNumber());
    EXPECT_TRUE(log.contains("getTasksNumber"));

    gifts->showAwardPanel("Clock");
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Cant show Award Panel, no internet connection..."));
    EXPECT_TRUE(gifts->alertScreen());
    EXPECT_TRUE(gifts->awardInProgress());
    // The alert goes away by itself within 2100 ms. Until then the refused award still counts as
    // in progress, and closing the alert is what clears it.
    h.advance(2100);
    EXPECT_FALSE(gifts->alertScreen());
    EXPECT_FALSE(gifts->awardInProgress()) << "closing the alert ends the award request";

    gifts->showTaskPanel();
    ASSERT_TRUE(gifts->alertScreen());
    gifts->showAwardPanel("hair");  // a second alert is refused, the award not left waiting
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: Alert Screen already up, request refused..."));
    EXPECT_FALSE(gifts->awardInProgress());
    h.advance(2100);

    // The two time requests differ offline: the plain one only writes a log line, while the one
    // that would open a panel raises the alert.
    gifts->getTimeLeft();
    EXPECT_TRUE(log.contains("[GIFT SYSTEM]: No internet Connection...."));
    EXPECT_FALSE(gifts->alertScreen());
    gifts->getTimeLeftAndShowPanel();
    EXPECT_TRUE(gifts->alertScreen());
    h.advance(2100);
    gifts->showChooseRewardPanel(prize());
    EXPECT_TRUE(gifts->alertScreen());
    // None of the recorded events has fired in the whole offline session, not even giftLoaded.
    EXPECT_TRUE(events.empty());
    // Asking for 3 gifts when there are none leaves the count at 0; it does not go negative.
    gifts->consumeGift(3);
    EXPECT_EQ(gifts->getGifts(), 0);
}

}  // namespace

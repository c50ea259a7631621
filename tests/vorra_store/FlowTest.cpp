// The pick-a-prize flow against the loopback content server (its clock moved) and against fixed
// date answers: a pick when the reward is due, the countdown when it is not, and every way the
// server's date can fail to arrive.

#include "VorraFixture.h"

#include <ctime>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/LocalDate.h"
#include "trelk/will/Core.h"
#include "trelk/will/Overlay.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/Structure.h"
#include "vorra_store/InfoPopup.h"
#include "vorra_store/PickScreen.h"
#include "vorra_store/RewardScreen.h"
#include "vorra_store/WaitPopup.h"

namespace vorratests {

using platform::Value;
using trelk::force::DateObject;
using vorra_store::RouletteManager;
using vorra_store::VORRAStore;

namespace {

// The countdown title is this prefix with the time appended directly, with no space between them,
// so the expected texts below are built by plain concatenation.
constexpr std::string_view PREFIX = "Daily Reward\nWait:";

// Gives null when the current screen is of another class. Tests that dereference the result check
// screenShown() first, or test the pointer itself.
std::shared_ptr<vorra_store::PickScreen> pickScreen() {
    return std::dynamic_pointer_cast<vorra_store::PickScreen>(
        DocumentClass::vorraStore->structure->screenManager->currentScreen);
}

// Today's date at this local clock time, moved by whole days.
DateObject todayAt(int hour, int minutes, int seconds, int dayShift = 0) {
    // The clock is read once, so day, month and year come from the same moment. The shift is added
    // to the day of the month before the date is built: on the 1st, a shift of -1 passes day 0 and
    // relies on LocalDate to roll it into the month before.
    const platform::LocalDate now = platform::LocalDate::now();
    DateObject date;
    date.fromDate(platform::LocalDate(now.fullYear(), now.month(), now.date() + dayShift, hour, minutes, seconds));
    return date;
}

}  // namespace

// Follows one full round in order: request, pick screen, flip, stored date, reward screen, close.
// The prize and close events are counted at each stage, because when they fire matters as much as
// that they fire.
TEST_F(VorraTest, DueReward_PickScreenThenAPickStoresTheServerDateAndReportsThePrize) {
    handPrizes();
    store().startRoulette();
    EXPECT_TRUE(store().isRouletteActive());
    EXPECT_EQ(infoText(), RouletteManager::PLEASE_WAIT);
    ASSERT_TRUE(flow().infoPopup()->overlay);
    EXPECT_EQ(flow().infoPopup()->overlay->name(), RouletteManager::INFO_POPUP_OVERLAY);
    EXPECT_TRUE(flow().requesting());

    ASSERT_TRUE(game->settle());
    game->frames(3);
    ASSERT_EQ(screenShown(), "pick");
    EXPECT_TRUE(pickScreen()->picking());
    EXPECT_FALSE(flow().waitPopup());
    EXPECT_FALSE(flow().requesting());
    // The server answered today's date, as the flow read it.
    const DateObject server = flow().timeManager->current_date;
    // The expected date borrows the server's own hour, minutes and seconds, so only day, month and
    // year are compared with today and the time spent getting here makes no difference.
    EXPECT_TRUE(server.isEqual(todayAt(server.hour, server.minutes, server.seconds))) << server.toString();
    // A player who never picked has 4 May 2000 stored; the target is one day after the stored
    // date, hence 5 May 2000, and the reward is due.
    EXPECT_TRUE(flow().timeManager->target_date.isEqual(DateObject(0, 0, 0, 5, 5, 2000)));
    for (std::size_t i = 0; i < prizes.size(); ++i) EXPECT_EQ(prizes[i]->clip->id, i);

    game->advance(500);  // the "Please wait..." popup has gone
    // Sounds made so far are dropped, so that the count of one below can only come from the flip.
    game->clearSounds();
    tapPrize(1);
    tapPrize(0);  // while the first flips: no second pick
    EXPECT_EQ(game->playCount("liliacMp3"), 1);
    // The tap starts the flip at once, but the prize event is held back; it has arrived by the
    // time the reward screen is up.
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_PRIZE_PICK), 0);
    game->advance(1300);
    ASSERT_EQ(screenShown(), "reward");
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_PRIZE_PICK), 1);
    // The second box carries the id "hat". The event parameter, picked_reward_id and the popup
    // container must all agree on it.
    EXPECT_EQ(lastParameter(VORRAStore::EVENT_ROULETT_PRIZE_PICK), Value("hat"));
    EXPECT_EQ(flow().picked_reward_id, std::optional<std::string>("hat"));
    EXPECT_EQ(flow().popup_container->prize_id, "hat");
    // The date is stored (flushed) at the pick.
    auto stored = flushedDate();
    ASSERT_TRUE(stored);
    // What is stored is the date the server sent, not the device's clock, so the next wait is
    // counted from server time.
    EXPECT_TRUE(stored->isEqual(server)) << stored->toString();
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 0);

    // The next tap anywhere closes the flow.
    game->tap(40, 40);
    game->frames(3);
    EXPECT_FALSE(store().isRouletteActive());
    // The close event carries the picked prize's id. Rounds that end without a pick send an empty
    // Value instead.
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
    EXPECT_EQ(lastParameter(VORRAStore::EVENT_ROULETT_CLOSED), Value("hat"));
    EXPECT_EQ(screenShown(), "EmptyScreen");
    game->advance(600);
    // Closed, the instance takes no press again.
    int below = 0;
    // The listener sits on the game's root, beneath the flow, so it counts the presses that the
    // flow lets through.
    game->root()->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&](platform::Event&) { ++below; });
    game->tap(360, 640);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
}

// The same root listener as in the test above must stay at zero through each stage: waiting,
// picking, fading and reward.
TEST_F(VorraTest, WhileTheFlowRunsNoPressReachesTheGame) {
    handPrizes();
    int below = 0;
    game->root()->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&](platform::Event&) { ++below; });
    store().startRoulette();
    game->tap(360, 200);  // on the wait popup's overlay
    ASSERT_TRUE(game->settle());
    game->advance(500);
    tapPrize(2);
    // Proves the tap really hit a box; a missed tap would leave the pick screen standing and the
    // loop below would test nothing of the fade.
    ASSERT_EQ(game->playCount("liliacMp3"), 1);
    // Five steps of 200 ms cover one second from the flip onwards, pressing near the bottom left
    // corner after each step.
    for (int i = 0; i < 5; ++i) {
        game->advance(200);  // the pick screen fading out, then the reward screen
        game->press(30, 1250);
        game->release(30, 1250);
    }
    EXPECT_EQ(below, 0);
}

// Runs against the loopback server's live clock, so the expected texts are computed from the dates
// the flow read instead of being fixed strings.
TEST_F(VorraTest, NotYetDue_CountdownTicksEachSecondAndTheFlowAsksAgainWhenItEnds) {
    handPrizes();
    // The last pick was yesterday, twenty seconds after the server's time now (noon).
    writeStoredDate(todayAt(12, 0, 20, -1).toRecord());
    startAndSettle();
    ASSERT_EQ(screenShown(), "pick");
    EXPECT_FALSE(pickScreen()->picking());
    ASSERT_TRUE(flow().waitPopup());
    auto& time = *flow().timeManager;
    // The target is the stored date plus one day: picked yesterday at 12:00:20, due today at
    // 12:00:20. With the server near noon this leaves about twenty seconds.
    EXPECT_TRUE(time.target_date.isEqual(todayAt(12, 0, 20))) << time.target_date.toString();
    EXPECT_EQ(countdownText(), std::string(PREFIX) + waitText(time.target_date, time.current_date));
    // The difference comes as seconds, minutes, hours, days. The wait must be under a minute, yet
    // over five seconds, so that the one-second check below cannot run into the refresh.
    const auto [s, m, h, d] = time.target_date.getDifference(time.current_date);
    ASSERT_EQ(h + m + d, 0);
    ASSERT_GT(s, 5);
    EXPECT_TRUE(flow().waitPopup()->x_mark);

    // One second later.
    DateObject later = time.current_date;
    // Works on a copy, leaving the time manager's own date alone. Advancing 1100 ms passes one
    // tick with some slack but does not reach a second one.
    later.addSeconds(1);
    game->advance(1100);
    EXPECT_EQ(countdownText(), std::string(PREFIX) + waitText(time.target_date, later));

    // By the time the wait is over, the server's day has moved on too.
    ASSERT_TRUE(game->moveServerClock(300));
    // Each turn lets one tick pass. Thirty turns are more than the twenty or so seconds left, and
    // the limit makes a countdown that never ends fail the next check instead of hanging the test.
    for (int i = 0; i < 30 && flow().waitPopup(); ++i) game->advance(1100);
    EXPECT_FALSE(flow().waitPopup());
    // The refresh closed the flow and asked again at once; the close event comes once the pick
    // screen has faded out.
    EXPECT_TRUE(store().isRouletteActive());
    ASSERT_TRUE(game->settle());
    game->advance(1200);
    // The single close event belongs to the first round; the flow that is active now is the second
    // one. Nothing was picked, so its parameter is empty.
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
    EXPECT_EQ(lastParameter(VORRAStore::EVENT_ROULETT_CLOSED), Value());
    ASSERT_EQ(screenShown(), "pick");
    EXPECT_TRUE(pickScreen()->picking());
}

// Stored at 10:00:00 on 3 March, the reward is due at 10:00:00 on 4 March; an answer of 09:59:59
// leaves one second. Zero is still shown for a full tick, and the refresh comes on the tick after
// it.
TEST_F(VorraTest, CountdownShowsTheLastSecondsThenRefreshes) {
    handPrizes();
    writeStoredDate(DateObject(10, 0, 0, 3, 3, 2031).toRecord());
    answerWith("09/59/59/04/03/2031");
    startAndSettle();
    EXPECT_EQ(countdownText(), std::string(PREFIX) + "00:00:01");
    game->advance(1100);
    EXPECT_EQ(countdownText(), std::string(PREFIX) + "00:00:00");
    // The new answer has to be in place before the next tick, because the refresh asks the server
    // at once. 10:00:05 is past the target, so the second round allows the pick.
    answerWith("10/00/05/04/03/2031");
    game->advance(1100);
    EXPECT_FALSE(flow().waitPopup());
    EXPECT_TRUE(store().isRouletteActive());
    ASSERT_TRUE(game->settle());
    game->advance(1200);
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
    ASSERT_EQ(screenShown(), "pick");
    EXPECT_TRUE(pickScreen()->picking());
    // Nothing was picked: the stored date is the one from before.
    EXPECT_TRUE(flushedDate()->isEqual(DateObject(10, 0, 0, 3, 3, 2031)));
}

// Days are folded into the hours, which may therefore have more than two digits, and the pick is
// allowed from the exact second the day is over.
TEST_F(VorraTest, WaitsAreShownInHoursMinutesSeconds_HoursPastADayAndWaitsOfWeeks) {
    struct Case {
        DateObject stored;
        std::string reply;
        std::string shown;  // "" : the pick is allowed
    };
    // First case: due on 4 March at 10:00:00, now 3 March 03:54:51, which leaves 24 hours plus
    // 6:05:09, shown as 30:05:09. The fourth crosses a year's end. The fifth runs from 1 May to 2
    // June, 32 days or 768 hours; the last spans 25203 days.
    const Case cases[] = {
        {DateObject(10, 0, 0, 3, 3, 2031), "03/54/51/03/03/2031", "30:05:09"},
        {DateObject(10, 0, 0, 3, 3, 2031), "10/00/00/04/03/2031", ""},  // exactly a day later
        {DateObject(10, 0, 0, 3, 3, 2031), "10/00/01/04/03/2031", ""},
        {DateObject(23, 59, 59, 31, 12, 2030), "00/00/00/01/01/2031", "23:59:59"},
        // The device's clock was far ahead at the last pick: weeks, past any 32-bit count of ms.
        {DateObject(10, 0, 0, 1, 6, 2031), "10/00/00/01/05/2031", "768:00:00"},
        {DateObject(0, 0, 0, 1, 1, 2100), "00/00/00/01/01/2031", "604872:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // A fresh game for each case, booted before the stored date is written, so that no screen,
        // popup or event count carries over.
        boot();
        handPrizes();
        writeStoredDate(c.stored.toRecord());
        answerWith(c.reply);
        startAndSettle();
        ASSERT_EQ(screenShown(), "pick");
        EXPECT_EQ(pickScreen()->picking(), c.shown.empty());
        // With no countdown popup up, countdownText() gives an empty text, which is what a case
        // with an allowed pick expects.
        EXPECT_EQ(countdownText(), c.shown.empty() ? "" : std::string(PREFIX) + c.shown);
    }
}

// Only half an hour has passed since the stored pick, which would normally mean a wait of
// 23:30:00. Testing mode skips that wait, but the pick still overwrites the stored date with the
// server's 10:30:00.
TEST_F(VorraTest, TestingModeAllowsThePickWhateverTheDates_AndStillStoresTheDate) {
    handPrizes();
    store().testingRoulette();
    writeStoredDate(DateObject(10, 0, 0, 3, 3, 2031).toRecord());
    answerWith("10/30/00/03/03/2031");
    startAndSettle();
    ASSERT_EQ(screenShown(), "pick");
    EXPECT_TRUE(pickScreen()->picking());
    EXPECT_FALSE(flow().waitPopup());
    tapPrize(0);
    game->advance(1300);
    EXPECT_EQ(lastParameter(VORRAStore::EVENT_ROULETT_PRIZE_PICK), Value("dress"));
    EXPECT_TRUE(flushedDate()->isEqual(DateObject(10, 30, 0, 3, 3, 2031)));
}

TEST_F(VorraTest, ClosingTheCountdownClosesTheFlowAndNothingComesBack) {
    handPrizes();
    writeStoredDate(DateObject(10, 0, 0, 3, 3, 2031).toRecord());
    answerWith("09/59/50/04/03/2031");
    startAndSettle();
    ASSERT_TRUE(flow().waitPopup());
    game->tap(360, 100);  // the overlay, above the box
    game->advance(1700);  // the popup closes, the pick screen fades out
    EXPECT_FALSE(flow().waitPopup());
    EXPECT_FALSE(store().isRouletteActive());
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
    EXPECT_EQ(screenShown(), "EmptyScreen");
    // Ten seconds were left on the countdown. Waiting fifteen goes past its end, so a timer that
    // survived the closing would show up as a new request or a second close event.
    game->advance(15000);
    EXPECT_FALSE(flow().requesting());
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
}

// Here the host ends the flow, not the player: closeRoulette() has to take down the popup and its
// timer as well as the screen.
TEST_F(VorraTest, HostClosingMidCountdownTakesTheCountdownDown) {
    handPrizes();
    writeStoredDate(DateObject(10, 0, 0, 3, 3, 2031).toRecord());
    answerWith("09/59/55/04/03/2031");
    startAndSettle();
    ASSERT_TRUE(flow().waitPopup());
    store().closeRoulette();
    game->advance(1200);
    EXPECT_FALSE(flow().waitPopup());
    EXPECT_FALSE(flow().timeManager->timetrack);
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
    // Twice the five seconds that were left, so the moment of the refresh passes with nobody
    // asking the server again.
    game->advance(10000);
    EXPECT_FALSE(flow().requesting());
    EXPECT_FALSE(store().isRouletteActive());
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
}

// Tries a string, a record whose day and month do not exist, and a bare number. None may block the
// player, so each must lead to a pick.
TEST_F(VorraTest, AnUnreadableStoredDateCountsAsLongAgo) {
    for (const Value& stored : {Value("yesterday"), Value::record({{"day", 40}, {"month", 13}}), Value(7)}) {
        boot();
        handPrizes();
        writeStoredDate(stored);
        answerWith("10/00/00/04/03/2031");
        startAndSettle();
        ASSERT_EQ(screenShown(), "pick");
        EXPECT_TRUE(pickScreen()->picking());
        // One day after 1 February 1900, the date resetTargetDate() also stores. It differs from
        // the 2000 date of a player who never picked, so this check tells the two cases apart.
        EXPECT_TRUE(flow().timeManager->target_date.isEqual(DateObject(0, 0, 0, 2, 2, 1900)));
    }
}

TEST_F(VorraTest, ABrokenServerDateIsAConnectionFailure_ItsPopupClosesTheFlowOnce) {
    // A good body is hour/minute/second/day/month/year. These break it by having no date, five or
    // seven fields, hour 24, minute 60, a day or month that does not exist, a minus sign or a
    // letter. The year 1970 is refused too.
    const std::string bodies[] = {"",
                                  "hello",
                                  "<html>busy</html>",
                                  "10/00/00/04/03",
                                  "10/00/00/04/03/2031/1",
                                  "24/00/00/04/03/2031",
                                  "10/60/00/04/03/2031",
                                  "10/00/00/31/02/2031",
                                  "10/00/00/04/13/2031",
                                  "10/00/00/04/03/1970",
                                  "10/-1/00/04/03/2031",
                                  "10/00/00/04/03/20x1",
                                  "10/00/00/00/03/2031"};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        boot();
        handPrizes();
        answerWith(body);
        // Begins capturing after boot() and before the start, so the one expected message comes
        // from this body alone.
        platform::LogCapture log;
        startAndSettle();
        EXPECT_EQ(log.count(RouletteManager::BAD_SERVER_DATE), 1);
        EXPECT_EQ(failureText(), RouletteManager::CONNECTION_FAILED);
        EXPECT_FALSE(flow().infoPopup());
        // No screen was ever put up: the failure popup stands alone. After a finished round the
        // name would be "EmptyScreen" instead.
        EXPECT_EQ(screenShown(), "");
        ASSERT_TRUE(flow().failurePopup());
        EXPECT_TRUE(flow().failurePopup()->x_mark);
        // Asked to close three times over, it closes the flow once.
        auto popup = flow().failurePopup();
        popup->destroy();
        popup->destroy();
        popup->atCancel();
        game->advance(600);
        EXPECT_FALSE(flow().failurePopup());
        EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
        EXPECT_EQ(lastParameter(VORRAStore::EVENT_ROULETT_CLOSED), Value());
        EXPECT_FALSE(store().isRouletteActive());
        // A failed round must leave the stored date untouched; 4 May 2000 is what a player who
        // never picked has.
        EXPECT_TRUE(flushedDate()->isEqual(DateObject(0, 0, 0, 4, 5, 2000)));
    }
}

TEST_F(VorraTest, NoServer_TheFailurePopupAndItsOverlayCloseTheFlow) {
    // Two ways to have no answer: the harness runs without a content server, or the reward address
    // points at a port where no server answers. Both must look the same to the player.
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "closed port");
        support::GameHarness::Options o;
        o.contentServer = !offline;
        boot(o);
        handPrizes();
        if (!offline) platform::Settings::current().set(platform::Settings::REWARD_SERVER, "http://127.0.0.1:1");
        startAndSettle();
        EXPECT_EQ(failureText(), RouletteManager::CONNECTION_FAILED);
        // The failure alone does not close the flow. The host hears of it only after the player
        // dismisses the popup.
        EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 0);
        game->advance(700);  // shown
        game->tap(360, 100);
        // The second tap lands while the popup is already closing and must not produce a second
        // close event.
        game->tap(360, 100);
        game->advance(600);
        EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
        EXPECT_FALSE(store().isRouletteActive());
    }
}

TEST_F(VorraTest, AReplyThatNeverComesEndsAsTheConnectionFailureAtTheRequestDeadline) {
    handPrizes();
    ASSERT_TRUE(game->holdServerTime(true));
    store().startRoulette();
    // The deadline is bracketed: at 29 seconds the flow still waits, and by 30.5 seconds it has
    // given up.
    game->advance(29000);
    EXPECT_EQ(infoText(), RouletteManager::PLEASE_WAIT);
    EXPECT_TRUE(flow().requesting());
    game->advance(1500);
    EXPECT_FALSE(flow().requesting());
    EXPECT_FALSE(flow().infoPopup());
    EXPECT_EQ(failureText(), RouletteManager::CONNECTION_FAILED);
    // The late reply is not heard.
    ASSERT_TRUE(game->holdServerTime(false));
    EXPECT_TRUE(game->settle());
    game->frames(5);
    EXPECT_EQ(screenShown(), "");
    // The flow stays active because the failure popup is still open; the late answer neither opens
    // the pick screen nor ends the flow.
    EXPECT_TRUE(store().isRouletteActive());
}

TEST_F(VorraTest, TheDayOfWaitingIsOneCalendarDayAcrossADaylightSavingChange) {
    platform::LocalDate::setTimeZone("Europe/Berlin");
    struct Case {
        DateObject stored;
        std::string reply, shown;
    };
    // Noon to noon must hold whatever the day's length. Adding a fixed 24 hours would give 13:00
    // on 31 March and show 01:00:01, while on 27 October it would give 11:00 and allow the pick an
    // hour early.
    const Case cases[] = {
        {DateObject(12, 0, 0, 30, 3, 2024), "11/59/59/31/03/2024", "00:00:01"},  // a 23-hour day
        {DateObject(12, 0, 0, 26, 10, 2024), "11/59/59/27/10/2024", "00:00:01"},  // a 25-hour day
        {DateObject(12, 0, 0, 30, 3, 2024), "12/00/00/31/03/2024", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        boot();
        handPrizes();
        writeStoredDate(c.stored.toRecord());
        answerWith(c.reply);
        startAndSettle();
        EXPECT_EQ(countdownText(), c.shown.empty() ? "" : std::string(PREFIX) + c.shown);
        // The pointer is tested before it is used, so a missing pick screen gives a failed check
        // and not a crash.
        EXPECT_EQ(pickScreen() && pickScreen()->picking(), c.shown.empty());
    }
    // The time zone is set through a static call and outlives the fixture, so it is changed again
    // here, once the game that used it is gone.
    game.reset();
    platform::LocalDate::setTimeZone("");
}

TEST_F(VorraTest, RestartAfterAPickComesBackAsACountdown) {
    handPrizes();
    answerWith("10/00/00/04/03/2031");
    startAndSettle();
    tapPrize(2);
    game->advance(1300);
    EXPECT_EQ(lastParameter(VORRAStore::EVENT_ROULETT_PRIZE_PICK), Value("bag"));
    game->tap(30, 30);
    game->advance(600);
    answerWith("16/00/00/04/03/2031");
    startAndSettle();
    // The pick at 10:00 on 4 March makes the next one due at 10:00 on 5 March; at 16:00 on the
    // 4th, 18 hours remain.
    EXPECT_EQ(countdownText(), std::string(PREFIX) + "18:00:00");
    EXPECT_FALSE(pickScreen()->picking());
}

}  // namespace vorratests

namespace vorratests {

// Calls the two date methods directly while a countdown of 23 hours is up. Both write to storage
// at once: the reset stores a date long past, and the save replaces it with the server's date and
// closes the flow.
TEST_F(VorraTest, ResettingTheTargetDateMakesTheRewardDueAndSavingStoresTheServerDate) {
    handPrizes();
    writeStoredDate(DateObject(10, 0, 0, 3, 3, 2031).toRecord());
    answerWith("11/00/00/03/03/2031");
    startAndSettle();
    ASSERT_TRUE(flow().waitPopup());
    flow().resetTargetDate();
    EXPECT_TRUE(flushedDate()->isEqual(DateObject(0, 0, 0, 1, 2, 1900)));
    flow().saveDateAndClose();
    EXPECT_TRUE(flushedDate()->isEqual(DateObject(11, 0, 0, 3, 3, 2031)));
    game->advance(1200);
    EXPECT_FALSE(store().isRouletteActive());
    EXPECT_EQ(heard(VORRAStore::EVENT_ROULETT_CLOSED), 1);
    // Needed before the restart: the save has just stored 11:00:00 on 3 March and the server still
    // answers that same time, so without a reset a full day's countdown would come up.
    flow().resetTargetDate();
    startAndSettle();
    ASSERT_EQ(screenShown(), "pick");
    EXPECT_TRUE(pickScreen()->picking());
}

}  // namespace vorratests

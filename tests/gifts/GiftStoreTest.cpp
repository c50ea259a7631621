/*
 * Checks the daily task flags and the gift count that two classes keep in one saved store. The
 * fixture plays runs of the game: open starts a task store at a chosen server time, markAllDone
 * sets the flags, and newRun drops what was not flushed, so the next open sees only what the
 * device kept. Dates are passed in and no real clock is read, which lets the tests stand exactly
 * on a period's end or one second before it. Resets are counted through an event heard on the
 * store's parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gift_system/data/CookieData.h"
#include "gift_system/data/CookieDataGifts.h"
#include "platform/core/Object.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "platform/storage/SharedObject.h"
#include "platform/storage/SharedObjectRegistry.h"
#include "platform/time/LocalDate.h"

using gift_system::data::CookieData;
using gift_system::data::CookieDataGifts;
using platform::LocalDate;
namespace fs = std::filesystem;

namespace {

// Both classes get this same id, so they share one store, and a flush by either writes the values
// of both.
constexpr const char* STORE_ID = "air.com.veraziduda.zuvella";
const std::vector<std::string> TASKS = {"styling", "hair", "fabdresses", "photo", "musicfloor"};
constexpr double HOUR = 3600.0 * 1000.0;
constexpr double MINUTE = 60.0 * 1000.0;

// Gives each test an empty data folder and a fixed time zone, since the end of a period depends on
// local time.
class GiftStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zz-gifts-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        platform::SharedObjectRegistry::setDataFolder(dir_);
        LocalDate::setTimeZone("UTC");
    }
    void TearDown() override {
        LocalDate::setTimeZone("");
        platform::SharedObjectRegistry::reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // One run's task store, opened at `serverTime` under a manager stand-in that counts resets.
    std::shared_ptr<CookieData> open(LocalDate serverTime, std::vector<std::string> tasks = TASKS,
                                     bool testing = false) {
        // A new parent and a count of zero for every open, so resets_ tells about the latest run
        // only.
        manager_ = platform::make<platform::Sprite>();
        resets_ = 0;
        manager_->addEventListener(CookieData::DATA_RESETED, [this](platform::Event&) {
            ++resets_;
            // Notes whether a flag was still set when the event came, which shows that listeners
            // hear of a reset before the flags are cleared.
            flagsAtReset_ = store_ ? store_->flag("styling") : false;
        });
        store_ = platform::make<CookieData>(STORE_ID, std::move(tasks), testing);
        // The store needs its parent and its date before setPlayerCookieData, because that call
        // already checks the period and may raise the reset.
        manager_->addChild(store_);
        store_->currDate = serverTime;
        store_->setPlayerCookieData();
        return store_;
    }
    // Ends the run as the device sees it: only what was flushed survives.
    static void newRun() { platform::SharedObjectRegistry::reset(); }
    // Each saveData flushes, so this also brings a period start that was so far only in memory to
    // the device.
    void markAllDone() {
        for (const auto& task : TASKS) store_->saveData(task);
        store_->saveData(CookieData::CLOCK);
    }

    fs::path dir_;
    std::shared_ptr<platform::Sprite> manager_;
    std::shared_ptr<CookieData> store_;
    int resets_ = 0;
    bool flagsAtReset_ = false;
};

// A first run has no earlier period to end, so it sets the defaults and begins its period at the
// server time without raising a reset.
TEST_F(GiftStoreTest, FirstRun_WritesEveryDefault_AndRaisesNoReset) {
    const LocalDate first(2026, 5, 10, 20, 0, 0);
    CookieDataGifts gifts(STORE_ID);
    gifts.setPlayerCookieData();
    open(first);

    for (const auto& task : TASKS) {
        EXPECT_TRUE(store_->hasFlag(task)) << task;
        EXPECT_FALSE(store_->flag(task)) << task;
    }
    EXPECT_TRUE(store_->hasFlag(CookieData::CLOCK));
    EXPECT_FALSE(store_->flag(CookieData::CLOCK));
    EXPECT_EQ(store_->periodStart().time(), first.time());
    EXPECT_EQ(gifts.totalGifts(), 0);
    EXPECT_EQ(store_->store()->get(CookieDataGifts::TOTAL_GIFTS).toInt(), 0);
    EXPECT_EQ(resets_, 0);
    // Both classes work on the one store of the id.
    EXPECT_EQ(gifts.store(), store_->store());
}

// The flags' defaults are flushed on opening, but the period start is only set in memory. A run
// that ends without saving anything loses it, and the next run begins the period anew.
TEST_F(GiftStoreTest, TaskDefaults_ReachTheDevice_AndThePeriodStartWithTheNextFlush) {
    const LocalDate first(2026, 5, 10, 20, 0, 0);
    open(first);
    newRun();
    auto reread = platform::SharedObject::getLocal(STORE_ID);
    for (const auto& task : TASKS) EXPECT_TRUE(reread->has(task)) << task;
    EXPECT_FALSE(reread->has(CookieData::CURR_DATE));

    // Begins the period again; saving "hair" then flushes the whole store, so the start goes to
    // the file along with the flag.
    open(first);
    store_->saveData("hair");
    newRun();
    reread = platform::SharedObject::getLocal(STORE_ID);
    EXPECT_EQ(reread->get(CookieData::CURR_DATE).toNumber(), first.time());
    EXPECT_TRUE(reread->get("hair").toBool());
}

// One later run: the zone, when the period began, how long after that the game is opened, and
// whether a reset is due. An invalid start means the loop fills it in once the zone is set.
struct LaterRun {
    const char* name;
    const char* zone;
    LocalDate start;
    double laterMs;  // after the start
    bool resets;
};

TEST_F(GiftStoreTest, LaterRun_ResetsOnlyAtOrAfterTheSameLocalTimeNextDay) {
    const LocalDate june(2026, 5, 10, 20, 0, 0);
    // Bucharest moves its clocks forward on 29 March and back on 25 October 2026.
    const std::vector<LaterRun> cases = {
        {"inside the period", "UTC", june, 23 * HOUR, false},
        {"one second before the end", "UTC", june, 24 * HOUR - 1000, false},
        {"exactly at the end", "UTC", june, 24 * HOUR, true},
        {"three hours after the end", "UTC", june, 27 * HOUR, true},
        {"spring day lasts 23 hours: before", "Europe/Bucharest", LocalDate::invalid(), 23 * HOUR - 1000, false},
        {"spring day lasts 23 hours: at", "Europe/Bucharest", LocalDate::invalid(), 23 * HOUR, true},
        {"autumn day lasts 25 hours: before", "Europe/Bucharest", LocalDate::invalid(), 25 * HOUR - 1000, false},
        {"autumn day lasts 25 hours: at", "Europe/Bucharest", LocalDate::invalid(), 25 * HOUR, true},
    };
    // Each case has its own folder, so no store carries over from the one before.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        platform::SharedObjectRegistry::setDataFolder(dir_ / std::to_string(i));
        // Must come before the start is built, because the same clock time is a different instant
        // in another zone.
        LocalDate::setTimeZone(c.zone);
        LocalDate start = c.start;
        // Goes by position: cases 4 and 5 start on 28 March, 6 and 7 on 24 October, as months
        // count from zero. A case inserted higher up shifts this border. From 20:00 to 20:00
        // across the change is 23 hours in March and 25 in October.
        if (!start.valid()) start = i < 6 ? LocalDate(2026, 2, 28, 20, 0, 0) : LocalDate(2026, 9, 24, 20, 0, 0);

        CookieDataGifts gifts(STORE_ID);
        gifts.setPlayerCookieData();
        gifts.saveDataTotalGifts(3);
        open(start);
        markAllDone();
        newRun();

        CookieDataGifts later(STORE_ID);
        later.setPlayerCookieData();
        const LocalDate now(start.time() + c.laterMs);
        open(now);
        // After a reset the end is that of the period just begun (the time left counts to it).
        EXPECT_EQ(store_->nextDate.time(), c.resets ? now.plusDays(1).time() : start.plusDays(1).time());
        // With a run 27 hours after 10 June 20:00, a reset is made on 11 June at 23:00, and the
        // next end is 12 June at 23:00.
        EXPECT_EQ(resets_, c.resets ? 1 : 0);
        for (const auto& task : TASKS) EXPECT_EQ(store_->flag(task), !c.resets) << task;
        EXPECT_EQ(store_->flag(CookieData::CLOCK), !c.resets);
        // The new period starts when the reset is made, not when the old one ended.
        EXPECT_EQ(store_->periodStart().time(), c.resets ? now.time() : start.time());
        // The gifts live in the same store as the flags but must outlast a reset.
        EXPECT_EQ(later.totalGifts(), 3);
        if (c.resets) {
            EXPECT_TRUE(flagsAtReset_) << "raised before the flags are cleared";
        }
    }
}

// One bad reply far in the future would otherwise block the daily reset until that date came. A
// start at most one period ahead is kept, so a small step back of the clock does not cost the
// player the day's progress.
TEST_F(GiftStoreTest, AStoredStartMoreThanAPeriodAheadOfTheServer_CountsAsNoPeriod) {
    const LocalDate today(2026, 5, 10, 20, 0, 0);
    struct Case {
        const char* name;
        double aheadMs;  // the stored start, after the server time of the later run
        bool resets;
    };
    const Case cases[] = {
        {"a far-future reply read once", 400.0 * 24 * 365 * HOUR, true},
        {"a day and a second ahead", 24 * HOUR + 1000, true},
        {"exactly a period ahead", 24 * HOUR, false},
        {"two hours ahead (the server's clock stepped back)", 2 * HOUR, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        platform::SharedObjectRegistry::setDataFolder(dir_ / std::to_string(i));
        // The future time is stored by opening a run at it; markAllDone then flushes it to the
        // file.
        open(LocalDate(today.time() + c.aheadMs));
        markAllDone();
        newRun();

        open(today);
        EXPECT_EQ(resets_, c.resets ? 1 : 0);
        EXPECT_EQ(store_->flag(CookieData::CLOCK), !c.resets);
        EXPECT_EQ(store_->flag("styling"), !c.resets);
        EXPECT_EQ(store_->periodStart().time(), c.resets ? today.time() : today.time() + c.aheadMs);
        if (c.resets) {
            EXPECT_EQ(store_->nextDate.time(), today.plusDays(1).time());
            // 22 days on, the daily reset works as it always does.
            markAllDone();
            // Well past the end set a day after today, so a second reset joins the one made on
            // opening.
            store_->currDate = LocalDate(today.time() + 22 * 24 * HOUR);
            store_->checkIfReset();
            EXPECT_EQ(resets_, 2);
            EXPECT_FALSE(store_->flag(CookieData::CLOCK));
        }
    }
}

// Nothing is saved after the reset and the run ends at once, so the cleared flags and the new
// start can only be found again if the reset flushed them itself.
TEST_F(GiftStoreTest, ResetReachesTheDevice_AndTheNextPeriodRollsFromIt) {
    const LocalDate start(2026, 5, 10, 20, 0, 0);
    open(start);
    markAllDone();
    const LocalDate late(start.time() + 27 * HOUR);
    store_->currDate = late;
    store_->checkIfReset();
    EXPECT_EQ(resets_, 1);
    newRun();

    // One second before the new period ends, 24 hours after the late reset and not after the old
    // end at 20:00.
    open(LocalDate(late.time() + 24 * HOUR - 1000));
    EXPECT_EQ(resets_, 0);
    EXPECT_EQ(store_->nextDate.time(), late.time() + 24 * HOUR);
    EXPECT_FALSE(store_->flag("styling"));
}

// The third argument of open shortens the period from a day to five minutes. The edge behaves
// alike: no reset at 4:59, one at 5:00.
TEST_F(GiftStoreTest, TestingSwitch_MakesAPeriodLastFiveMinutes) {
    const LocalDate start(2026, 5, 10, 20, 0, 0);
    open(start, TASKS, true);
    markAllDone();
    store_->currDate = LocalDate(start.time() + 5 * MINUTE - 1000);
    store_->checkIfReset();
    EXPECT_EQ(resets_, 0);
    EXPECT_EQ(store_->nextDate.time(), start.time() + 5 * MINUTE);
    store_->currDate = LocalDate(start.time() + 5 * MINUTE);
    store_->checkIfReset();
    EXPECT_EQ(resets_, 1);
    EXPECT_FALSE(store_->flag("photo"));
}

TEST_F(GiftStoreTest, CountdownReset_StartsTheNewPeriodAtTheEndItRanTo) {
    const LocalDate start(2026, 5, 10, 20, 0, 0);
    open(start);
    markAllDone();
    store_->currDate = LocalDate(start.time() + 2 * HOUR);
    store_->checkIfReset();
    const LocalDate end = store_->nextDate;
    // The date passed in wins over currDate, which is still 22 hours short of the end. The new
    // period therefore begins where the countdown stopped, not at the last known server time.
    store_->resetData(end);
    EXPECT_EQ(resets_, 1);
    EXPECT_EQ(store_->periodStart().time(), end.time());
    EXPECT_FALSE(store_->flag(CookieData::CLOCK));
}

// An update may add a task in the middle of a period. Only the missing flag gets its default;
// writing defaults over the others would take back "hair".
TEST_F(GiftStoreTest, AddedTask_GetsFalse_AndTheOtherFlagsStay) {
    const LocalDate start(2026, 5, 10, 20, 0, 0);
    open(start);
    store_->saveData("hair");
    newRun();
    auto tasks = TASKS;
    tasks.push_back("cooking");
    open(LocalDate(start.time() + HOUR), tasks);
    EXPECT_TRUE(store_->flag("hair"));
    EXPECT_TRUE(store_->hasFlag("cooking"));
    EXPECT_FALSE(store_->flag("cooking"));
    EXPECT_EQ(resets_, 0);
}

TEST_F(GiftStoreTest, UnreadableFirstTime_StoresNoStart_AndTheNextReadableOneSeedsWithoutReset) {
    // A date made from NaN is invalid. Storing it as the start would leave nothing to count from,
    // so the key stays absent while the flags still get their defaults.
    open(LocalDate(std::nan("")));
    EXPECT_FALSE(store_->store()->has(CookieData::CURR_DATE));
    EXPECT_FALSE(store_->flag("styling"));

    const LocalDate seeded(2026, 5, 10, 20, 0, 0);
    store_->saveData("styling");
    store_->currDate = seeded;
    // With no start stored, the check takes the current time as the start and leaves alone the
    // flag saved in the meantime.
    store_->checkIfReset();
    EXPECT_EQ(resets_, 0);
    EXPECT_EQ(store_->periodStart().time(), seeded.time());
    EXPECT_TRUE(store_->flag("styling"));

    // From then on the periods run as usual.
    store_->currDate = LocalDate(seeded.time() + 24 * HOUR);
    store_->checkIfReset();
    EXPECT_EQ(resets_, 1);
}

// A failed time reply must not cost the player the day's flags, nor move the start.
TEST_F(GiftStoreTest, UnreadableOrEpochServerTime_FindsNoResetDue) {
    const LocalDate start(2026, 5, 10, 20, 0, 0);
    open(start);
    markAllDone();
    // An empty reply reads as the epoch, which lies before every stored start.
    for (double ms : {std::nan(""), 0.0}) {
        // At the epoch the stored start is decades ahead, which by the rule for far-future starts
        // would mean a reset; this time is exempt from it. NaN compares false with everything and
        // must find nothing due either.
        store_->currDate = LocalDate(ms);
        store_->checkIfReset();
        EXPECT_EQ(resets_, 0) << ms;
        EXPECT_TRUE(store_->flag("styling"));
        EXPECT_EQ(store_->periodStart().time(), start.time());
    }
    // A reset asked for with an unreadable time still clears, but keeps the stored start.
    store_->currDate = LocalDate(std::nan(""));
    // Without an argument the reset goes by currDate.
    store_->resetData();
    EXPECT_EQ(resets_, 1);
    EXPECT_FALSE(store_->flag("styling"));
    EXPECT_EQ(store_->periodStart().time(), start.time());
}

TEST_F(GiftStoreTest, SavedFlag_IsOnTheDeviceAtOnce) {
    open(LocalDate(2026, 5, 10, 20, 0, 0));
    store_->saveData(CookieData::CLOCK);
    newRun();
    EXPECT_TRUE(platform::SharedObject::getLocal(STORE_ID)->get(CookieData::CLOCK).toBool());
}

// Gifts stored first, then added, then consumed, and the count left. A zero leaves out that call.
struct CounterCase {
    int start;
    int added;
    int consumed;
    int expected;
};

TEST_F(GiftStoreTest, GiftCounter_AddsConsumesAndNeverGoesBelowZero) {
    // For example 2 + 5 - 3 = 4, while consuming 3 of 1 stops at 0. Adding -4 to an empty count
    // also leaves 0.
    const std::vector<CounterCase> cases = {
        {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 0, 3, 0}, {0, 0, 1, 0}, {2, 5, 3, 4}, {0, -4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.added) + "-" + std::to_string(c.consumed));
        // The loop stays in one folder, so the count of the previous case has to be cleared first.
        platform::SharedObject::getLocal(STORE_ID)->clear();
        CookieDataGifts gifts(STORE_ID);
        gifts.setPlayerCookieData();
        if (c.start) gifts.saveDataTotalGifts(c.start);
        if (c.added) gifts.saveDataTotalGifts(c.added);
        if (c.consumed) gifts.consumeDataTotalGifts(c.consumed);
        EXPECT_EQ(gifts.totalGifts(), c.expected);
        newRun();
        // Every change is flushed at once, and gifts carry over to the next run.
        CookieDataGifts next(STORE_ID);
        next.setPlayerCookieData();
        EXPECT_EQ(next.totalGifts(), c.expected);
    }
}

TEST_F(GiftStoreTest, GiftCounter_ReadsAnUnreadableOrNegativeStoredCountAsZero) {
    for (auto stored : {platform::Value("many"), platform::Value(-5)}) {
        auto raw = platform::SharedObject::getLocal(STORE_ID);
        // Put straight into the shared store, past the methods that keep the count in range, to
        // stand for a damaged file.
        raw->set(CookieDataGifts::TOTAL_GIFTS, stored);
        CookieDataGifts gifts(STORE_ID);
        gifts.setPlayerCookieData();
        EXPECT_EQ(gifts.totalGifts(), 0);
        // Called without a number, both methods change the count by 1. Consuming from the bad
        // value writes a plain 0 over it, and the next gift counts from there.
        gifts.consumeDataTotalGifts();
        EXPECT_EQ(raw->get(CookieDataGifts::TOTAL_GIFTS).toInt(), 0);
        gifts.saveDataTotalGifts();
        EXPECT_EQ(gifts.totalGifts(), 1);
    }
}

TEST_F(GiftStoreTest, StoreCalls_BeforeOpening_DoNothing) {
    // setPlayerCookieData is left out on purpose, so there is no store behind these calls. Changes
    // are ignored, flags read false, the period start is invalid and the count is 0.
    CookieData tasks(STORE_ID, TASKS, false);
    tasks.saveData("hair");
    tasks.checkIfReset();
    tasks.resetData();
    EXPECT_FALSE(tasks.flag("hair"));
    EXPECT_FALSE(tasks.periodStart().valid());
    CookieDataGifts gifts(STORE_ID);
    gifts.consumeDataTotalGifts();
    EXPECT_EQ(gifts.totalGifts(), 0);
}

}  // namespace

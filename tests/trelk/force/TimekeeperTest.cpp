/*
 * Checks the shared timer clock by stepping frames of exactly 16 ms and recording which callbacks
 * ran and when. A timer does nothing until it is enlisted; from then on each frame is one pass
 * that ticks the enlisted timers in order. The clock runs only while at least one timer is
 * enlisted, and its list is process-wide, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"
#include "trelk/force/Timekeeper.h"
#include "trelk/force/TimerObject.h"

using namespace trelk::force;
using platform::Function;
using platform::List;
using platform::Value;

namespace {

platform::Options sixteenMsFrames() {
    platform::Options o;
    o.headless = true;
    o.quiet = true;
    // 1000 / 62.5 is a whole 16 ms, so the expected times are exact and need no tolerance.
    o.frameRate = 62.5;  // frame k starts at 16k ms
    o.dataDir = "/tmp/zz-force-timekeeper";
    return o;
}

class TimekeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the first frame, so that a timer left from elsewhere cannot tick in it.
        Timekeeper::reset();
        host_.stepFrame();  // frame 0 at 0 ms: timers enlisted now count from here
    }
    void TearDown() override { Timekeeper::reset(); }

    // A callback that appends its name and arguments to the record.
    Function recorder(std::string name) {
        // A line reads like "done 7 x@112": name, arguments, then the virtual time. The function
        // keeps a pointer to the fixture, so it must not be called after the test has ended.
        return [this, name](const List& args) {
            std::string line = name;
            for (const auto& a : args) line += " " + a.toString();
            calls_.push_back(line + "@" + std::to_string(host_.now()));
            return Value();
        };
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host_.stepFrame();
    }

    platform::HeadlessHost host_{sixteenMsFrames()};
    std::vector<std::string> calls_;
};

TEST_F(TimekeeperTest, MillisecondOneShot_FiresAtTheFirstTickPastItsPeriod_AndLeavesTheClockIdle) {
    auto timer = platform::make<TimerObject>(
        100, 1, Value::record({{"onComplete", Value(recorder("done"))}, {"completeArguments", Value::list({7, "x"})}}));
    Timekeeper::enlist(timer);
    EXPECT_TRUE(Timekeeper::running());
    // Six frames take 96 of the 100 ms and leave 4. The seventh goes past the end at 112 ms, and
    // the timer fires there.
    frames(6);  // 96 ms
    EXPECT_TRUE(calls_.empty());
    EXPECT_DOUBLE_EQ(timer->timeleft(), 4);
    frames(1);  // 112 ms
    EXPECT_EQ(calls_, (std::vector<std::string>{"done 7 x@112"}));
    // A finished timer takes itself off the list, and as it was the last one, the clock stops too.
    EXPECT_FALSE(Timekeeper::isEnlisted(timer.get()));
    EXPECT_FALSE(Timekeeper::running());
    EXPECT_EQ(Timekeeper::timerCount(), 0u);
    frames(10);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(TimekeeperTest, FrameTimer_CountsTicks_AndFiresOnTickNPlusOne) {
    int ticks = 0;
    // With "frame" set, the 3 counts ticks and not milliseconds. Three ticks bring it to 0 without
    // firing; the fourth goes past it, at 4 * 16 = 64 ms. The per-frame hook runs on that last
    // tick as well.
    Timekeeper::add(3, 1,
                    Value::record({{"frame", true},
                                   {"onComplete", Value(recorder("done"))},
                                   {"onFrame", Value(Function([&ticks](const List& args) {
                                        EXPECT_TRUE(args.empty());
                                        ++ticks;
                                        return Value();
                                    }))}}));
    frames(3);
    EXPECT_TRUE(calls_.empty());
    frames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"done@64"}));
    EXPECT_EQ(ticks, 4);
}

TEST_F(TimekeeperTest, Intervals_CallTheIntervalHookThenTheEnd_DroppingTheOvershoot) {
    // With three intervals the hook runs after the first two periods, and the last one calls only
    // the end. With 0 the timer repeats without end. Each period overshoots by 8 ms, which is
    // dropped, so the ends fall at 48, 96 and 144.
    struct Case {
        std::uint32_t intervals;
        int frames;
        std::vector<std::string> expected;
    };
    // 40 ms periods on 16 ms frames: each period ends on its third tick (48 ms), the next reloads at 40.
    const Case cases[] = {
        {1, 9, {"end@48"}},
        {3, 12, {"interval a@48", "interval a@96", "end@144"}},
        {0, 9, {"interval a@48", "interval a@96", "interval a@144"}},
    };
    for (const auto& c : cases) {
        Timekeeper::reset();
        calls_.clear();
        // The host's clock goes on from case to case, so recorded times are measured from here.
        const std::int64_t start = host_.now();
        auto timer = platform::make<TimerObject>(40, c.intervals,
                                                 Value::record({{"onIntervalDone", Value(recorder("interval"))},
                                                                {"intervalArguments", Value::list({"a"})},
                                                                {"onComplete", Value(recorder("end"))}}));
        timer->enlist();
        frames(c.frames);
        std::vector<std::string> shifted;
        for (const auto& line : calls_) {
            const auto at = line.find('@');
            // Swaps the absolute time after the @ for the time since the case began, so one
            // expected table fits whatever the clock reads.
            shifted.push_back(line.substr(0, at + 1) + std::to_string(std::stoll(line.substr(at + 1)) - start));
        }
        EXPECT_EQ(shifted, c.expected) << "intervals " << c.intervals;
        // Only the endless timer is still enlisted, and the reset at the top of the loop or in
        // teardown removes it.
        EXPECT_EQ(Timekeeper::isEnlisted(timer.get()), c.intervals == 0);
    }
}

TEST_F(TimekeeperTest, DestroyingTwice_KeepsTheCountRight) {
    auto first = platform::make<TimerObject>(1000);
    auto second = platform::make<TimerObject>(20, 1, Value::record({{"onComplete", Value(recorder("second"))}}));
    first->enlist();
    second->enlist();
    Timekeeper::enlist(second);  // held once
    EXPECT_EQ(Timekeeper::timerCount(), 2u);
    first->destroy();
    // The second destroy must not lower the count again. If it did, the clock could stop while
    // `second` is still waiting.
    first->destroy();
    EXPECT_EQ(Timekeeper::timerCount(), 1u);
    EXPECT_TRUE(Timekeeper::running());
    frames(2);
    EXPECT_EQ(calls_, (std::vector<std::string>{"second@32"}));
    EXPECT_FALSE(Timekeeper::running());
}

TEST_F(TimekeeperTest, APass_TicksInEnlistOrder_LateEnlistsNextPass_KilledOnesNoMore) {
    std::vector<std::string> order;
    // Declared up front because the callback of `a` reaches `c` and `late` by reference, and `c`
    // is created only after it.
    std::shared_ptr<TimerObject> a, b, c, late;
    auto tickOf = [&](std::string name) {
        return Value(Function([&order, name](const List&) {
            order.push_back(name);
            return Value();
        }));
    };
    late = platform::make<TimerObject>(1000, 1, Value::record({{"onFrame", tickOf("late")}}));
    a = platform::make<TimerObject>(1000, 1, Value::record({{"onFrame", Value(Function([&](const List&) {
                                                                  order.push_back("a");
                                                                  // `c` is already due in the current pass but has not
                                                                  // had its turn, so it must be skipped. `late` joins
                                                                  // the list in the same pass and must wait for the
                                                                  // next one.
                                                                  c->destroy();        // later in this pass
                                                                  Timekeeper::enlist(late);
                                                                  return Value();
                                                              }))}}));
    b = platform::make<TimerObject>(1000, 1, Value::record({{"onFrame", tickOf("b")}}));
    c = platform::make<TimerObject>(1000, 1, Value::record({{"onFrame", tickOf("c")}}));
    for (auto& t : {a, b, c}) t->enlist();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    // Without this, `a` would tick again in the second pass and add itself to the order.
    a->destroy();
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "late"}));
}

TEST_F(TimekeeperTest, ADestroyedTimer_EnlistedAgain_ContinuesFromItsTimeLeft) {
    auto timer = platform::make<TimerObject>(50, 1, Value::record({{"onComplete", Value(recorder("done"))}}));
    timer->enlist();
    frames(2);  // 32 ms gone
    timer->destroy();
    frames(5);
    // The five frames after destroy() do not count: 50 - 32 leaves 18.
    EXPECT_DOUBLE_EQ(timer->timeleft(), 18);
    // Enlisting does not reload the period. One frame takes 18 down to 2, and the next goes past
    // the end and fires.
    timer->enlist();
    frames(1);
    EXPECT_DOUBLE_EQ(timer->timeleft(), 2);
    EXPECT_TRUE(calls_.empty());
    frames(1);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(TimekeeperTest, Options_AreCopiedAfterThePeriod_ReadOnlyOnesOnlyLog) {
    platform::LogCapture log;
    auto timer = platform::make<TimerObject>(
        30, 0,
        Value::record({{"initial_delay", 100}, {"timeleft", 5}, {"intervals", 9}, {"colour", "red"},
                       {"onIntervalDone", Value(recorder("period"))}}));
    // The option 5 for timeleft is refused, so the period of 30 from the constructor stands.
    EXPECT_DOUBLE_EQ(timer->timeleft(), 30);
    EXPECT_EQ(timer->intervals(), 0u);
    // This one is writable and sets the length of later periods, while the first still uses 30.
    EXPECT_DOUBLE_EQ(timer->initial_delay, 100);
    // A name the timer does not know is kept as an extra and not refused.
    EXPECT_EQ(timer->extras().at("colour"), Value("red"));
    EXPECT_EQ(log.count("Not in your power to temper with! timeleft@[object TimerObject]"), 1);
    EXPECT_EQ(log.count("Not in your power to temper with! intervals@[object TimerObject]"), 1);

    timer->setProperty("timeleft", Value(1));
    timer->setIntervals(Value(4));
    EXPECT_DOUBLE_EQ(timer->timeleft(), 30);
    EXPECT_EQ(timer->intervals(), 0u);
    // Two refusals came from the options and two from the direct writes, through setProperty and
    // the setter alike.
    EXPECT_EQ(log.count("Not in your power to temper with!"), 4);

    timer->enlist();
    // After the reload at 32 ms, six frames use 96 of the 100 ms, so the seventh ends the period
    // at 32 + 112 = 144.
    frames(10);  // the first period is 30 ms (ends at 32), the next ones 100 (ends at 144)
    EXPECT_EQ(calls_, (std::vector<std::string>{"period@32", "period@144"}));
}

}  // namespace

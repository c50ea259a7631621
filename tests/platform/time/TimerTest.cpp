/*
 * Checks repeating timers and one-off delayed calls against a simulated clock that moves one frame
 * at a time, so no test waits in real time. Tests start or schedule something, advance some
 * frames, then check what fired and when. Both engines keep static state that would carry over
 * between tests, so the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/Timer.h"

using namespace platform;

namespace {
// Drives the timer engines the way the runtime does: one tick per 30 fps frame.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    void reset() {
        Timer::resetAll(0);
        DelayedCall::resetAll(0);
        frame_ = 0;
    }
    // Whole milliseconds, cut down by integer division before the cast: frames 1, 2 and 3 fall at
    // 33, 66 and 100 ms.
    double frameTime(int k) const { return static_cast<double>((k * 1000) / 30); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the ticks, so a handler that reads frame_ sees the frame it fires in.
            ++frame_;
            Timer::tick(frameTime(frame_));
            DelayedCall::tick(frameTime(frame_));
        }
    }
    int frame_ = 0;
};
}  // namespace

TEST_F(TimerTest, FiresAtFrameBoundariesAndCompletesAfterItsCount) {
    auto t = make<Timer>(100, 3);
    std::vector<int> fireFrames;
    int completes = 0;
    t->addEventListener(TimerEvent::TIMER, Listener([&] { fireFrames.push_back(frame_); }));
    t->addEventListener(TimerEvent::TIMER_COMPLETE, Listener([&] { ++completes; }));
    t->start();
    frames(30);
    // Due at 100, 200, 300 ms: frames 3 (100 ms), 6 (200 ms), 9 (300 ms).
    EXPECT_EQ(fireFrames, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_EQ(Timer::runningCount(), 0u);
}

TEST_F(TimerTest, ZeroDelayFiresOnTheNextFrameAndShortDelaysOncePerFrame) {
    auto t = make<Timer>(0, 0);
    int fired = 0;
    t->addEventListener(TimerEvent::TIMER, Listener([&] { ++fired; }));
    t->start();
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(4);
    EXPECT_EQ(fired, 5);
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    frames(3);
    EXPECT_EQ(fired, 5);
}

TEST_F(TimerTest, StopInsideHandlerAndRestartWaitsAFullDelay) {
    auto t = make<Timer>(50, 0);
    int fired = 0;
    t->addEventListener(TimerEvent::TIMER, Listener([&] {
        ++fired;
        t->stop();
    }));
    t->start();
    frames(10);
    EXPECT_EQ(fired, 1);
    // Restarted at frame 10 (333 ms), the timer is due at 383 ms: frame 11 (366 ms) is too early,
    // frame 12 (400 ms) fires.
    t->start();
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(2);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, RunningTimerIsHeldByTheRuntimeUntilStopped) {
    int fired = 0;
    std::weak_ptr<Timer> weak;
    {
        auto t = make<Timer>(40, 2);
        t->addEventListener(TimerEvent::TIMER, Listener([&] { ++fired; }));
        t->start();
        // A weak pointer does not own the timer, so after this block only the runtime can be
        // keeping it alive.
        weak = t;
    }
    EXPECT_FALSE(weak.expired());
    frames(10);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(weak.expired());  // completed: released
}

TEST_F(TimerTest, DelayedCallsRunInDueOrderAndCanBeCancelled) {
    std::vector<std::string> log;
    DelayedCall::schedule(100, [&] { log.push_back("b@100"); });
    DelayedCall::schedule(50, [&] { log.push_back("a@50"); });
    auto cancelled = DelayedCall::schedule(60, [&] { log.push_back("never"); });
    // Due at the same time as b@100; ties run in the order they were scheduled.
    DelayedCall::schedule(100, [&] { log.push_back("c@100"); });
    // Runs in frame 1, before the 60 ms call falls due in frame 2 (66 ms).
    DelayedCall::schedule(0, [&] {
        log.push_back("zero");
        DelayedCall::cancel(cancelled);
    });
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "a@50", "b@100", "c@100"}));
    EXPECT_EQ(DelayedCall::pendingCount(), 0u);
}

TEST_F(TimerTest, DelayedCallScheduledFromACallRunsInALaterFrame) {
    int frameRun = -1;
    // The outer call runs in frame 1, and the inner one waits for frame 2 although its delay is
    // zero.
    DelayedCall::schedule(0, [&] { DelayedCall::schedule(0, [&] { frameRun = frame_; }); });
    frames(3);
    EXPECT_EQ(frameRun, 2);
}

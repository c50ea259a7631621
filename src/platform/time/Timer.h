#pragma once
// A repeating or counted timer on the runtime clock. Timers fire at frame boundaries, at
// most once per frame each: a timer whose delay is shorter than a frame fires every frame,
// and a zero delay means the next frame. The next firing is due one delay after the last
// one was due, so a late frame does not stretch the period. A running timer is held by the
// runtime, like a started one in the classic runtime, until it stops or completes.

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/time/TimerEvent.h"

namespace platform {

class Timer : public EventDispatcher {
public:
    // repeatCount 0 repeats without end.
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;
    [[nodiscard]] std::string className() const override { return "Timer"; }

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] int currentCount() const { return count_; }
    [[nodiscard]] double delay() const { return delay_; }
    void setDelay(double ms);
    [[nodiscard]] int repeatCount() const { return repeat_; }
    void setRepeatCount(int n);

    // The runtime's per-frame step: fires every due timer, in the order they were started.
    static void tick(double nowMs);
    // Drops every running timer and sets the clock (a new runtime).
    static void resetAll(double nowMs = 0.0);
    [[nodiscard]] static std::size_t runningCount();

private:
    void fire();
    double delay_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    double due_ = 0.0;
    std::uint64_t order_ = 0;
};

// Cancellable delayed calls on the same clock: the function runs at the first frame
// boundary at or after the delay; calls due in one frame run in order of due time, then
// of scheduling.
class DelayedCall {
public:
    static std::uint64_t schedule(double delayMs, std::function<void()> fn);
    static void cancel(std::uint64_t id);
    [[nodiscard]] static bool pending(std::uint64_t id);
    static void tick(double nowMs);
    static void resetAll(double nowMs = 0.0);
    [[nodiscard]] static std::size_t pendingCount();
};

}  // namespace platform

/*
 * Runs timers and delayed calls from two separate engines, each with its own idea of now that
 * moves only in its tick or resetAll, so the host has to drive both. A pass first copies what is
 * due and then runs it, checking each entry again, because handlers may start, stop, schedule or
 * cancel. Whatever a handler adds waits for a later pass.
 */
#include "platform/time/Timer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {
struct TimerEngine {
    double now = 0.0;
    std::uint64_t nextOrder = 1;
    // Holds an entry under a timer's order_ exactly while its running_ is true; start, stop and
    // resetAll change both together.
    std::map<std::uint64_t, std::shared_ptr<Timer>> running;  // by start order
};
TimerEngine& timers() {
    static TimerEngine e;
    return e;
}

struct DelayEntry {
    double due;
    std::uint64_t id;
    std::function<void()> fn;
};
struct DelayEngine {
    double now = 0.0;
    std::uint64_t nextId = 1;
    std::vector<DelayEntry> entries;
};
DelayEngine& delays() {
    static DelayEngine e;
    return e;
}
}  // namespace

Timer::Timer(double delayMs, int repeatCount) : delay_(std::max(0.0, delayMs)), repeat_(std::max(0, repeatCount)) {}

Timer::~Timer() = default;

void Timer::start() {
    if (running_) return;
    // The map needs a shared owner, so a timer on the stack or in a unique_ptr is logged and never
    // starts.
    auto self = std::static_pointer_cast<Timer>(weak_from_this().lock());
    if (!self) {
        Log::write("Timer: create timers with make<Timer>() so the runtime can hold them");
        return;
    }
    running_ = true;
    due_ = timers().now + delay_;
    order_ = timers().nextOrder++;
    timers().running.emplace(order_, self);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    auto it = timers().running.find(order_);
    if (it != timers().running.end()) {
        auto keep = it->second;  // do not free ourselves while inside a member
        timers().running.erase(it);
    }
}

void Timer::reset() {
    stop();
    // Only here does the count go back to 0; stop and start leave it as it is.
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = std::max(0.0, ms);
    // A running timer begins a full new delay from the current frame, and the time already waited
    // is lost.
    if (running_) due_ = timers().now + delay_;
}

void Timer::setRepeatCount(int n) { repeat_ = std::max(0, n); }

void Timer::fire() {
    ++count_;
    // Moved on before the handlers run, so a setDelay or restart in a handler has the last word.
    // With delay 30, a firing due at 30 but run at 35 is next due at 60.
    due_ += delay_;
    auto keep = std::static_pointer_cast<Timer>(shared_from_this());
    TimerEvent tick(TimerEvent::TIMER);
    dispatchEvent(tick);
    // The handler may have stopped the timer, in which case no completion is sent. Stopping before
    // the second event lets its handler call start again, which would do nothing on a running
    // timer.
    if (running_ && repeat_ > 0 && count_ >= repeat_) {
        stop();
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

void Timer::tick(double nowMs) {
    auto& e = timers();
    // Set before any handler runs, so that timers started in this pass count from this frame.
    e.now = nowMs;
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& [order, t] : e.running)
        if (t->due_ <= nowMs) due.push_back(t);
    for (auto& t : due) {
        // A timer stopped, reset or restarted by an earlier handler in this pass waits.
        if (t->running_ && t->due_ <= nowMs) t->fire();
    }
}

void Timer::resetAll(double nowMs) {
    auto& e = timers();
    // Timers still held elsewhere must not stay marked as running, or their next start would
    // return at once.
    for (auto& [order, t] : e.running) t->running_ = false;
    e.running.clear();
    e.now = nowMs;
}

std::size_t Timer::runningCount() { return timers().running.size(); }

std::uint64_t DelayedCall::schedule(double delayMs, std::function<void()> fn) {
    auto& d = delays();
    // Ids begin at 1 and go on counting through resetAll, so an old id cannot cancel a newer call.
    std::uint64_t id = d.nextId++;
    d.entries.push_back({d.now + std::max(0.0, delayMs), id, std::move(fn)});
    return id;
}

void DelayedCall::cancel(std::uint64_t id) {
    auto& d = delays();
    d.entries.erase(std::remove_if(d.entries.begin(), d.entries.end(), [id](const auto& e) { return e.id == id; }),
                    d.entries.end());
}

bool DelayedCall::pending(std::uint64_t id) {
    const auto& d = delays();
    return std::any_of(d.entries.begin(), d.entries.end(), [id](const auto& e) { return e.id == id; });
}

void DelayedCall::tick(double nowMs) {
    auto& d = delays();
    d.now = nowMs;
    std::vector<DelayEntry> due;
    for (const auto& e : d.entries)
        if (e.due <= nowMs) due.push_back(e);
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.due < b.due || (a.due == b.due && a.id < b.id);
    });
    for (auto& e : due) {
        if (!pending(e.id)) continue;  // cancelled by an earlier call in this pass
        // Removed before it runs, so pending is false inside the call and the function can
        // schedule freely; the copy in due keeps it alive.
        cancel(e.id);
        if (e.fn) e.fn();
    }
}

void DelayedCall::resetAll(double nowMs) {
    delays().entries.clear();
    delays().now = nowMs;
}

std::size_t DelayedCall::pendingCount() { return delays().entries.size(); }

}  // namespace platform

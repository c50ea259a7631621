#pragma once
// The framework's frame clock: while at least one timer is enlisted it listens to the
// per-frame event, reads the millisecond clock once and ticks every enlisted TimerObject with
// the time since the previous frame, in the order they were enlisted. A timer enlisted during
// a pass is first ticked in the next one; a timer killed during a pass is not ticked again.
// Everything is class level; the one instance (main) only receives the per-frame event.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"

namespace trelk::force {

class TimerObject;

class Timekeeper : public platform::EventDispatcher {
public:
    using TimerPtr = std::shared_ptr<TimerObject>;

    Timekeeper() = default;
    [[nodiscard]] std::string className() const override { return "Timekeeper"; }

    static void summon();
    // The instance, null before summon().
    [[nodiscard]] static std::shared_ptr<Timekeeper> main();
    // The enlisted timers, in enlist order.
    [[nodiscard]] static const std::vector<TimerPtr>& timers();

    static void enlist(const TimerPtr& timer);
    static void kill(const TimerObject* timer);
    static void kill(const TimerPtr& timer) { kill(timer.get()); }
    static void add(double ms, std::uint32_t intervals = 1, const platform::Value& options = platform::Value());

    [[nodiscard]] static bool isEnlisted(const TimerObject* timer);
    [[nodiscard]] static std::uint32_t timerCount();
    // Whether the per-frame loop runs.
    [[nodiscard]] static bool running();
    // Kills every timer and stops the loop (the end of a run); safe to call twice.
    static void reset();

private:
    struct Entry {
        TimerPtr timer;
        std::uint64_t serial = 0;  // which enlistment this is, so a pass skips re-enlisted timers
    };
    void onEnterFrame();
    void startLoop();
    void stopLoop();

    std::vector<Entry> entries_;
    std::vector<TimerPtr> timers_;  // the same timers, for callers that read the table
    std::int64_t lastTime = 0;
    std::uint32_t time_objects_count = 0;
    bool isAlive = false;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace trelk::force

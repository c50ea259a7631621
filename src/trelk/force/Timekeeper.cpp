/*
 * Keeps timers in two parallel tables and ticks them from a frame listener that exists only while
 * timers are enlisted. enlist() creates the instance on demand and starts the loop, kill() of the
 * last timer stops it, and onEnterFrame() walks a copy so that callbacks may enlist, kill or reset
 * during the pass. entries_, timers_ and time_objects_count must change together.
 */
#include "trelk/force/Timekeeper.h"

#include <algorithm>

#include "platform/core/StaticReset.h"
#include "platform/time/Clock.h"
#include "trelk/force/TimerObject.h"

namespace trelk::force {

namespace {
std::shared_ptr<Timekeeper>& instance() {
    static std::shared_ptr<Timekeeper> main;
    return main;
}
const std::vector<Timekeeper::TimerPtr>& noTimers() {
    // Static, because timers() returns a reference even when there is no instance.
    static const std::vector<Timekeeper::TimerPtr> none;
    return none;
}
}  // namespace

void Timekeeper::summon() {
    if (!instance()) instance() = platform::make<Timekeeper>();
}

std::shared_ptr<Timekeeper> Timekeeper::main() { return instance(); }

const std::vector<Timekeeper::TimerPtr>& Timekeeper::timers() {
    return instance() ? instance()->timers_ : noTimers();
}

void Timekeeper::enlist(const TimerPtr& timer) {
    if (!timer) return;
    summon();
    auto& self = *instance();
    // A second enlist of a live timer changes nothing, so a timer has at most one entry and one
    // tick per frame.
    if (isEnlisted(timer.get())) return;
    self.entries_.push_back({timer, self.nextSerial_++});
    self.timers_.push_back(timer);
    ++self.time_objects_count;
    if (!self.isAlive) self.startLoop();
}

void Timekeeper::kill(const TimerObject* timer) {
    auto& self = instance();
    if (!self || !timer) return;
    auto it = std::find_if(self->entries_.begin(), self->entries_.end(),
                           [timer](const Entry& e) { return e.timer.get() == timer; });
    if (it == self->entries_.end()) return;
    auto keep = it->timer;  // the timer may be killing itself from its own callback
    self->entries_.erase(it);
    std::erase_if(self->timers_, [timer](const TimerPtr& t) { return t.get() == timer; });
    --self->time_objects_count;
    if (self->time_objects_count == 0) self->stopLoop();
}

void Timekeeper::add(double ms, std::uint32_t intervals, const platform::Value& options) {
    enlist(platform::make<TimerObject>(ms, intervals, options));
}

bool Timekeeper::isEnlisted(const TimerObject* timer) {
    const auto& self = instance();
    if (!self) return false;
    return std::any_of(self->entries_.begin(), self->entries_.end(),
                       [timer](const Entry& e) { return e.timer.get() == timer; });
}

std::uint32_t Timekeeper::timerCount() { return instance() ? instance()->time_objects_count : 0; }

bool Timekeeper::running() { return instance() && instance()->isAlive; }

namespace {
// A new run summons its own.
const bool staticsRegistered = platform::StaticReset::add("trelk::force::Timekeeper", [] {
    // The frame listener is removed while the instance still exists; dropping the instance also
    // makes serials restart at 1.
    Timekeeper::reset();
    instance().reset();
});
}  // namespace

void Timekeeper::reset() {
    auto& self = instance();
    if (!self) return;
    // Within a pass, the remaining copied entries then match nothing and are not ticked.
    self->entries_.clear();
    self->timers_.clear();
    self->time_objects_count = 0;
    self->stopLoop();
}

void Timekeeper::startLoop() {
    isAlive = true;
    // Taken afresh at each start, so time spent with no timers is not charged to the first tick.
    lastTime = platform::Clock::now();
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Timekeeper::onEnterFrame));
}

void Timekeeper::stopLoop() {
    isAlive = false;
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Timekeeper::onEnterFrame));
}

void Timekeeper::onEnterFrame() {
    const std::int64_t time = platform::Clock::now();
    // A clock that went back is a new run's clock: no time has passed for the timers.
    const double dt = static_cast<double>(std::max<std::int64_t>(0, time - lastTime));
    lastTime = time;
    auto keep = instance();  // a callback may reset the clock
    const std::vector<Entry> pass = entries_;
    for (const Entry& e : pass) {
        // The serial tells a re-enlisted timer from its earlier entry: killed with serial 3 and
        // enlisted again as 7 during this pass, it no longer matches the copied 3 and waits for
        // the next frame.
        const bool stillEnlisted = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& now) {
            return now.timer == e.timer && now.serial == e.serial;
        });
        if (stillEnlisted) e.timer->tick(dt);
    }
}

}  // namespace trelk::force

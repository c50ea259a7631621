/*
 * Moves numeric properties of one object from their current values to target values over a set
 * time. enlist() records the starting values and steps, and compute(), given the current time,
 * first uses up the delay, then writes eased values through doStep(), and past the end calls
 * naturalEnd(). That writes the exact targets, leaves the animator and calls the end function. The
 * target is held by raw pointer with a life token, so an animation may outlive its object.
 */
#include "more_games/Z_AnimationObject.h"

#include <algorithm>
#include <cmath>

#include "more_games/Z_Animator.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"

namespace more_games {

// The delay is stored twice: delay is counted down during a run, and givenDelay_ keeps the full
// value for the next enlist().
Z_AnimationObject::Z_AnimationObject(platform::Object* object, double ms, Properties targets, Options options)
    : id(std::move(options.id)),
      targetProperties(std::move(targets)),
      animationTime(platform::truncateToInt(ms)),
      ratioGrow(options.ratioGrow),
      endFunction(std::move(options.endFunction)),
      endParameters(std::move(options.endParameters)),
      ease(options.ease ? options.ease : &Z_Easing::normal),
      onFrame(std::move(options.onFrame)),
      delay(options.delay),
      link(std::move(options.link)),
      object_(object),
      objectLife_(object ? object->lifeToken() : std::weak_ptr<const void>()),
      givenDelay_(options.delay) {
    // Written as a negated test so that NaN is caught as well as zero and negatives.
    if (!(ratioGrow > 0) || !std::isfinite(ratioGrow)) ratioGrow = 0.001;  // a step of nothing would never move
    // The number of steps in a full run: a ratioGrow of 0.001 gives 1000.
    ratioSize = static_cast<std::int64_t>(Z_Easing::wholePart(1.0 / ratioGrow));
    if (auto* shown = dynamic_cast<platform::DisplayObject*>(object); shown && shown->stage()) {
        const double rate = shown->stage()->frameRate();
        // One frame in whole milliseconds, for example 16 at 60 frames a second. It is read only
        // here, so an object not yet on a stage keeps the field's default.
        if (rate > 0) mininumDt = static_cast<std::int64_t>(1000.0 / rate);
    }
}

Z_AnimationObject::Z_AnimationObject(platform::Object* object, double ms, Properties targets)
    : Z_AnimationObject(object, ms, std::move(targets), Options{}) {}

platform::Object* Z_AnimationObject::object() const { return objectLife_.expired() ? nullptr : object_; }

void Z_AnimationObject::enlist(Z_Animator& animator) {
    const auto now = platform::Clock::now();
    // Set before compute() so that time spent outside the animator is not taken off the delay.
    lastTime = static_cast<double>(now);
    compute(now);  // a running animation catches up, or ends with its links, before restarting
    delay = givenDelay_;
    active = true;
    hasStarted = false;
    checkDelay(now);
    animator_ = std::static_pointer_cast<Z_Animator>(animator.weak_from_this().lock());
    enlisted_ = true;
    platform::Object* target = object();
    initialProperties.clear();
    ratioData.clear();
    for (const auto& [name, to] : targetProperties) {
        // Read after the catch-up above, so a restart continues from the values just written. They
        // are taken now even if a delay follows; a missing object or property counts as 0.
        const double from = target ? target->getNumber(name).value_or(0.0) : 0.0;
        initialProperties[name] = from;
        // The change per step: alpha going from 0 to 0.8 with a ratioGrow of 0.001 gives 0.0008.
        ratioData[name] = ratioGrow * (to - from);
    }
}

void Z_AnimationObject::compute(std::int64_t time) {
    if (!hasStarted) {
        // The call that ends the delay only marks the start; the first values are written by the
        // next one.
        checkDelay(time);
        return;
    }
    auto self = weak_from_this().lock();  // the hooks below may drop the last other reference
    if (onFrame) onFrame({});
    if (!hasStarted || isPaused) return;  // killed, reset or paused by the hook
    // Counts at least one frame as elapsed, so the first step already shows movement.
    const std::int64_t dt = std::max(time - timeStarted, mininumDt);
    // The end needs more than the full time: in a 500 ms run, 500 is still a step and 501 ends it.
    if (dt > animationTime) naturalEnd();
    else doStep(static_cast<double>(dt));
}

void Z_AnimationObject::doStep(double dt) {
    platform::Object* target = object();
    // With the object gone nothing is written, but time still runs, so the end function is still
    // called.
    if (!target) return;
    for (const auto& [name, to] : targetProperties) {
        (void)to;
        auto from = initialProperties.find(name);
        auto ratio = ratioData.find(name);
        target->setNumber(name, ease(from == initialProperties.end() ? 0.0 : from->second, dt,
                                     static_cast<double>(animationTime), ratio == ratioData.end() ? 0.0 : ratio->second,
                                     static_cast<double>(ratioSize)));
    }
}

bool Z_AnimationObject::checkDelay(std::int64_t time) {
    if (delay > 0) {
        // A delay of 100 with calls 60 ms apart goes to 40, then to -20; the call after that
        // starts the run 20 ms in the past.
        delay -= static_cast<std::int64_t>(static_cast<double>(time) - lastTime);
        lastTime = static_cast<double>(time);
        return true;
    }
    timeStarted = time + delay;  // the overshoot is credited: the run is back-dated by it
    hasStarted = true;
    return false;
}

void Z_AnimationObject::lastCompute() {
    platform::Object* target = object();
    if (!target) return;
    // Writes the targets themselves, so rounding in the easing leaves no remainder.
    for (const auto& [name, to] : targetProperties) target->setNumber(name, to);
}

void Z_AnimationObject::naturalEnd() {
    auto self = std::static_pointer_cast<Z_AnimationObject>(weak_from_this().lock());
    hasStarted = false;
    active = false;
    lastCompute();
    // Taken out of the animator before the end function runs, so that function may enlist this
    // animation again without being undone afterwards.
    if (auto a = animator(); a && self) a->remove(self);
    callEnd();
}

void Z_AnimationObject::callEnd() {
    if (!endFunction) return;
    platform::Function fn = endFunction;  // the call may replace the field
    fn(endParameters);
}

// Stops the animation where it stands, without writing the targets. One that was never enlisted
// returns early, and its end function is not called even when asked for.
void Z_AnimationObject::kill(bool doEndFunction, bool doLink) {
    hasStarted = false;
    if (!enlisted_) return;
    auto self = std::static_pointer_cast<Z_AnimationObject>(weak_from_this().lock());
    active = false;
    if (auto a = animator(); a && self) {
        if (a->takeOutPaused(this)) isPaused = false;
        if (doLink) a->remove(self);
        else a->removeAnimation(self);  // the links stay in place, not started
    }
    if (doEndFunction) callEnd();
}

void Z_AnimationObject::pause() {
    // The flag is set first and works without an animator; compute() tests it right after onFrame,
    // so a hook can pause its own animation before the step is written.
    isPaused = true;
    auto self = std::static_pointer_cast<Z_AnimationObject>(weak_from_this().lock());
    if (auto a = animator(); a && self) a->pause(self);
}

void Z_AnimationObject::resume() {
    isPaused = false;
    auto self = std::static_pointer_cast<Z_AnimationObject>(weak_from_this().lock());
    if (auto a = animator(); a && self) a->resume(self);
}

// The next compute() begins the run again from the recorded starting values. A delay already used
// up is not restored; only enlist() does that.
void Z_AnimationObject::reset() { hasStarted = false; }

}  // namespace more_games

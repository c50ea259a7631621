/*
 * While pressed, the target is set on every frame to the pointer plus an offset taken at the
 * press, and a timer keeps a recent position as the sample. The release, heard on the stage, turns
 * the distance from that sample into a fling, and a limit check straight after may replace the
 * fling with a spring. Fling, spring and slide-in all go through moveTo, which ends the previous
 * tween first, so the scroller runs one tween of its own at a time.
 */
#include "platform/scroll/FlickScroller.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"
#include "platform/tween/Tween.h"

namespace platform {

FlickScroller::FlickScroller(DisplayObject& target, Settings settings) : target_(target), settings_(settings) {}

FlickScroller::~FlickScroller() {
    if (sampleTimer_) sampleTimer_->stop();
}

bool FlickScroller::isTapDistance(double moved) { return std::abs(moved) <= TAP_DISTANCE; }

bool FlickScroller::sampling() const { return sampleTimer_ && sampleTimer_->running(); }

double FlickScroller::position() const { return settings_.axis == Axis::X ? target_.x() : target_.y(); }

void FlickScroller::setPosition(double value) {
    if (settings_.axis == Axis::X) target_.setX(value);
    else target_.setY(value);
}

// The pointer in the coordinates the target's position is given in.
double FlickScroller::pointerInParent() const {
    const bool x = settings_.axis == Axis::X;
    if (const auto* p = target_.parent()) return x ? p->mouseX() : p->mouseY();
    const auto* s = target_.stage();
    if (!s) return 0.0;
    return x ? s->pointerX() : s->pointerY();
}

// A mouse event carries its own coordinates. For other events the stage of the press is asked, so
// this must run before stopHearingRelease drops that stage; if it is gone, the last known release
// pointer stands.
double FlickScroller::stagePointer(const Event& event) const {
    const bool x = settings_.axis == Axis::X;
    if (const auto* mouse = dynamic_cast<const MouseEvent*>(&event)) return x ? mouse->stageX() : mouse->stageY();
    auto s = std::dynamic_pointer_cast<Stage>(releaseStage_.lock());
    if (!s) return releasePointer_;
    return x ? s->pointerX() : s->pointerY();
}

void FlickScroller::start() {
    if (listening_) return;
    listening_ = true;
    target_.addEventListener(MouseEvent::MOUSE_DOWN, listener(this, &FlickScroller::onPressed));
}

void FlickScroller::enter(double from) {
    setPosition(from);
    // Without limits the resting place is `from` itself, so the target stays where it was put.
    const double rest = limits ? limits().max : from;
    moveTo(rest, settings_.entrySeconds, false);
}

void FlickScroller::onPressed(Event& event) {
    auto* s = target_.stage();
    if (!enabled || dragging_ || !s) return;
    if (onPress) onPress();
    // The finger takes over from the entry or a fling still running.
    endOwnTween();
    // The timer is made once and reused by later presses, so its listener is added only here; the
    // delay is set at each press to pick up changed settings.
    if (!sampleTimer_) {
        sampleTimer_ = make<Timer>(settings_.sampleMs);
        sampleTimer_->addEventListener(TimerEvent::TIMER, listener(this, &FlickScroller::onSample));
    }
    sampleTimer_->setDelay(settings_.sampleMs);
    sampleTimer_->start();
    releaseStage_ = s->self();
    s->addEventListener(MouseEvent::MOUSE_UP, listener(this, &FlickScroller::onReleased));
    // Both pointers start equal, so the tap distance is 0 until the release is heard.
    pressPointer_ = releasePointer_ = stagePointer(event);
    // With the target at 40 and the pointer at 100 the offset is -60, and a pointer moved to 130
    // puts the target at 70. Seeding the sample here lets a release before the first timer tick
    // measure from the press position.
    offset_ = position() - pointerInParent();
    sample_ = position();
    dragging_ = true;
    target_.addEventListener(Event::ENTER_FRAME, listener(this, &FlickScroller::onFrame));
}

void FlickScroller::onFrame(Event&) {
    if (dragging_) setPosition(pointerInParent() + offset_);
}

void FlickScroller::onSample(Event&) { sample_ = position(); }

void FlickScroller::onReleased(Event& event) {
    target_.removeEventListener(Event::ENTER_FRAME, listener(this, &FlickScroller::onFrame));
    releasePointer_ = stagePointer(event);
    stopHearingRelease();
    if (!dragging_) return;
    dragging_ = false;
    const double released = position();
    // With a sample of 200, a release at 240 and a factor of 1.5, the fling aims at 240 + 1.5 * 40
    // = 300. The limits are checked again when it ends.
    moveTo(released + settings_.flingFactor * (released - sample_), settings_.flingSeconds, true);
    if (sampleTimer_) sampleTimer_->stop();
    // Beyond a limit the spring replaces the fling at once.
    checkLimits();
}

// With max 0 and min -500, a target at 20 goes to 0 and one at -530 goes to -500; in between,
// nothing is started and a running fling carries on.
void FlickScroller::checkLimits() {
    if (!limits) return;
    const Limits l = limits();
    const double at = position();
    if (at > l.max) moveTo(l.max, settings_.returnSeconds, false);
    else if (at < l.min) moveTo(l.min, settings_.returnSeconds, false);
}

// A new tween replaces the scroller's running one from this very moment, not from its first step.
void FlickScroller::moveTo(double target, double seconds, bool thenCheck) {
    endOwnTween();
    TweenOptions options;
    options.set(property(), target);
    if (thenCheck) {
        // The callback holds a plain `this`, so it does nothing once the weak life token has
        // expired.
        std::weak_ptr<const void> life = lifeToken();
        options.onComplete([this, life] {
            if (life.lock()) checkLimits();
        });
    }
    tween_ = Tween::to(&target_, seconds, std::move(options));
}

void FlickScroller::endOwnTween() {
    if (auto t = tween_.lock()) t->kill();
    tween_.reset();
}

void FlickScroller::stopHearingRelease() {
    if (auto s = releaseStage_.lock()) s->removeEventListener(MouseEvent::MOUSE_UP, listener(this, &FlickScroller::onReleased));
    releaseStage_.reset();
}

void FlickScroller::stop() {
    listening_ = false;
    dragging_ = false;
    target_.removeEventListener(MouseEvent::MOUSE_DOWN, listener(this, &FlickScroller::onPressed));
    target_.removeEventListener(Event::ENTER_FRAME, listener(this, &FlickScroller::onFrame));
    stopHearingRelease();
    endOwnTween();
    // Dropping the timer makes the next press after a new start() build another one with its
    // listener.
    if (sampleTimer_) {
        sampleTimer_->stop();
        sampleTimer_->removeEventListener(TimerEvent::TIMER, listener(this, &FlickScroller::onSample));
        sampleTimer_.reset();
    }
}

}  // namespace platform

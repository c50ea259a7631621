#include "gift_system/ui/CustomSliderVertical.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"
#include "platform/tween/Tween.h"

namespace gift_system::ui {

using platform::Event;
using platform::MouseEvent;
using platform::Tween;
using platform::TweenOptions;

CustomSliderVertical::CustomSliderVertical() {
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderVertical::onAddedToStage));
}

CustomSliderVertical::~CustomSliderVertical() {
    if (sampleTimer_) sampleTimer_->stop();
}

bool CustomSliderVertical::sampling() const { return sampleTimer_ && sampleTimer_->running(); }

void CustomSliderVertical::initAssets(double areaHeight) {
    if (stopped_) return;
    if (height() <= areaHeight) {
        scrollable_ = false;
        setY(topLimit);
        return;
    }
    scrollable_ = true;
    setY(botLimit);
    Tween::to(this, ENTRY_SECONDS, TweenOptions().set("y", topLimit));
}

void CustomSliderVertical::onAddedToStage() {
    if (stopped_) return;
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &CustomSliderVertical::onPressed));
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
}

// The pointer in the space the list's y is given in (the panel's, which sits on the stage's).
double CustomSliderVertical::pointerY() const {
    if (const auto* p = parent()) return p->mouseY();
    const auto* s = stage();
    return s ? s->pointerY() : 0.0;
}

void CustomSliderVertical::onPressed() {
    auto* s = stage();
    if (!scrollable_ || dragging_ || !s) return;
    // The finger takes over from the entry or a fling still running.
    Tween::killTweensOf(this);
    if (!sampleTimer_) {
        sampleTimer_ = platform::make<platform::Timer>(SAMPLE_MS);
        sampleTimer_->addEventListener(platform::TimerEvent::TIMER, platform::listener(this, &CustomSliderVertical::onSample));
    }
    sampleTimer_->start();
    releaseStage_ = s->self();
    s->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderVertical::onReleased));
    dragOffset_ = y() - pointerY();
    lastSample_ = releasePosition_ = y();
    dragging_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderVertical::onFrame));
}

void CustomSliderVertical::onFrame() {
    if (dragging_) setY(pointerY() + dragOffset_);
}

void CustomSliderVertical::onSample() { lastSample_ = y(); }

void CustomSliderVertical::onReleased() {
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderVertical::onFrame));
    stopHearingRelease();
    if (!dragging_ || stopped_) return;
    dragging_ = false;
    releasePosition_ = y();
    const double travel = releasePosition_ - lastSample_;
    std::weak_ptr<platform::Object> self = weak_from_this();
    Tween::to(this, FLING_SECONDS, TweenOptions().set("y", releasePosition_ + FLING_FACTOR * travel).onComplete([self] {
        if (auto list = std::dynamic_pointer_cast<CustomSliderVertical>(self.lock())) list->checkLimits();
    }));
    if (sampleTimer_) sampleTimer_->stop();
    // Beyond a limit the spring replaces the fling at once.
    checkLimits();
}

void CustomSliderVertical::checkLimits() {
    if (stopped_ || (y() <= topLimit && y() >= botLimit)) return;
    // The return replaces the fling from this very moment, not from its first step.
    Tween::killTweensOf(this);
    Tween::to(this, RETURN_SECONDS, TweenOptions().set("y", y() > topLimit ? topLimit : botLimit));
}

void CustomSliderVertical::onRemovedFromStage() { stop(); }

// The stage of the press, kept since the list may have left it by the time it lets go.
void CustomSliderVertical::stopHearingRelease() {
    if (auto s = releaseStage_.lock()) s->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderVertical::onReleased));
    releaseStage_.reset();
}

void CustomSliderVertical::stop() {
    stopped_ = true;
    dragging_ = false;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderVertical::onAddedToStage));
    removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &CustomSliderVertical::onPressed));
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderVertical::onFrame));
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
    stopHearingRelease();
    if (sampleTimer_) {
        sampleTimer_->stop();
        sampleTimer_->removeEventListener(platform::TimerEvent::TIMER, platform::listener(this, &CustomSliderVertical::onSample));
        sampleTimer_.reset();
    }
}

}  // namespace gift_system::ui

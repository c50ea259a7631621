#include "com/utils/CustomSliderVertical.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"
#include "platform/tween/Tween.h"

namespace com::utils {

using platform::Event;
using platform::MouseEvent;
using platform::TimerEvent;
using platform::Tween;
using platform::TweenOptions;

double CustomSliderVertical::topLimit = CustomSliderVertical::TOP_LIMIT;
double CustomSliderVertical::botLimit = 0.0;

namespace {
// The pointer in the coordinates the strip's y is given in.
double pointerInParent(const platform::DisplayObject& strip) {
    if (const auto* p = strip.parent()) return p->mouseY();
    const auto* s = strip.stage();
    return s ? s->pointerY() : 0.0;
}
}  // namespace

CustomSliderVertical::CustomSliderVertical() {
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderVertical::onAddedToStage));
}

CustomSliderVertical::~CustomSliderVertical() {
    if (sampleTimer_) sampleTimer_->stop();
}

double CustomSliderVertical::farLimit() const { return platform::Stage::DESIGN_HEIGHT - height() - topLimit; }

bool CustomSliderVertical::isTap() const { return isTapDistance(releasePointer_ - pressPointer_); }

bool CustomSliderVertical::isTapDistance(double moved) { return std::abs(moved) <= TAP_DISTANCE; }

void CustomSliderVertical::registerSymbol(const std::string& symbolName) {
    platform::Library::registerClass<CustomSliderVertical>(symbolName);
}

void CustomSliderVertical::resetStatics() {
    topLimit = TOP_LIMIT;
    botLimit = 0.0;
}

// A strip too short to scroll would get its far limit below its resting place; it keeps the
// resting place as both limits instead, so a tap never sends it off.
void CustomSliderVertical::computeLimits() { botLimit = std::min(farLimit(), topLimit); }

void CustomSliderVertical::onAddedToStage(Event&) {
    computeLimits();
    if (sampleTimer_) sampleTimer_->stop();
    sampleTimer_ = platform::make<platform::Timer>(swipeDetectInterval);
    sampleTimer_->addEventListener(TimerEvent::TIMER, platform::listener(this, &CustomSliderVertical::onSample));
    // A short strip slides in from its far end all the same, below its resting place.
    setY(farLimit());
    Tween::to(this, ENTRANCE_SECONDS, TweenOptions().set("y", topLimit));
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &CustomSliderVertical::onPressed));
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
}

void CustomSliderVertical::onPressed(Event& event) {
    auto* s = stage();
    if (!s || dragging_) return;
    computeLimits();
    if (sampleTimer_) sampleTimer_->start();
    s->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderVertical::onReleased));
    const auto* mouse = dynamic_cast<const MouseEvent*>(&event);
    pressPointer_ = releasePointer_ = mouse ? mouse->stageY() : s->pointerY();
    offset_ = y() - pointerInParent(*this);
    sample_ = releasePosition_ = y();
    dragging_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderVertical::onFrame));
}

void CustomSliderVertical::onFrame(Event&) {
    if (dragging_) setY(pointerInParent(*this) + offset_);
}

void CustomSliderVertical::onSample(Event&) { sample_ = y(); }

void CustomSliderVertical::onReleased(Event& event) {
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderVertical::onFrame));
    if (auto* s = stage()) {
        s->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderVertical::onReleased));
        const auto* mouse = dynamic_cast<const MouseEvent*>(&event);
        releasePointer_ = mouse ? mouse->stageY() : s->pointerY();
    }
    dragging_ = false;
    releasePosition_ = y();

    const double target = sample_ > releasePosition_ ? y() - speedModifier * (sample_ - releasePosition_)
                                                     : y() + speedModifier * (releasePosition_ - sample_);
    std::weak_ptr<platform::Object> self = weak_from_this();
    fling_ = Tween::to(this, swipeSpeed, TweenOptions().set("y", target).onComplete([self] {
        if (auto strip = std::dynamic_pointer_cast<CustomSliderVertical>(self.lock())) strip->checkLimits();
    }));
    if (sampleTimer_) sampleTimer_->stop();
    checkLimits();
}

void CustomSliderVertical::checkLimits() {
    if (y() > topLimit) springTo(topLimit);
    else if (y() < botLimit) springTo(botLimit);
}

// The spring replaces the fling from this very moment, not from its first step.
void CustomSliderVertical::springTo(double limit) {
    if (auto fling = fling_.lock()) fling->kill();
    Tween::to(this, swipeReturnSpeed, TweenOptions().set("y", limit));
}

void CustomSliderVertical::stopListening() {
    removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &CustomSliderVertical::onPressed));
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderVertical::onFrame));
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
    if (auto* s = stage()) {
        s->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderVertical::onReleased));
    }
    dragging_ = false;
}

void CustomSliderVertical::onRemovedFromStage(Event&) {
    stopListening();
    if (sampleTimer_) {
        sampleTimer_->stop();
        sampleTimer_->removeEventListener(TimerEvent::TIMER, platform::listener(this, &CustomSliderVertical::onSample));
        sampleTimer_.reset();
    }
}

}  // namespace com::utils

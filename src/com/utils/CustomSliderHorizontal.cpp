#include "com/utils/CustomSliderHorizontal.h"

#include <algorithm>
#include <cmath>

#include "com/data/Repository.h"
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

namespace {
double pointerInParent(const platform::DisplayObject& strip) {
    if (const auto* p = strip.parent()) return p->mouseX();
    const auto* s = strip.stage();
    return s ? s->pointerX() : 0.0;
}
}  // namespace

CustomSliderHorizontal::CustomSliderHorizontal() {
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderHorizontal::onAddedToStage));
}

CustomSliderHorizontal::~CustomSliderHorizontal() {
    if (sampleTimer_) sampleTimer_->stop();
}

double CustomSliderHorizontal::farLimit() const { return platform::Stage::DESIGN_WIDTH - width() - leftLimit; }

bool CustomSliderHorizontal::isTap() const { return isTapDistance(releasePointer_ - pressPointer_); }

bool CustomSliderHorizontal::isTapDistance(double moved) { return std::abs(moved) <= TAP_DISTANCE; }

void CustomSliderHorizontal::registerSymbol(const std::string& symbolName) {
    platform::Library::registerClass<CustomSliderHorizontal>(symbolName);
}

// A strip too narrow to scroll keeps its resting place as both limits, so a tap never sends it off.
void CustomSliderHorizontal::computeLimits() { rightLimit = std::min(farLimit(), leftLimit); }

void CustomSliderHorizontal::onAddedToStage(Event&) {
    if (com::data::Repository::GAME_STATE == PHOTO_SCREEN) leftLimit = PHOTO_LEFT_LIMIT;
    computeLimits();
    if (sampleTimer_) sampleTimer_->stop();
    sampleTimer_ = platform::make<platform::Timer>(swipeDetectInterval);
    sampleTimer_->addEventListener(TimerEvent::TIMER, platform::listener(this, &CustomSliderHorizontal::onSample));
    // A narrow strip sweeps in from its far end all the same, right of its resting place.
    setX(farLimit());
    Tween::to(this, ENTRANCE_SECONDS, TweenOptions().set("x", leftLimit));
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &CustomSliderHorizontal::onPressed));
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderHorizontal::onRemovedFromStage));
}

void CustomSliderHorizontal::onPressed(Event& event) {
    auto* s = stage();
    if (!s || dragging_) return;
    computeLimits();
    if (sampleTimer_) sampleTimer_->start();
    s->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderHorizontal::onReleased));
    const auto* mouse = dynamic_cast<const MouseEvent*>(&event);
    pressPointer_ = releasePointer_ = mouse ? mouse->stageX() : s->pointerX();
    offset_ = x() - pointerInParent(*this);
    sample_ = releasePosition_ = x();
    dragging_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderHorizontal::onFrame));
}

void CustomSliderHorizontal::onFrame(Event&) {
    if (dragging_) setX(pointerInParent(*this) + offset_);
}

void CustomSliderHorizontal::onSample(Event&) { sample_ = x(); }

void CustomSliderHorizontal::onReleased(Event& event) {
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderHorizontal::onFrame));
    if (auto* s = stage()) {
        s->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderHorizontal::onReleased));
        const auto* mouse = dynamic_cast<const MouseEvent*>(&event);
        releasePointer_ = mouse ? mouse->stageX() : s->pointerX();
    }
    dragging_ = false;
    releasePosition_ = x();

    const double target = releasePosition_ > sample_ ? x() + speedModifier * (releasePosition_ - sample_)
                                                     : x() - speedModifier * (sample_ - releasePosition_);
    std::weak_ptr<platform::Object> self = weak_from_this();
    fling_ = Tween::to(this, swipeSpeed, TweenOptions().set("x", target).onComplete([self] {
        if (auto strip = std::dynamic_pointer_cast<CustomSliderHorizontal>(self.lock())) strip->checkLimits();
    }));
    if (sampleTimer_) sampleTimer_->stop();
    checkLimits();
}

void CustomSliderHorizontal::checkLimits() {
    if (x() > leftLimit) springTo(leftLimit);
    if (x() < rightLimit) springTo(rightLimit);
}

// The spring replaces the fling from this very moment, not from its first step.
void CustomSliderHorizontal::springTo(double limit) {
    if (auto fling = fling_.lock()) fling->kill();
    Tween::to(this, swipeReturnSpeed, TweenOptions().set("x", limit));
}

void CustomSliderHorizontal::stopListening() {
    removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &CustomSliderHorizontal::onPressed));
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &CustomSliderHorizontal::onFrame));
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderHorizontal::onRemovedFromStage));
    if (auto* s = stage()) {
        s->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &CustomSliderHorizontal::onReleased));
    }
    dragging_ = false;
}

void CustomSliderHorizontal::onRemovedFromStage(Event&) {
    stopListening();
    if (sampleTimer_) {
        sampleTimer_->stop();
        sampleTimer_->removeEventListener(TimerEvent::TIMER, platform::listener(this, &CustomSliderHorizontal::onSample));
        sampleTimer_.reset();
    }
}

}  // namespace com::utils

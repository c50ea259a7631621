/*
 * Turns a press, a drag and a release into a step change. Reaching the stage runs the set-up once
 * and arms the press; a press swaps that listener for a release listener on the stage and a
 * per-frame move of up to three groups. The release then steps or snaps back, and both arm the
 * press again, the step only when its slide is over. armed_, swiping_ and sliding_ keep these
 * phases apart, and tornDown_ ends them for good. Groups are looked up by name at each use, so a
 * missing neighbour counts as the end of the strip.
 */
#include "com/utils/specialSlider.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/tween/Tween.h"

namespace com::utils {

using platform::DisplayObjectContainer;
using platform::Event;
using platform::MouseEvent;
using platform::Tween;
using platform::TweenOptions;

specialSlider::specialSlider() {
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &specialSlider::onAddedToStage));
}

specialSlider::~specialSlider() = default;

void specialSlider::registerSymbol(const std::string& symbolName) {
    platform::Library::registerClass<specialSlider>(symbolName);
}

// Numbers below 1 give null, so asking for the group before step 1 is allowed and simply finds
// nothing.
std::shared_ptr<DisplayObjectContainer> specialSlider::grup(int n) const {
    if (n < 1) return nullptr;
    return std::dynamic_pointer_cast<DisplayObjectContainer>(getChildByName(std::string(GRUP) + std::to_string(n)));
}

double specialSlider::pointerX() const {
    const auto* s = stage();
    return s ? s->pointerX() : 0.0;
}

// ---- set-up ---------------------------------------------------------------------------------

void specialSlider::onAddedToStage(Event&) {
    // Being added to the stage again must not repeat init(), which shifts each group by a further
    // 800 px from wherever it stands.
    if (started_ || tornDown_) return;
    started_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &specialSlider::onAddedToStage));
    init();
    arm();
}

void specialSlider::init() {
    // 1.
    stepNumber = 1;
    // 2.
    if (maxSteps >= 3 && maxSteps <= 5) {
        pointPanel_ = platform::Library::current().createAs<platform::MovieClip>(std::string(POINT_PANEL) +
                                                                                 std::to_string(maxSteps));
        if (pointPanel_) {
            pointPanel_->moveTo(PANEL_X, PANEL_Y);
            addChild(pointPanel_);
        }
    }
    // 3.
    for (int i = 1; i <= maxSteps; ++i) {
        auto group = grup(i);
        if (!group) continue;
        for (const auto& part : group->childrenSnapshot()) {
            // With its children switched off, a nested container receives the pointer itself, as
            // one object.
            if (auto* box = dynamic_cast<DisplayObjectContainer*>(part.get())) box->setMouseChildren(false);
        }
        group->setX(group->x() + NEIGHBOUR_OFFSET);
        group->setAlpha(NEIGHBOUR_ALPHA);
        showPoint(i, OTHER_POINT_FRAME);
    }
    // The groups waiting 800 px to the sides stay out of view on screens wider than the canvas
    // too (there they would show through at alpha 0.1, on top of each other).
    setScrollRect(platform::Rectangle{0, 0, platform::Stage::DESIGN_WIDTH, platform::Stage::DESIGN_HEIGHT});
    // 4.
    if (auto first = grup(1)) {
        // The loop above has shifted group 1 as well, so it is brought back to the rest place and
        // made opaque here.
        first->setX(REST_X);
        first->setAlpha(1.0);
    }
    showPoint(stepNumber, CURRENT_POINT_FRAME);
}

void specialSlider::showPoint(int step, int frame) {
    if (!pointPanel_) return;
    auto point = std::dynamic_pointer_cast<platform::MovieClip>(pointPanel_->getChildByName(std::string(POINT) + std::to_string(step)));
    if (point) point->gotoAndStop(platform::Value(frame));
}

// ---- the press and the swipe ----------------------------------------------------------------

void specialSlider::arm() {
    if (tornDown_) return;
    armed_ = true;
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &specialSlider::onPressed));
}

void specialSlider::disarm() {
    armed_ = false;
    removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &specialSlider::onPressed));
}

void specialSlider::onPressed(MouseEvent&) {
    if (!armed_ || sliding_ || tornDown_) return;
    auto* s = stage();
    if (!s) return;
    // 1.
    releaseStage_ = s->self();
    releaseStage_->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &specialSlider::onReleased));
    disarm();
    // 2. A snap-back still running would fight the finger: the finger wins.
    const double pointer = pointerX();
    for (int k = 0; k < 3; ++k) {
        auto group = grup(stepNumber - 1 + k);
        if (!group) continue;
        Tween::killTweensOf(group.get());
        // The distance to the pointer is kept so the group doesn't jump to the finger. With the
        // carousel at x 0, a group at 396 and a press at 500 give -104; moving the pointer to 350
        // puts the group at 246.
        offsets_[k] = x() + group->x() - pointer;
    }
    // 3.
    swiping_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &specialSlider::onSwipeFrame));
}

void specialSlider::onSwipeFrame(Event&) {
    if (!swiping_) return;
    const double pointer = pointerX();
    for (int k = 0; k < 3; ++k) {
        if (auto group = grup(stepNumber - 1 + k)) group->setX(pointer + offsets_[k]);
    }
}

// May be called with no swipe running, as stopSlider() and deconstruct() do: the stage listener is
// removed only when a stage is held.
void specialSlider::endSwipe() {
    swiping_ = false;
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &specialSlider::onSwipeFrame));
    if (releaseStage_) releaseStage_->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &specialSlider::onReleased));
    releaseStage_.reset();
}

void specialSlider::onReleased(Event&) {
    // 1.
    endSwipe();
    if (tornDown_) return;
    auto current = grup(stepNumber);
    if (!current) {
        arm();
        return;
    }
    const double at = current->x();
    // Both comparisons are strict: a group released at 497 goes back a step and one at 295 goes
    // on, while exactly 496 or 296 snaps back.
    if (at > REST_X + SWIPE_THRESHOLD && grup(stepNumber - 1)) stepTo(stepNumber - 1);  // 2.
    else if (at < REST_X - SWIPE_THRESHOLD && grup(stepNumber + 1)) stepTo(stepNumber + 1);  // 3.
    else snapBack();  // 4., and the ends of the strip
}

// ---- slides ---------------------------------------------------------------------------------

void specialSlider::slide(const std::shared_ptr<DisplayObjectContainer>& group, double toX, double alpha,
                          std::function<void()> done) {
    // A missing group also means that done is never called, so a caller that depends on it must
    // pass a group that exists; onReleased() checks the current one before stepTo().
    if (!group) return;
    TweenOptions options = TweenOptions().set("x", toX).set("alpha", alpha);
    if (done) options.onComplete(std::move(done));
    Tween::to(group.get(), SLIDE_SECONDS, std::move(options));
}

void specialSlider::snapBack() {
    // Arming before the slides start lets a new press take hold of groups that are still on their
    // way back.
    arm();
    slide(grup(stepNumber), REST_X, 1.0);
    slide(grup(stepNumber + 1), REST_X + NEIGHBOUR_OFFSET, NEIGHBOUR_ALPHA);
    slide(grup(stepNumber - 1), REST_X - NEIGHBOUR_OFFSET, NEIGHBOUR_ALPHA);
}

// The group on the far side keeps the x the swipe gave it, out of view.
void specialSlider::stepTo(int step) {
    const bool back = step < stepNumber;
    sliding_ = true;
    std::weak_ptr<platform::DisplayObject> weak = self();
    slide(grup(step), REST_X, 1.0);
    // The end of the step hangs on the leaving group's slide. It holds only a weak pointer, so a
    // slide that outlasts the carousel does nothing.
    slide(grup(stepNumber), REST_X + (back ? NEIGHBOUR_OFFSET : -NEIGHBOUR_OFFSET), NEIGHBOUR_ALPHA, [weak, step] {
        auto me = std::static_pointer_cast<specialSlider>(weak.lock());
        if (!me || me->tornDown_) return;
        me->sliding_ = false;
        me->arm();
        me->stepNumber = step;
        me->showPoint(step, CURRENT_POINT_FRAME);
        me->dispatchEvent(Event(std::string(EVENT_NEW_STEP)));
    });
    // Listeners of this event still read the old stepNumber and find sliding() true; the number
    // changes in the completion callback above.
    dispatchEvent(Event(std::string(CHANGED_STEP)));
    showPoint(step, CURRENT_POINT_FRAME);
    showPoint(stepNumber, OTHER_POINT_FRAME);
}

void specialSlider::stopSlider() {
    endSwipe();
    // A step slide in progress is left to end (and report) by itself.
    if (sliding_ || tornDown_) return;
    snapBack();
}

// ---- teardown -------------------------------------------------------------------------------

void specialSlider::deconstruct() {
    if (tornDown_) return;
    endSwipe();
    disarm();
    // Set after the listeners are gone, this also stops a slide callback that still arrives from
    // arming the press or raising an event.
    tornDown_ = true;
    sliding_ = false;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &specialSlider::onAddedToStage));
    for (int i = 1; i <= maxSteps; ++i) {
        if (auto group = grup(i)) Tween::killTweensOf(group.get());
    }
}

}  // namespace com::utils

/*
 * Turns mouse events on the touch zone into a shared horizontal offset for a list of clips.
 * start() sets the range and listens for presses; a press adds the move and release listeners,
 * each move may shift the offset, and a release or roll-out removes them again. The offset lives
 * in current_x_, while start_x_ and each clip's startX stay fixed during a drag, so targets are
 * computed afresh and do not drift.
 */
#include "trelk/wit/SlideController.h"

#include <algorithm>
#include <cmath>

#include "platform/events/Listener.h"
#include "platform/tween/Tween.h"

namespace trelk::wit {

using platform::MouseEvent;

namespace {
constexpr double GAIN = 1.1;
constexpr double MIN_STEP = 2;
}  // namespace

SlideController::SlideController(std::shared_ptr<platform::DisplayObject> touchZone, const platform::List& items)
    : touchZone_(touchZone) {
    for (const auto& item : items) {
        auto clip = item.as<platform::DisplayObjectContainer>();
        if (!clip) continue;
        // The three lists grow together, so index i means the same clip in each. stepX() relies on
        // this.
        toSlideList_.push_back(clip);
        startX.push_back(clip->x());
        startY.push_back(clip->y());
    }
}

SlideController::~SlideController() { destroy(); }

std::vector<std::shared_ptr<platform::DisplayObjectContainer>> SlideController::toSlideList() const {
    std::vector<std::shared_ptr<platform::DisplayObjectContainer>> out;
    for (const auto& w : toSlideList_)
        if (auto c = w.lock()) out.push_back(std::move(c));
    return out;
}

void SlideController::start(double, double) {
    if (auto zone = touchZone())
        zone->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &SlideController::onPress));
    const double limit = SLIDE_LIMIT_X;
    // A negative limit pans left from the rest position. With -1000, start_x_ is -1000 and
    // current_x_ starts at 1000, so they cancel out and the clips can move between -1000 and 0. A
    // limit of 500 gives 0 to 500 instead.
    if (limit < 0) {
        start_x_ = limit;
        x_potential_ = current_x_ = -limit;
    } else {
        start_x_ = current_x_ = 0;
        x_potential_ = limit;
    }
}

void SlideController::destroy() {
    auto zone = touchZone();
    if (!zone) return;
    zone->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &SlideController::onPress));
    stopDragListening(*zone);
}

void SlideController::stopDragListening(platform::DisplayObject& zone) {
    zone.removeEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &SlideController::onMove));
    zone.removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &SlideController::onRelease));
    zone.removeEventListener(MouseEvent::ROLL_OUT, platform::listener(this, &SlideController::onRelease));
    dragging_ = false;
}

double SlideController::pointerX() const {
    auto zone = touchZone();
    return zone ? zone->mouseX() : 0.0;
}

double SlideController::pointerY() const {
    auto zone = touchZone();
    return zone ? zone->mouseY() : 0.0;
}

void SlideController::onPress(MouseEvent&) {
    if (!enabled) return;
    auto zone = touchZone();
    if (!zone) return;
    // The press point is the base for the first move; otherwise that move would be measured from
    // the previous drag.
    lastX = pointerX();
    lastY = pointerY();
    flag_dispatchClick = true;
    zone->addEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &SlideController::onMove));
    zone->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &SlideController::onRelease));
    zone->addEventListener(MouseEvent::ROLL_OUT, platform::listener(this, &SlideController::onRelease));
    dragging_ = true;
    if (onStartSlide) onStartSlide();
}

void SlideController::onMove(MouseEvent&) {
    if (onSlide) onSlide();
    const double x = pointerX();
    const double y = pointerY();
    const bool panned = stepX(x) || stepY();
    // Cleared by the first pan and not set again until the next press, so dragging back to the
    // start does not make a tap.
    if (panned) flag_dispatchClick = false;
    lastX = x;
    lastY = y;
}

bool SlideController::stepX(double x) {
    if (lock_x) return false;
    const double dx = (x - lastX) * GAIN;
    // One pixel gives 1.1 and is dropped, two give 2.2 and pan. onMove() updates lastX either way,
    // so a slow drag of single pixels stays a tap.
    if (std::abs(dx) < MIN_STEP) return false;  // dropped, not carried over
    current_x_ = std::clamp(current_x_ + dx, 0.0, std::max(0.0, x_potential_));
    const auto clips = toSlideList_;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        auto clip = clips[i].lock();
        if (!clip) continue;
        // The target is absolute: a clip from x 40 with start_x_ -1000 and current_x_ 890 goes to
        // -70. Tween time is in seconds, hence the division.
        platform::Tween::to(clip.get(), SLIDE_SPEED / 1000.0,
                            platform::TweenOptions().set("x", startX[i] + start_x_ + current_x_));
    }
    return true;
}

void SlideController::onRelease(MouseEvent&) {
    auto zone = touchZone();
    if (zone) stopDragListening(*zone);
    if (flag_dispatchClick && !lockButtons) {
        // toSlideList() returns owning pointers, so a clip stays alive through the loop even if a
        // handler drops it.
        for (const auto& clip : toSlideList()) {
            if (clip->hasMethod(ON_SLIDER_CLICK)) clip->callMethod(ON_SLIDER_CLICK);
        }
    }
    if (onStopSlide) onStopSlide();
}

}  // namespace trelk::wit

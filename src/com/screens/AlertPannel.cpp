/*
 * Shows a countdown on a panel and calls the owner back once, when the time runs out or the panel
 * is clicked. Reaching the stage starts a timer whose ticks lower the three counters and redraw
 * the text. Both endings go through finish(), which marks the panel done for good. Leaving the
 * stage earlier only halts the clock: the callback is kept, and a return resumes from the time
 * left.
 */
#include "com/screens/AlertPannel.h"

#include <algorithm>

#include "com/utils/BasicButon.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"

namespace com::screens {

using platform::Event;
using platform::MouseEvent;
using platform::TimerEvent;

// Negative parts become 0, because the end test in onTick needs all three to reach exactly zero.
// Large parts are not carried over: 90 minutes stays 90 and counts down from there.
AlertPannel::AlertPannel(int hours, int minutes, int seconds, std::function<void()> deconstructScreen)
    : _hours(std::max(0, hours)),
      _minutes(std::max(0, minutes)),
      _seconds(std::max(0, seconds)),
      _deconstructScreen(std::move(deconstructScreen)) {
    platform::Library::current().buildInto(*this, SYMBOL);
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &AlertPannel::onAddedToStage));
}

AlertPannel::~AlertPannel() {
    if (timer) timer->stop();
}

std::string AlertPannel::formatTime(int hours, int minutes, int seconds) {
    // Pads values below ten only; 100 hours keeps its three digits.
    auto two = [](int v) { return (v < 10 ? std::string(LEADING_ZERO) : std::string()) + std::to_string(v); };
    return two(hours) + std::string(SEPARATOR) + two(minutes) + std::string(SEPARATOR) + two(seconds);
}

std::string AlertPannel::timeText() const {
    auto box = platform::child<platform::DisplayObjectContainer>(*this, PANNEL);
    auto field = box ? platform::child<platform::TextField>(*box, TIME_TXT) : nullptr;
    return field ? field->text() : std::string();
}

void AlertPannel::onAddedToStage(Event&) {
    // A finished panel put back on the stage stays inert, with no click listener or timer.
    if (done_) return;
    // Once only: a panel put back on the stage, or a close button that is a button clip and so
    // moves outward by itself, must not drift further right.
    auto close = getChildByName(CLOSE_BTN);
    if (!edgeShifted_ && close) {
        if (!std::dynamic_pointer_cast<com::utils::BasicButon>(close)) {
            close->setX(close->x() + com::utils::BasicButon::edgeShift());
        }
        edgeShifted_ = true;
    }
    addEventListener(MouseEvent::CLICK, platform::listener(this, &AlertPannel::onTap));
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &AlertPannel::onRemovedFromStage));
    // Drops any timer left from before, so that two cannot count the same time down.
    stopTimer();
    timer = platform::make<platform::Timer>(TICK_MS);
    timer->addEventListener(TimerEvent::TIMER, platform::listener(this, &AlertPannel::onTick));
    timer->start();
    showTime();
}

void AlertPannel::showTime() {
    auto box = platform::child<platform::DisplayObjectContainer>(*this, PANNEL);
    auto field = box ? platform::child<platform::TextField>(*box, TIME_TXT) : nullptr;
    if (field) field->setText(formatTime(_hours, _minutes, _seconds));
}

void AlertPannel::onTick(Event&) {
    if (done_) return;
    // Zero is tested before counting, so the zero time stays up for one full tick: from 0, 0, 1
    // the first tick shows zero and the second finishes.
    if (_hours == 0 && _minutes == 0 && _seconds == 0) {
        finish();
        return;
    }
    if (_seconds > 0) {
        --_seconds;
    } else {
        // Borrows from the next larger part: 1, 0, 0 becomes 0, 59, 59. Hours cannot go below zero
        // here, since the all-zero case has already returned.
        _seconds = 59;
        if (_minutes > 0) {
            --_minutes;
        } else {
            _minutes = 59;
            --_hours;
        }
    }
    showTime();
}

void AlertPannel::onTap(Event&) {
    if (!done_) finish();
}

void AlertPannel::stopTimer() {
    if (!timer) return;
    timer->stop();
    timer->removeEventListener(TimerEvent::TIMER, platform::listener(this, &AlertPannel::onTick));
    timer.reset();
}

void AlertPannel::finish() {
    // Set before the callback runs, so a click or tick arriving during it cannot finish the panel
    // twice.
    done_ = true;
    stopTimer();
    removeEventListener(MouseEvent::CLICK, platform::listener(this, &AlertPannel::onTap));
    // The owner usually removes the panel here; keep it alive through the call.
    auto keep = shared_from_this();
    // Moved out of the member first, so the callback and what it captured are released when this
    // call ends, even if the panel lives on.
    auto callback = std::move(_deconstructScreen);
    _deconstructScreen = nullptr;
    if (callback) callback();
}

void AlertPannel::onRemovedFromStage(Event&) {
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &AlertPannel::onRemovedFromStage));
    removeEventListener(MouseEvent::CLICK, platform::listener(this, &AlertPannel::onTap));
    // After finish() the timer is already gone and this does nothing.
    stopTimer();
}

}  // namespace com::screens

/*
 * Counts a time down on screen, one step per timer tick, and reports when it runs out or is tapped
 * away. The constructor only stores the time and waits for the stage; being added lays out the
 * screen and starts the timer. Running out calls reset and then close, a tap calls close alone,
 * and removal from the stage calls neither. All three go through destroy, which sets done_ so that
 * later events do nothing.
 */
#include "gift_system/ui/TimeScreen.h"

#include <algorithm>

#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Object.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"

namespace gift_system::ui {

using utils::PublicMethods;

// Times out of range are pulled in, not carried over: -1, 75, 30 becomes 0 hours, 59 minutes, 30
// seconds.
TimeScreen::TimeScreen(int hours, int minutes, int seconds, platform::Stage* stageRef, Callback resetCallback,
                       Callback closeCallback)
    : CoverScreen(SYMBOL, stageRef),
      hours_(std::max(0, hours)),
      minutes_(std::clamp(minutes, 0, 59)),
      seconds_(std::clamp(seconds, 0, 59)),
      resetCallback_(std::move(resetCallback)),
      closeCallback_(std::move(closeCallback)) {
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &TimeScreen::onAddedToStage));
}

// Covers a screen dropped without destroy, so its timer does not run on.
TimeScreen::~TimeScreen() {
    if (timer_) timer_->stop();
}

std::string TimeScreen::format(int hours, int minutes, int seconds) {
    // Pads numbers below ten only, so hours of 100 or more are written in full.
    auto two = [](int n) { return (n < 10 ? std::string(PAD) : std::string()) + std::to_string(n); };
    return two(hours) + std::string(SEPARATOR) + two(minutes) + std::string(SEPARATOR) + two(seconds);
}

std::string TimeScreen::text() const { return format(hours_, minutes_, seconds_); }

void TimeScreen::onAddedToStage() {
    // Being added a second time must not start a second timer, nor revive a destroyed screen.
    if (started_ || done_) return;
    started_ = true;
    layOut({PANNEL, CLOSE_BTN});
    if (auto close = getChildByName(CLOSE_BTN)) {
        close->setX(PublicMethods::wr - CLOSE_MARGIN - close->width() / 2.0);
        close->setY(CLOSE_MARGIN + close->height() / 2.0);
        PublicMethods::arrangeByWith(*close, showAll());
    }
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &TimeScreen::onTap));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &TimeScreen::onRemovedFromStage));
    timer_ = platform::make<platform::Timer>(TICK_MS, 0);
    tickListener_ = platform::listener(this, &TimeScreen::onTick);
    timer_->addEventListener(platform::TimerEvent::TIMER, tickListener_);
    timer_->start();
    // Shows the starting time at once, as the first tick comes only after TICK_MS.
    showText();
}

void TimeScreen::showText() {
    auto pannel = getChildByName(PANNEL);
    if (auto field = pannel ? platform::child<platform::TextField>(*pannel, TIME_TXT) : nullptr) field->setText(text());
}

void TimeScreen::onTick() {
    if (done_) return;
    // Tested before counting, so zero stays visible for one tick: from 0:0:2 the ticks show 1,
    // then 0, and the third ends the countdown.
    if (hours_ == 0 && minutes_ == 0 && seconds_ == 0) {
        // Copied first because either callback may drop the screen; after destroy only these
        // locals are used.
        auto reset = resetCallback_;
        auto close = closeCallback_;
        destroy();
        if (reset) reset();
        if (close) close();
        return;
    }
    if (seconds_ > 0) {
        --seconds_;
    } else {
        // Borrows from the minutes, then the hours: 1:00:00 becomes 0:59:59.
        seconds_ = 59;
        if (minutes_ > 0) {
            --minutes_;
        } else {
            minutes_ = 59;
            hours_ = std::max(0, hours_ - 1);
        }
    }
    showText();
}

void TimeScreen::onTap() {
    if (done_) return;
    auto close = closeCallback_;
    destroy();
    if (close) close();
}

void TimeScreen::onRemovedFromStage() { destroy(); }

// May run again: done_ stays true and the timer is already null.
void TimeScreen::destroy() {
    done_ = true;
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &TimeScreen::onTap));
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &TimeScreen::onRemovedFromStage));
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &TimeScreen::onAddedToStage));
    if (timer_) {
        timer_->stop();
        timer_->removeEventListener(platform::TimerEvent::TIMER, tickListener_);
        timer_.reset();
    }
}

}  // namespace gift_system::ui

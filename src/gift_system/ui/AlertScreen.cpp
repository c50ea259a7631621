/*
 * Shows a message and ends once, by tap or by timer, reporting through the callback. Entering the
 * stage lays out the artwork and arms both routes, which meet in close(). Leaving the stage goes
 * straight to destroy() and ends the alert without a callback. done_ is set on whichever route
 * comes first and keeps close() from reporting twice.
 */
#include "gift_system/ui/AlertScreen.h"

#include <memory>

#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/Timer.h"

namespace gift_system::ui {

AlertScreen::AlertScreen(platform::Stage* stageRef, Callback closeCallback)
    : CoverScreen(SYMBOL, stageRef), closeCallback_(std::move(closeCallback)) {
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &AlertScreen::onAddedToStage));
}

AlertScreen::~AlertScreen() {
    if (timerId_ != 0) platform::DelayedCall::cancel(timerId_);
}

void AlertScreen::onAddedToStage() {
    if (started_ || done_) return;
    started_ = true;
    layOut({TEXT_CLIP});
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AlertScreen::onTap));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &AlertScreen::onRemovedFromStage));
    // The delayed call holds the alert weakly: one that is gone is never called back.
    std::weak_ptr<platform::Object> self = weak_from_this();
    timerId_ = platform::DelayedCall::schedule(CLOSE_AFTER_MS, [this, self] {
        if (self.expired()) return;
        // Cleared first because this call has already fired, so destroy() finds nothing to cancel.
        timerId_ = 0;
        close();
    });
}

void AlertScreen::onTap() { close(); }

void AlertScreen::close() {
    if (done_) return;
    // The local copy keeps the function alive if the call drops the alert, and no member is
    // touched after it.
    auto callback = closeCallback_;
    destroy();
    if (callback) callback();
}

void AlertScreen::onRemovedFromStage() { destroy(); }

void AlertScreen::destroy() {
    done_ = true;
    if (timerId_ != 0) {
        platform::DelayedCall::cancel(timerId_);
        timerId_ = 0;
    }
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AlertScreen::onTap));
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &AlertScreen::onRemovedFromStage));
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &AlertScreen::onAddedToStage));
}

}  // namespace gift_system::ui

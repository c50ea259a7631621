/*
 * Shrinks a clip from twice the visible size to nothing and then reports once. The tween starts
 * when the clip first enters the stage, and its end empties the clip before calling back.
 * destroy() ends it early and silently, and done_ then keeps a later stage entry from starting it
 * again.
 */
#include "gift_system/ui/AnimationScreen.h"

#include <memory>

#include "gift_system/utils/PublicMethods.h"
#include "platform/events/Event.h"
#include "platform/library/Library.h"
#include "platform/tween/Tween.h"

namespace gift_system::ui {

using utils::PublicMethods;

AnimationScreen::AnimationScreen(Callback onComplete) : onComplete_(std::move(onComplete)) {
    platform::Library::current().buildInto(*this, SYMBOL);
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &AnimationScreen::onAddedToStage));
}

AnimationScreen::~AnimationScreen() { platform::Tween::killTweensOf(this); }

void AnimationScreen::onAddedToStage() {
    if (started_ || done_) return;
    started_ = true;
    setHeight(COVER_FACTOR * PublicMethods::hr);
    setWidth(COVER_FACTOR * PublicMethods::wr);
    // Scaling works about the clip's origin, so the cover shrinks towards the middle of the area.
    // With wr at 800 the clip starts 1600 wide with its origin at x 400.
    setX(PublicMethods::wr / 2.0);
    setY(PublicMethods::hr / 2.0);
    std::weak_ptr<platform::Object> self = weak_from_this();
    platform::Tween::to(this, SECONDS,
                        platform::TweenOptions()
                            .set("scaleX", 0)
                            .set("scaleY", 0)
                            .ease(std::string(EASE))
                            .onComplete([this, self] {
                                if (!self.expired()) onTweenComplete();
                            }));
}

void AnimationScreen::onTweenComplete() {
    if (done_) return;
    auto callback = onComplete_;
    destroy();
    removeChildren();
    if (callback) callback();
}

void AnimationScreen::destroy() {
    done_ = true;
    platform::Tween::killTweensOf(this);
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &AnimationScreen::onAddedToStage));
}

}  // namespace gift_system::ui

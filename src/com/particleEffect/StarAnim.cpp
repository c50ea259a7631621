/*
 * Drives a bubble simulation from two frame listeners, one stepping it and one counting down to
 * the end. They share the emission point: the first puts it back on the burst point after its
 * step, and the second may then move it away for the next step. StartEmit may come before the
 * stage is reached, because the point is kept and handed over once the simulation exists.
 */
#include "com/particleEffect/StarAnim.h"

#include <cmath>

#include "com/particleEffect/StarEmitterAnim.h"
#include "platform/core/Log.h"

namespace com::particleEffect {

using platform::Event;

namespace {
// Drops the fraction toward zero, so 12.9 gives 12 and -3.7 gives -3. NaN and infinities give 0,
// since converting them to an integer is undefined.
std::int64_t whole(double v) { return static_cast<std::int64_t>(std::isfinite(v) ? std::trunc(v) : 0.0); }
}  // namespace

StarAnim::StarAnim() { addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &StarAnim::onAddedToStage)); }

StarAnim::~StarAnim() = default;

void StarAnim::onAddedToStage(Event&) {
    if (!emitter_) {
        // shared_from_this() cannot be used in the constructor, so the simulation is made on first
        // arrival; later arrivals reuse it.
        auto canvas = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(shared_from_this());
        emitter_ = std::make_unique<StarEmitterAnim>(canvas);
        emitter_->setPosition({static_cast<double>(x_), static_cast<double>(y_)});
    }
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &StarAnim::onRemovedFromStage));
}

void StarAnim::StartEmit(double x, double y) {
    x_ = whole(x);
    y_ = whole(y);
    if (emitter_) emitter_->setPosition({static_cast<double>(x_), static_cast<double>(y_)});
    emitting_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &StarAnim::onEmitFrame));
    // A stop already under way is not cancelled; its 30 frames start over.
    stopCount_ = 0;
}

void StarAnim::StopEmit() {
    stopping_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &StarAnim::onStopFrame));
}

void StarAnim::megaStopEmit() {
    emitting_ = false;
    stopping_ = false;
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &StarAnim::onEmitFrame));
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &StarAnim::onStopFrame));
}

// Runs before the stop loop in a frame: both listen to the frame, the emit loop since earlier.
void StarAnim::onEmitFrame(Event&) {
    if (!emitting_) return;
    if (!emitter_ || !stage()) {
        platform::Log::write(EMITTER_ERROR);
        return;
    }
    emitter_->step(STEP_UNITS);
    emitter_->setPosition({static_cast<double>(x_), static_cast<double>(y_)});
}

void StarAnim::onStopFrame(Event&) {
    if (!stopping_) return;
    ++stopCount_;
    if (stopCount_ >= STOP_FRAMES) {
        megaStopEmit();
        return;
    }
    // This follows the frame's step, so after StopEmit on a fresh burst steps 1 to 10 use the
    // burst point and steps 11 to 30 the far one.
    if (stopCount_ >= FAR_FROM_FRAME && emitter_) emitter_->setPosition({FAR_X, FAR_Y});
}

void StarAnim::onRemovedFromStage(Event&) {
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &StarAnim::onRemovedFromStage));
    megaStopEmit();
}

}  // namespace com::particleEffect

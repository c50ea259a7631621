/*
 * Runs a sparkle burst from a single frame listener that steps the simulation, restores the
 * emission point and, once a stop is asked for, counts down to the end. The simulation is made on
 * the first arrival on the stage and kept across later ones. StartEmit therefore has to follow
 * that arrival, while leaving the stage ends the loop.
 */
#include "com/particleEffect/StarOn.h"

#include <cmath>

#include "com/particleEffect/StarEmitterOn.h"
#include "platform/core/Log.h"

namespace com::particleEffect {

using platform::Event;

namespace {
constexpr const char* OFF_STAGE = "StarOn: StartEmit before the burst is on the stage, nothing emitted";
}

StarOn::StarOn() { addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &StarOn::onAddedToStage)); }

StarOn::~StarOn() = default;

void StarOn::onAddedToStage(Event&) {
    if (!emitter_) {
        auto self = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(shared_from_this());
        emitter_ = std::make_unique<StarEmitterOn>(self);
    }
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &StarOn::onRemovedFromStage));
}

void StarOn::StartEmit(double x, double y) {
    if (!emitter_ || !stage()) {
        platform::Log::write(OFF_STAGE);
        return;
    }
    emitX_ = static_cast<std::int64_t>(std::isfinite(x) ? std::trunc(x) : 0.0);
    emitY_ = static_cast<std::int64_t>(std::isfinite(y) ? std::trunc(y) : 0.0);
    emitter_->setPosition({static_cast<double>(emitX_), static_cast<double>(emitY_)});
    frameCounter_ = 0;
    // A burst restarted while running just moves its point and keeps its listener, so the
    // simulation is still stepped once a frame.
    if (!running_) {
        running_ = true;
        addEventListener(Event::ENTER_FRAME, platform::listener(this, &StarOn::onFrame));
    }
}

void StarOn::StopEmit() {
    stopping_ = true;
    // Calling this again during the stop phase starts the 30 frames over.
    frameCounter_ = 0;
}

void StarOn::megaStopEmit() { endLoop(); }

void StarOn::onFrame(Event&) {
    if (!running_ || !emitter_) return;
    emitter_->step(STEP_UNITS);
    // The point is restored after each step, then overridden below from the 10th counted frame.
    // Steps 11 to 30 thus run with the far point, and the 30th ends the loop with the burst point
    // back in place.
    emitter_->setPosition({static_cast<double>(emitX_), static_cast<double>(emitY_)});
    if (!stopping_) return;
    ++frameCounter_;
    if (frameCounter_ >= STOP_FRAMES) {
        endLoop();
    } else if (frameCounter_ >= FAR_FROM_FRAME) {
        emitter_->setPosition({FAR_X, FAR_Y});
    }
}

void StarOn::endLoop() {
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &StarOn::onFrame));
    running_ = false;
    stopping_ = false;
}

// Off the stage nothing of the burst runs; its sparkles stay as they are.
void StarOn::onRemovedFromStage(Event&) {
    // Paired with the registration made on each arrival, so the clip can leave and return.
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &StarOn::onRemovedFromStage));
    endLoop();
}

}  // namespace com::particleEffect

/*
 * Turns the header's constants into the settings the particle engine runs on, which
 * StarEmitterAnim also starts from.
 */
#include "com/particleEffect/StarEmitterOn.h"

#include <string>

#include "platform/library/Library.h"

namespace com::particleEffect {

StarEmitterOn::StarEmitterOn(const std::shared_ptr<platform::DisplayObjectContainer>& canvas)
    : platform::Emitter(canvas, settings()) {}

platform::ParticleSettings StarEmitterOn::settings() {
    platform::ParticleSettings s;
    s.birthRate = BIRTH_RATE;
    for (auto name : LOOKS) {
        // The name is copied into the factory, and the current library is looked up at each
        // creation, not here.
        s.looks.push_back({[symbol = std::string(name)] { return platform::Library::current().create(symbol); }, 1.0});
    }
    s.randomDepth = true;
    s.innerSpeed = MIN_SPEED;
    s.outerSpeed = MAX_SPEED;
    // At StarOn's 2 units a frame, 15 to 35 units last about 8 to 18 frames.
    s.minLife = MIN_LIFE;
    s.maxLife = MAX_LIFE;
    s.gravityX = 0.0;
    s.gravityY = GRAVITY;
    s.orientOffsetDeg = ORIENT_OFFSET;
    s.scaleCurve = platform::LinearCurve{SCALE_RISE, SCALE_FALL};
    s.alphaCurve = platform::LinearCurve{ALPHA_RISE, ALPHA_FALL};
    return s;
}

}  // namespace com::particleEffect

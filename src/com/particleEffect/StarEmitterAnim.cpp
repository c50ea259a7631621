/*
 * Sets up the bubble simulation by borrowing StarEmitterOn's settings and swapping the looks.
 */
#include "com/particleEffect/StarEmitterAnim.h"

#include <string>

#include "com/particleEffect/StarEmitterOn.h"
#include "platform/library/Library.h"

namespace com::particleEffect {

StarEmitterAnim::StarEmitterAnim(const std::shared_ptr<platform::DisplayObjectContainer>& canvas)
    : platform::Emitter(canvas, settings()) {}

platform::ParticleSettings StarEmitterAnim::settings() {
    platform::ParticleSettings s = StarEmitterOn::settings();
    // Without this the bat clips would stay in the mix; speed, life, gravity and curves carry
    // over, so tuning them there changes both effects.
    s.looks.clear();
    for (auto name : LOOKS) {
        s.looks.push_back({[symbol = std::string(name)] { return platform::Library::current().create(symbol); }, 1.0});
    }
    return s;
}

}  // namespace com::particleEffect

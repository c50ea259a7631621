#pragma once
// The activity sparkle's simulation: the sparkle burst's settings with bubbles for stars. One
// bubble per time unit at the emission point, a bubbleParticle1, 2 or 3 clip (equal odds) at a
// random depth, flying out at 5 to 15 units a time unit over the full circle, living 15 to 35
// time units, falling under a light gravity, turned to its motion, growing in and shrinking
// out, fading in and out.

#include <array>
#include <memory>
#include <string_view>

#include "platform/particles/Emitter.h"

namespace com::particleEffect {

class StarEmitterAnim : public platform::Emitter {
public:
    static constexpr std::array<std::string_view, 3> LOOKS{"bubbleParticle1", "bubbleParticle2", "bubbleParticle3"};

    // The bubbles become children of canvas.
    explicit StarEmitterAnim(const std::shared_ptr<platform::DisplayObjectContainer>& canvas);

    [[nodiscard]] static platform::ParticleSettings settings();
};

}  // namespace com::particleEffect

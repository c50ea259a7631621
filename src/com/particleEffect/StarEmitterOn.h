#pragma once
// The sparkle burst's simulation: one sparkle per time unit at the emission point, a bat1 or
// bat2 clip at a random depth, flying out at 5 to 15 units a time unit over the full circle,
// living 15 to 35 time units, falling under a light gravity, turned to its motion, growing in
// and shrinking out, fading in and out.

#include <array>
#include <memory>
#include <string_view>

#include "platform/particles/Emitter.h"

namespace com::particleEffect {

class StarEmitterOn : public platform::Emitter {
public:
    static constexpr std::array<std::string_view, 2> LOOKS{"bat1", "bat2"};
    static constexpr double BIRTH_RATE = 1.0;
    static constexpr double MIN_SPEED = 5.0;
    static constexpr double MAX_SPEED = 15.0;
    static constexpr double MIN_LIFE = 15.0;
    static constexpr double MAX_LIFE = 35.0;
    static constexpr double GRAVITY = 0.1;
    static constexpr double ORIENT_OFFSET = 90.0;
    static constexpr double SCALE_RISE = 15.0;
    static constexpr double SCALE_FALL = 30.0;
    static constexpr double ALPHA_RISE = 10.0;
    static constexpr double ALPHA_FALL = 10.0;

    // The sparkles become children of canvas.
    explicit StarEmitterOn(const std::shared_ptr<platform::DisplayObjectContainer>& canvas);

    [[nodiscard]] static platform::ParticleSettings settings();
};

}  // namespace com::particleEffect

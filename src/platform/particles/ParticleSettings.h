#pragma once
// How an emitter makes and moves its particles, in the simulation's own time units.

#include <functional>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

struct ParticleLook {
    std::function<DisplayObjectPtr()> make;  // a new display object per particle
    double weight = 1.0;
};

// value = age / rise while age < rise; else lifeLeft / fall while lifeLeft < fall; else 1.
struct LinearCurve {
    double rise = 0.0;
    double fall = 0.0;
    [[nodiscard]] double at(double age, double lifeLeft) const {
        if (rise > 0 && age < rise) return age / rise;
        if (fall > 0 && lifeLeft < fall) return lifeLeft / fall;
        return 1.0;
    }
};

struct ParticleSettings {
    double birthRate = 1.0;                 // particles per time unit, steady
    std::vector<ParticleLook> looks;        // chosen by weight
    bool randomDepth = true;                // else on top (or at `depth`)
    std::optional<int> depth;               // a given child index when not random
    double innerSpeed = 0.0, outerSpeed = 0.0;            // ring sector of the initial velocity
    double minAngle = 0.0, maxAngle = 6.283185307179586;  // radians
    double minLife = 1.0, maxLife = 1.0;    // uniform
    double gravityX = 0.0, gravityY = 0.0;  // velocity gained per time unit
    std::optional<double> orientOffsetDeg;  // rotation = direction of motion + offset
    std::optional<LinearCurve> scaleCurve;
    std::optional<LinearCurve> alphaCurve;
};

}  // namespace platform

#pragma once
// A 2D particle emitter drawing into a container: steady birth at a point, initial velocity
// from a ring sector, uniform life, uniform gravity, ageing and death, movement, orientation
// to the motion, and linear scale and alpha curves. It has no clock of its own: its owner
// steps it, so particles freeze when the owner stops stepping. Randomness comes from the
// runtime's random source.

#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/core/Geometry.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleSettings.h"

namespace platform {

class Emitter {
public:
    // Particles' looks become children of canvas (held weakly: the emitter never keeps it alive).
    Emitter(const std::shared_ptr<DisplayObjectContainer>& canvas, ParticleSettings settings);
    ~Emitter();

    void setPosition(Point p) { position_ = p; }
    [[nodiscard]] Point position() const { return position_; }
    void setBirthRate(double perUnit) { settings_.birthRate = perUnit; }

    // One step of the given number of time units: births, then every particle ages, falls,
    // moves and dies; then every look takes its particle's state.
    void step(double timeUnits);

    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Removes every particle and its look.
    void clear();

private:
    void birth();
    DisplayObjectPtr makeLook();
    std::weak_ptr<DisplayObjectContainer> canvas_;
    ParticleSettings settings_;
    Point position_;
    double pendingBirths_ = 0.0;
    std::vector<Particle> particles_;
};

}  // namespace platform

#pragma once
// One live particle of an emitter.

#include "platform/display/DisplayObject.h"

namespace platform {

struct Particle {
    double x = 0.0, y = 0.0;
    double vx = 0.0, vy = 0.0;
    double lifetime = 0.0;  // initial life
    double life = 0.0;      // life left
    double rotation = 0.0;  // degrees
    double scale = 1.0;
    double alpha = 1.0;
    DisplayObjectPtr look;
    [[nodiscard]] double age() const { return lifetime - life; }
};

}  // namespace platform

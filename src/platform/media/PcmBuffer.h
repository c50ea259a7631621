#pragma once
// A sound's samples: mono floats in -1..1 at a fixed rate.

#include <vector>

namespace platform {

struct PcmBuffer {
    static constexpr int RATE = 22050;
    std::vector<float> samples;
    [[nodiscard]] double lengthMs() const { return samples.size() * 1000.0 / RATE; }
};

}  // namespace platform

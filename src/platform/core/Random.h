#pragma once
// The runtime's one random source. Seedable, so scripted runs and tests repeat exactly.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    static void seed(std::uint64_t seed);
    // A number in [0, 1), like the game's Math.random().
    static double next();
    // A whole number in [lo, hi].
    static int between(int lo, int hi);
    static std::mt19937_64& engine();
};

}  // namespace platform

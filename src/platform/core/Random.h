#pragma once
// The runtime's one random source. Seedable, so scripted runs and tests repeat exactly.
// Modules that sit beside the game (the ad services and their mediation) draw from named
// streams of their own, seeded from the same seed, so adding one never changes what the
// game itself draws.

#include <cstdint>
#include <random>
#include <string_view>

namespace platform {

class Random {
public:
    // Seeds the game's source and every named stream (each from the seed and its name).
    static void seed(std::uint64_t seed);
    // A number in [0, 1), like the game's Math.random().
    static double next();
    // A whole number in [lo, hi].
    static int between(int lo, int hi);
    static std::mt19937_64& engine();

    // A named stream: the same calls on a source of its own.
    static double next(std::string_view stream);
    static int between(std::string_view stream, int lo, int hi);
    static std::mt19937_64& engine(std::string_view stream);
};

}  // namespace platform

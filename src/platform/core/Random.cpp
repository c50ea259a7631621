#include "platform/core/Random.h"

namespace platform {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(20261227);
    return e;
}

void Random::seed(std::uint64_t s) { engine().seed(s); }

double Random::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

int Random::between(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine());
}

}  // namespace platform

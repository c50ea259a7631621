/*
 * Draws from one unnamed engine and from a map of named ones, all governed by a single seed. A
 * named engine is built at its first use from the seed mixed with its name, so its sequence does
 * not depend on when other streams are used.
 */
#include "platform/core/Random.h"

#include <map>
#include <string>

namespace platform {

namespace {
constexpr std::uint64_t DEFAULT_SEED = 20261227;

struct Streams {
    std::uint64_t seed = DEFAULT_SEED;
    std::map<std::string, std::mt19937_64, std::less<>> engines;
};
Streams& streams() {
    static Streams s;
    return s;
}
// FNV-1a: a stable mix of the name into the seed.
std::uint64_t mix(std::uint64_t seed, std::string_view name) {
    std::uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(DEFAULT_SEED);
    return e;
}

void Random::seed(std::uint64_t s) {
    engine().seed(s);
    streams().seed = s;
    // Named streams are rebuilt from the new seed at their next use. A reference from
    // engine(stream) must not be kept across this call.
    streams().engines.clear();
}

double Random::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

int Random::between(int lo, int hi) {
    // The distribution requires lo <= hi. A reversed range answers lo without drawing, so the
    // sequence does not advance.
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine());
}

std::mt19937_64& Random::engine(std::string_view stream) {
    auto& s = streams();
    auto it = s.engines.find(stream);
    if (it == s.engines.end()) it = s.engines.emplace(std::string(stream), std::mt19937_64(mix(s.seed, stream))).first;
    return it->second;
}

double Random::next(std::string_view stream) { return std::uniform_real_distribution<double>(0.0, 1.0)(engine(stream)); }

int Random::between(std::string_view stream, int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine(stream));
}

}  // namespace platform

/*
 * Turns text settings into one service's behaviour and decides whether a load finds an ad. Each
 * setting name is the prefix plus a suffix, such as adMob with Fill.
 */
#include "platform/adsdk/AdSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Value.h"

namespace platform::adsdk {

namespace {
constexpr std::string_view STREAM = "adsdk";
}

AdSimulation AdSimulation::fromSettings(std::string_view prefix) {
    AdSimulation s;
    const Settings& settings = Settings::current();
    const std::string p(prefix);
    const double fill = parseNumber(settings.get(p + "Fill"));
    // Out-of-range fills are pulled in: 1.7 becomes 1 and -0.2 becomes 0.
    if (!settings.get(p + "Fill").empty() && std::isfinite(fill)) s.fill = std::clamp(fill, 0.0, 1.0);
    const double latency = parseNumber(settings.get(p + "Latency"));
    if (!settings.get(p + "Latency").empty() && std::isfinite(latency)) s.latencyMs = std::max(0.0, latency);
    s.failure = parseFailure(settings.get(p + "Failure"));
    return s;
}

// Matching is exact and case-sensitive, so "Error" gives the fallback.
AdSimulation::Failure AdSimulation::parseFailure(std::string_view text, Failure fallback) {
    if (text == "none") return Failure::None;
    if (text == "error") return Failure::Error;
    if (text == "refuse") return Failure::Refuse;
    if (text == "silent") return Failure::Silent;
    return fallback;
}

std::string_view AdSimulation::failureName(Failure f) {
    switch (f) {
        case Failure::None: return "none";
        case Failure::Error: return "error";
        case Failure::Refuse: return "refuse";
        case Failure::Silent: return "silent";
    }
    return "none";
}

// Fills of 0 and 1 take nothing from the random stream. In between, a fill of 0.3 accepts a draw
// of 0.29 but not 0.3.
bool AdSimulation::drawFill() const {
    if (fill >= 1.0) return true;
    if (fill <= 0.0) return false;
    return Random::next(STREAM) < fill;
}

}  // namespace platform::adsdk

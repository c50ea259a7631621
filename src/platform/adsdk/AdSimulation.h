#pragma once
// How one simulated ad service behaves in this run: the chance that a load finds an ad (fill),
// how long a load takes on the run's clock (latency), and whether the service fails. Read from
// the settings ("adMobFill", "adMobLatency", "adMobFailure", the same for "adColony",
// "adBuddiz" and "vungle"); tests may change it on a client at any time.
//
// Failure modes: "none"; "error" (the service works but never has an ad: loads fail, AdColony
// is not supported, Vungle cannot be created, a show fails); "refuse" (its set-up calls throw
// AdClientError); "silent" (it takes every call and never reports anything: loads fill without
// a word, a show puts nothing up and never ends).

#include <string>
#include <string_view>

namespace platform::adsdk {

class AdSimulation {
public:
    enum class Failure { None, Error, Refuse, Silent };

    static constexpr double DEFAULT_FILL = 1.0;
    static constexpr double DEFAULT_LATENCY_MS = 1500.0;

    double fill = DEFAULT_FILL;
    double latencyMs = DEFAULT_LATENCY_MS;
    Failure failure = Failure::None;

    // The settings of a service by its settings prefix ("adMob", "adColony", "adBuddiz", "vungle");
    // text that is no number or no mode leaves the default.
    [[nodiscard]] static AdSimulation fromSettings(std::string_view prefix);
    [[nodiscard]] static Failure parseFailure(std::string_view text, Failure fallback = Failure::None);
    [[nodiscard]] static std::string_view failureName(Failure f);

    // One draw of the ad services' own random stream against the fill.
    [[nodiscard]] bool drawFill() const;
};

}  // namespace platform::adsdk

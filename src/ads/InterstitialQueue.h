#pragma once
// The run's queue of interstitial slots, one source name per slot, built once from the
// sources' priorities and caps by the ordering mode: "priority" (each source's slots together,
// in order of priority), "alternative" (one slot of each source with slots left, pass after
// pass) or "random" (the alternative list shuffled). Priorities are compared as text, so "10"
// comes before "2"; a priority of 0 leaves a source out; sources of equal priority keep their
// order (adMob, adColony, adBuddiz, custom, adVungle).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

class InterstitialQueue {
public:
    struct Source {
        std::string name;
        int priority = 0;
        int cap = 0;
    };

    static constexpr std::string_view PRIORITY = "priority";
    static constexpr std::string_view ALTERNATIVE = "alternative";
    static constexpr std::string_view RANDOM = "random";
    // No run shows more interstitials than this from one source; a larger cap counts as this,
    // so a document cannot make the queue take all memory.
    static constexpr int MAX_CAP = 1000;

    // Draws a whole number in [0, n).
    using Draw = std::function<int(int n)>;

    // The queue, or nullopt for a mode outside the three.
    [[nodiscard]] static std::optional<std::vector<std::string>> build(std::string_view mode, std::vector<Source> sources,
                                                                       const Draw& draw);
    // The sources in queue order: sorted by priority as text, priority 0 removed.
    [[nodiscard]] static std::vector<Source> ordered(std::vector<Source> sources);
};

}  // namespace ads

/*
 * Builds the list of ad source names to try, one entry per allowed showing. build() checks the
 * mode, has ordered() sort, filter and cap the sources, then repeats each name in a block or deals
 * the names out in rounds.
 */
#include "ads/InterstitialQueue.h"

#include <algorithm>

namespace ads {

std::vector<InterstitialQueue::Source> InterstitialQueue::ordered(std::vector<Source> sources) {
    std::stable_sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) {
        return std::to_string(a.priority) < std::to_string(b.priority);
    });
    // Only priority 0 drops a source; a negative one stays.
    std::erase_if(sources, [](const Source& s) { return s.priority == 0; });
    for (auto& s : sources) s.cap = std::min(s.cap, MAX_CAP);
    return sources;
}

std::optional<std::vector<std::string>> InterstitialQueue::build(std::string_view mode, std::vector<Source> sources,
                                                                 const Draw& draw) {
    // An unknown mode gives no value, which differs from a valid mode with an empty queue.
    if (mode != PRIORITY && mode != ALTERNATIVE && mode != RANDOM) return std::nullopt;
    sources = ordered(std::move(sources));
    std::vector<std::string> queue;
    if (mode == PRIORITY) {
        for (const auto& s : sources)
            for (int i = 0; i < s.cap; ++i) queue.push_back(s.name);
        return queue;
    }
    // Caps A 2, B 1 and C 3 give A B C A C C; the loop ends after a round that adds nothing.
    for (bool added = true; added;) {
        added = false;
        for (auto& s : sources) {
            if (s.cap <= 0) continue;
            queue.push_back(s.name);
            --s.cap;
            added = true;
        }
    }
    if (mode == RANDOM && draw) {
        // Fisher-Yates: every order equally likely.
        for (int i = static_cast<int>(queue.size()) - 1; i > 0; --i) std::swap(queue[i], queue[draw(i + 1)]);
    }
    return queue;
}

}  // namespace ads

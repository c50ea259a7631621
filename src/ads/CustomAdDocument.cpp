/*
 * Reads numbered image-ad entries and timings from an XML element, and can hand the entries out in
 * random order. entries() collects them in document order with resolved addresses, and
 * shuffledEntries() passes that list to shuffle() with a draw from the ad stream. shuffle() is
 * static and takes its draw as a parameter, so it can run with a fixed sequence.
 */
#include "ads/CustomAdDocument.h"

#include <cmath>
#include <optional>

#include "platform/core/Random.h"
#include "platform/core/Value.h"
#include "platform/net/URLRequest.h"

namespace ads {

CustomAdDocument::CustomAdDocument(platform::XmlElement root, std::string address)
    : root_(std::move(root)), address_(std::move(address)) {}

std::vector<CustomAdDocument::Entry> CustomAdDocument::entries(std::string_view prefix) const {
    std::vector<Entry> out;
    for (int n = 1; n <= MAX_ENTRIES; ++n) {
        const platform::XmlElement e = root_.child(std::string(prefix) + std::to_string(n));
        // Numbering must have no gaps: with b1, b2 and b4 present, the result holds two entries.
        if (e.empty()) break;
        out.push_back({platform::URLRequest::resolve(address_, e.attribute("image")),
                       platform::URLRequest::resolve(address_, e.attribute("link"))});
    }
    return out;
}

double CustomAdDocument::seconds(std::string_view element, double fallback) const {
    const platform::XmlElement e = root_.child(element);
    // An absent element or attribute is settled before any number parsing.
    if (e.empty() || !e.hasAttribute("value")) return fallback;
    const double v = platform::parseNumber(e.attribute("value"));
    return std::isfinite(v) && v > 0 ? v : fallback;
}

std::string CustomAdDocument::text() const {
    if (root_.empty()) return {};
    return "<" + root_.name() + "> (" + std::to_string(root_.children().size()) + " elements)";
}

std::vector<CustomAdDocument::Entry> CustomAdDocument::shuffledEntries(std::string_view prefix) const {
    return shuffle(entries(prefix), [](int n) { return platform::Random::between(RANDOM_STREAM, 0, n - 1); });
}

std::vector<CustomAdDocument::Entry> CustomAdDocument::shuffle(const std::vector<Entry>& entries, const Draw& draw) {
    const int n = static_cast<int>(entries.size());
    std::vector<std::optional<Entry>> places(entries.size());
    for (const auto& entry : entries) {
        // Random places until a free one comes up; the last free place is found directly, so
        // an unlucky source cannot keep this drawing.
        int place = -1;
        for (int tries = 0; tries < 64 && place < 0; ++tries) {
            // Without a draw function each try gives place 0, so the scan below fills the places
            // in turn and document order is kept. A draw outside the range just uses up a try.
            const int p = draw ? draw(n) : 0;
            if (p >= 0 && p < n && !places[p]) place = p;
        }
        if (place < 0) {
            for (int p = 0; p < n; ++p)
                if (!places[p]) {
                    place = p;
                    break;
                }
        }
        places[place] = entry;
    }
    std::vector<Entry> out;
    out.reserve(entries.size());
    // There are as many places as entries and each entry took a free one, so every optional is
    // filled here.
    for (auto& p : places) out.push_back(std::move(*p));
    return out;
}

}  // namespace ads

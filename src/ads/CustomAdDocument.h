#pragma once
// An own image-ad document: a time in seconds (`refreshTime` for the banner, `expireTime` for
// the interstitial, each as attribute `value`) and entries named prefix + 1, 2, 3 ... up to the
// first missing number ("b" for the banner, "i" for the interstitial), each with a picture
// (`image`) and a link (`link`). One document may hold both kinds. Addresses are made absolute
// against the document's own.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlElement.h"

namespace ads {

class CustomAdDocument {
public:
    struct Entry {
        std::string image;
        std::string link;
    };

    static constexpr std::string_view BANNER_PREFIX = "b";
    static constexpr std::string_view INTERSTITIAL_PREFIX = "i";
    static constexpr std::string_view REFRESH_TIME = "refreshTime";
    static constexpr std::string_view EXPIRE_TIME = "expireTime";
    // No document lists more entries than this; later ones are ignored.
    static constexpr int MAX_ENTRIES = 500;

    CustomAdDocument() = default;
    CustomAdDocument(platform::XmlElement root, std::string address);

    [[nodiscard]] std::vector<Entry> entries(std::string_view prefix) const;
    // The element's `value` in seconds; missing, 0, negative or no number gives the fallback.
    [[nodiscard]] double seconds(std::string_view element, double fallback) const;
    // The document's text, for the debug lines.
    [[nodiscard]] std::string text() const;
    [[nodiscard]] const std::string& address() const { return address_; }

    // Each entry in document order goes to a random free place of a list of the same length.
    using Draw = std::function<int(int n)>;  // a whole number in [0, n)
    [[nodiscard]] static std::vector<Entry> shuffle(const std::vector<Entry>& entries, const Draw& draw);
    // The entries of that prefix, shuffled from the ad module's random stream.
    [[nodiscard]] std::vector<Entry> shuffledEntries(std::string_view prefix) const;
    // The ad module's own random stream (the game's draws stay as they are).
    static constexpr std::string_view RANDOM_STREAM = "ads";

private:
    platform::XmlElement root_;
    std::string address_;
};

}  // namespace ads

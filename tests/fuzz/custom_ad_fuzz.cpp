// An own image-ad document as the own banner and interstitial read it: entries up to the first
// missing number and never more than the cap, times that are always a positive number of
// seconds, and a shuffle that keeps every entry once.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/CustomAdDocument.h"
#include "platform/core/Log.h"
#include "platform/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::setEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = platform::XmlDocument::parse(text);
    if (!doc.ok()) return 0;
    const ads::CustomAdDocument own(doc.root(), "http://127.0.0.1:47800/VuviriZuzivezIDU/custom/own.xml?0.5");
    for (auto prefix : {ads::CustomAdDocument::BANNER_PREFIX, ads::CustomAdDocument::INTERSTITIAL_PREFIX}) {
        const auto entries = own.entries(prefix);
        if (entries.size() > static_cast<std::size_t>(ads::CustomAdDocument::MAX_ENTRIES)) std::abort();
        int turn = 0;
        const auto shuffled = ads::CustomAdDocument::shuffle(entries, [&turn](int n) { return (turn++ * 7919) % (n + 1); });
        if (shuffled.size() != entries.size()) std::abort();
    }
    for (auto element : {ads::CustomAdDocument::REFRESH_TIME, ads::CustomAdDocument::EXPIRE_TIME}) {
        const double seconds = own.seconds(element, 30);
        if (!(seconds > 0) || !std::isfinite(seconds)) std::abort();
    }
    (void)own.text();
    return 0;
}

// The ad configuration document as the ad manager reads it: any text that parses gives a
// configuration, and its queue in every ordering mode holds only the five sources, each within
// its cap, so no document can make the queue take all memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdConfiguration.h"
#include "ads/InterstitialQueue.h"
#include "platform/core/Log.h"
#include "platform/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::setEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = platform::XmlDocument::parse(text);
    if (!doc.ok()) return 0;
    const auto c = ads::AdConfiguration::read(doc.root(), "http://127.0.0.1:47800/VuviriZuzivezIDU/zar.udirarevedud.xml?0.5");
    if (c.testing != (c.testModeText == "true")) std::abort();
    if (!(c.interstitialInterval >= 0)) std::abort();
    const std::vector<ads::InterstitialQueue::Source> sources = {
        {"adMob", c.adMobPriority, c.adMobCap},   {"adColony", c.adColonyPriority, c.adColonyCap},
        {"adBuddiz", c.adBuddizPriority, c.adBuddizCap}, {"custom", c.customPriority, c.customCap},
        {"adVungle", c.adVunglePriority, c.adVungleCap}};
    for (const std::string& mode : {c.interstitialActive, std::string("priority"), std::string("alternative"), std::string("random")}) {
        const auto queue = ads::InterstitialQueue::build(mode, sources, [](int n) { return n - 1; });
        if (!queue) continue;
        if (queue->size() > 5u * ads::InterstitialQueue::MAX_CAP) std::abort();
        for (const auto& name : *queue) {
            bool known = false;
            for (const auto& s : sources) known = known || (s.name == name && s.priority != 0);
            if (!known) std::abort();
        }
    }
    return 0;
}

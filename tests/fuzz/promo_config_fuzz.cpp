// The cross-promotion document as both of its readers take it: the interstitial's lists for
// either orientation, the panel's banners and games, and what is read off each entry (its
// picture's version tag and address against the document's, its package id, its flags).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "more_games/CrossPromotion.h"
#include "more_games/Interstitial.h"
#include "more_games/MoreGames.h"
#include "platform/core/Log.h"
#include "platform/device/InstalledApps.h"
#include "platform/net/URLRequest.h"
#include "platform/xml/XmlDocument.h"

namespace {
constexpr const char* BASE = "http://127.0.0.1:47800/moregames/moregames_config_v2.xml";

void readPicture(const std::string& image) {
    const std::string tag = more_games::CrossPromotion::getVersion(image);
    if (!tag.empty() && tag.front() != '-') std::abort();
    (void)platform::URLRequest::resolve(BASE, image);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::setEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = platform::XmlDocument::parse(text);
    if (!document.ok()) return 0;
    for (const bool portrait : {true, false}) {
        const auto entries = more_games::Interstitial::readEntries(document, portrait);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].id != static_cast<int>(i)) std::abort();
            readPicture(entries[i].image);
            (void)platform::InstalledApps::isPackageId(entries[i].apk);
        }
    }
    for (const auto& banner : more_games::MoreGames::readBanners(document)) {
        readPicture(banner.attribute("image"));
        (void)banner.attribute("link");
        (void)banner.attribute("apk");
    }
    for (const auto& game : more_games::MoreGames::readGames(document)) {
        readPicture(game.attribute("image"));
        for (const char* name : {"name", "link", "apk", "new_tag"}) (void)game.attribute(name);
    }
    return 0;
}

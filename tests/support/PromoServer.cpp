/*
 * Builds promotion documents, serves them from a temporary folder and runs the game until it has
 * fetched them. A test fills a PromoDocument, publish() draws a picture for each local image and
 * then writes the XML, and options() points a harness at this server. The three waiting functions
 * drive the game's frames: settle() and pumpUntil() are limited by real time, while stepUntil()
 * counts game time and calls settle() after each frame.
 */
#include "support/PromoServer.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <chrono>
#include <thread>

#include "more_games/Z_NetworkController.h"
#include "platform/display/BitmapData.h"
#include "platform/host/Runtime.h"

namespace fs = std::filesystem;

namespace support {

namespace {

// Handles one character at a time, so the ampersand of an escape already written is not escaped
// again. Apostrophes can stay because the attributes are in double quotes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// An empty list still writes its opening and closing element.
std::string entries(const char* element, const std::vector<PromoEntry>& list) {
    std::string out = std::string("  <") + element + ">\n";
    for (const auto& e : list) {
        out += "    <banner image=\"" + escaped(e.image) + "\" link=\"" + escaped(e.link) + "\" apk=\"" + escaped(e.apk) +
               "\"/>\n";
    }
    return out + "  </" + element + ">\n";
}

// A colour of its own for picture n, so screenshots tell them apart.
std::uint32_t colourOf(int n) {
    static const std::uint32_t palette[] = {0xE53935, 0x8E24AA, 0x3949AB, 0x039BE5, 0x00897B,
                                            0x7CB342, 0xFDD835, 0xFB8C00, 0x6D4C41, 0x546E7A};
    // Wraps after ten colours, so picture 10 looks like picture 0; the unsigned cast keeps the
    // index in range for a negative n too.
    return palette[static_cast<unsigned>(n) % (sizeof palette / sizeof palette[0])];
}

}  // namespace

// Leaves the landscape interstitial list empty. The image paths start with a slash, which is how
// publish() knows to draw them. With 3 games and fresh = {1}, only "Game 1" is tagged.
PromoDocument PromoDocument::standard(int games, int banners, int portraitEntries, std::vector<int> fresh) {
    PromoDocument d;
    for (int i = 0; i < portraitEntries; ++i) {
        d.interstitialPortrait.push_back({"/moregames/interstitial/card" + std::to_string(i) + "-r" + std::to_string(i + 1) + ".png",
                                          "market://details?id=com.maker.card" + std::to_string(i),
                                          "com.maker.card" + std::to_string(i)});
    }
    for (int i = 0; i < banners; ++i) {
        d.banners.push_back({"/moregames/banners/banner" + std::to_string(i) + "-v" + std::to_string(i + 2) + ".png",
                             "market://details?id=com.maker.banner" + std::to_string(i),
                             "com.maker.banner" + std::to_string(i)});
    }
    for (int i = 0; i < games; ++i) {
        PromoGame g;
        g.name = "Game " + std::to_string(i);
        g.image = "/moregames/icons/game" + std::to_string(i) + ".png";
        g.link = "market://details?id=com.maker.game" + std::to_string(i);
        g.apk = "com.maker.game" + std::to_string(i);
        // An index outside the range matches no game, and a repeated one changes nothing.
        for (int f : fresh)
            if (f == i) g.newTag = "true";
        d.games.push_back(std::move(g));
    }
    return d;
}

std::string PromoDocument::xml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n";
    out += entries("interstitial", interstitial);
    out += entries("interstitial_portrait", interstitialPortrait);
    out += entries("banner_config", banners);
    out += "  <more_games>\n";
    // The new_tag attribute is left out altogether when the field is empty.
    for (const auto& g : games) {
        out += "    <game image=\"" + escaped(g.image) + "\" name=\"" + escaped(g.name) + "\" link=\"" + escaped(g.link) +
               "\" apk=\"" + escaped(g.apk) + "\"" + (g.newTag.empty() ? "" : " new_tag=\"" + escaped(g.newTag) + "\"") +
               "/>\n";
    }
    return out + "  </more_games>\n</data>\n";
}

// A server that does not start is not reported here; running() tells.
PromoServer::PromoServer() {
    std::string pattern = (fs::temp_directory_path() / "zz-promo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    platform::ContentServerProcess::Options o;
    o.root = root_.string();
    o.testRoutes = true;
    (void)process_.start(o);
}

PromoServer::~PromoServer() {
    // The server stops before its folder is deleted, so it does not serve from a root that is
    // going away.
    process_.stop();
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

void PromoServer::write(const std::string& path, const std::string& text) const {
    const fs::path file = root_ / path;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The temporary file sits beside its target, so the rename stays within one file system and
    // replaces the old file in one step.
    const fs::path part = file.string() + ".part";
    {
        // The block closes the stream, and so flushes it, before the rename.
        std::ofstream out(part, std::ios::binary);
        out << text;
    }
    fs::rename(part, file, ec);  // the server never reads half a file
}

void PromoServer::picture(const std::string& path, int width, int height, std::uint32_t rgb) const {
    const fs::path file = root_ / path;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Forces full opacity: 0xE53935 becomes 0xFFE53935.
    platform::BitmapData bitmap(width, height, true, 0xFF000000u | rgb);
    // A white bar near the top makes the picture's orientation visible; at 500 by 900 it starts at
    // (50, 90) and measures 400 by 180.
    bitmap.fillRect({width * 0.1, height * 0.1, width * 0.8, height * 0.2}, 0xFFFFFFFFu);
    const fs::path part = file.string() + ".part.png";
    bitmap.savePng(part.string());
    fs::rename(part, file, ec);
}

void PromoServer::remove(const std::string& path) const {
    std::error_code ec;
    fs::remove(root_ / path, ec);
}

void PromoServer::publish(const PromoDocument& document) const {
    // Drops the leading slash, because joining an absolute path to root_ would discard root_. An
    // image without that slash, such as a full address, gives an empty string and is skipped.
    auto local = [](const std::string& image) { return !image.empty() && image[0] == '/' ? image.substr(1) : std::string(); };
    // Runs on through all four lists and counts only the pictures drawn, so neighbouring lists do
    // not start with the same colour.
    int n = 0;
    for (const auto& e : document.interstitial)
        if (auto p = local(e.image); !p.empty()) picture(p, 900, 500, colourOf(n++));
    for (const auto& e : document.interstitialPortrait)
        if (auto p = local(e.image); !p.empty()) picture(p, 500, 900, colourOf(n++));
    for (const auto& e : document.banners)
        if (auto p = local(e.image); !p.empty()) picture(p, 903, 192, colourOf(n++));
    for (const auto& g : document.games)
        if (auto p = local(g.image); !p.empty()) picture(p, 140, 140, colourOf(n++));
    // Written last, so a game that reads the new document finds its pictures already there.
    write(DOCUMENT, document.xml());
}

GameHarness::Options PromoServer::options() const {
    // Gifts and ads keep their defaults and stay off; other requests still go to the shared
    // content server.
    GameHarness::Options o;
    o.promotion = true;
    o.promotionServer = address();
    return o;
}

bool PromoServer::settle(GameHarness& game, int limitMs, std::size_t stillOut) {
    // Measured on the real clock, because the game's own clock stands still during these frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // A missing or offline controller counts as busy, so the wait also covers the module's start.
    // With stillOut = 1, one picture held back by the server does not block it.
    auto busy = [stillOut] {
        auto net = more_games::Z_NetworkController::instance();
        return !net || !more_games::Z_NetworkController::netStatus() || net->loading() > stillOut;
    };
    while (busy()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        game.host().runtime().runFrame();
        std::this_thread::yield();
    }
    // The last answer may have started work that runs on the next frame.
    game.host().runtime().runFrame();
    // Asks again because that extra frame may have begun new downloads; the result is then false.
    return !busy();
}

bool PromoServer::pumpUntil(GameHarness& game, const std::function<bool()>& done, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is tested first, so one that already holds runs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        game.host().runtime().runFrame();
        std::this_thread::yield();
    }
    return true;
}

bool PromoServer::stepUntil(GameHarness& game, const std::function<bool()>& done, int maxMs, std::size_t stillOut) {
    // Game time, not real time: from 5000 with the default limit, the wait gives up once now() is
    // past 25000.
    const auto until = game.now() + maxMs;
    while (!done()) {
        if (game.now() > until) return false;
        game.frames(1);
        // Each frame's downloads get up to ten real seconds before done() is asked again; if they
        // do not finish, the whole wait fails.
        if (!settle(game, 10000, stillOut)) return false;
    }
    return true;
}

}  // namespace support

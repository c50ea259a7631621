#pragma once
// A content server of its own for the promotion document: a temporary root the test writes the
// document and its pictures into (and changes while the game runs), with the test routes on
// (/__test/slow for a picture that does not come). options() boots the harness with the
// promotion module online and fetching from it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/ContentServerProcess.h"
#include "support/GameHarness.h"

namespace support {

struct PromoEntry {
    std::string image;
    std::string link;
    std::string apk;
};

struct PromoGame {
    std::string name;
    std::string image;
    std::string link;
    std::string apk;
    std::string newTag;
};

// A promotion document as the server holds it.
struct PromoDocument {
    std::vector<PromoEntry> interstitial;
    std::vector<PromoEntry> interstitialPortrait;
    std::vector<PromoEntry> banners;
    std::vector<PromoGame> games;

    // n games "Game 0" ... with package ids "com.maker.game0" ..., store links and icons; the
    // games at `fresh` indices carry new_tag="true".
    static PromoDocument standard(int games, int banners, int portraitEntries, std::vector<int> fresh = {});
    [[nodiscard]] std::string xml() const;
};

class PromoServer {
public:
    static constexpr const char* DOCUMENT = "moregames/moregames_config_v2.xml";

    PromoServer();
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    [[nodiscard]] bool running() const { return process_.running(); }
    [[nodiscard]] const std::string& address() const { return process_.address(); }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    // Files under the root (relative paths, folders made as needed).
    void write(const std::string& path, const std::string& text) const;
    void picture(const std::string& path, int width, int height, std::uint32_t rgb) const;
    void remove(const std::string& path) const;
    // The document and every picture it names that lies on this server (sizes by their use).
    void publish(const PromoDocument& document) const;

    // Harness options: the module online, fetching from this server.
    [[nodiscard]] GameHarness::Options options() const;

    // Runs frames on the frozen clock until the promotion module is online and at most stillOut
    // of its downloads are out (other requests, a held server time among them, do not count).
    static bool settle(GameHarness& game, int limitMs = 10000, std::size_t stillOut = 0);
    // Runs frames on the frozen clock until done() (false when it does not hold within limitMs).
    static bool pumpUntil(GameHarness& game, const std::function<bool()>& done, int limitMs = 10000);
    // Frame by frame, settling the module's downloads after each, until done() or maxMs of game
    // time have passed.
    static bool stepUntil(GameHarness& game, const std::function<bool()>& done, int maxMs = 20000,
                          std::size_t stillOut = 0);

private:
    std::filesystem::path root_;
    platform::ContentServerProcess process_;
};

}  // namespace support

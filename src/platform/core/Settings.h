#pragma once
// The run's settings: every address and folder the game treats as configurable. Defaults
// point at the local content server, so the game runs whole on one machine; a settings
// file (JSON object of the same keys) and command-line flags override them, in that order.
// An address that follows the server may be given as a path ("/other-folder/"): it then stays
// on whichever server the run uses.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings {
public:
    // Keys.
    static constexpr const char* SERVER = "server";                   // base of every server below
    static constexpr const char* AD_CONFIG_FOLDER = "adConfigFolder";  // ends with "/VuviriZuzivezIDU/"
    static constexpr const char* PROMOTION_SERVER = "promotionServer";
    static constexpr const char* REWARD_SERVER = "rewardServer";      // also answers the server time
    static constexpr const char* PUBLISHER_PAGE = "publisherPage";
    static constexpr const char* GIFT_PROBE_PAGE = "giftProbePage";
    static constexpr const char* PROMOTION_PROBE = "promotionProbe";
    static constexpr const char* ANALYTICS_GENERAL = "analyticsGeneral";
    static constexpr const char* ANALYTICS_SIMPLE = "analyticsSimple";
    static constexpr const char* ANALYTICS_PROMOTION = "analyticsPromotion";
    static constexpr const char* ANALYTICS_COLLECTOR = "analyticsCollector";  // empty: hits stay in the outbox
    static constexpr const char* DATA_DIR = "dataDir";
    static constexpr const char* PICTURES_DIR = "picturesDir";
    static constexpr const char* APP_FOLDER = "appFolder";
    static constexpr const char* OFFLINE = "offline";  // "true": every request fails at once
    static constexpr const char* REACHABILITY_MONITOR = "reachabilityMonitor";  // "false": the platform offers none
    static constexpr const char* INSTALLED_APPS = "installedApps";  // package ids, comma-separated (desktop)
    static constexpr const char* DEFAULT_SERVER = "http://127.0.0.1:47800";
    static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u;

    [[nodiscard]] static Settings& current();

    // Back to the built-in defaults (derived addresses follow the server).
    void reset();
    // Overrides from a JSON object file; a missing file is fine, a bad one is an error text.
    [[nodiscard]] std::string loadFile(const std::string& path);
    // The same from a file's text; origin names it in the error.
    [[nodiscard]] std::string loadText(std::string_view text, const std::string& origin);
    void set(const std::string& key, const std::string& value);
    // Points every server address at one base URL (the content server's).
    void setServer(const std::string& base);

    [[nodiscard]] std::string get(const std::string& key) const;
    [[nodiscard]] bool flag(const std::string& key) const { return get(key) == "true" || get(key) == "1"; }
    [[nodiscard]] std::vector<std::string> keys() const;

private:
    Settings() { reset(); }
    std::map<std::string, std::string> values_;
    std::map<std::string, std::string> explicit_;  // set by file or flag: not derived from the server
    std::map<std::string, std::string> paths_;     // addresses that follow the server: their paths
};

}  // namespace platform

#pragma once
// The cross-promotion module's entry: made once at start-up with the stage, the game's app id
// and the address of the promotion document. It holds the promo interstitial and the More
// Games panel, which the game reads directly, and the module-wide shared objects: the embedded
// art, the installed-package lookup and the module's analytics tracker. Nothing is downloaded
// until the two preloads, and each of those waits for the network.
//
// Every tracking event carries the label "From:" + currentGameName.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "more_games/APKManager.h"
#include "more_games/FakeLoader.h"
#include "more_games/Interstitial.h"
#include "more_games/MoreGames.h"
#include "more_games/TrackManager.h"
#include "more_games/Z_Assets.h"
#include "platform/core/Object.h"

namespace platform {
class DisplayObjectContainer;
class Stage;
}  // namespace platform

namespace trelk::will {
class Structure;
}

namespace more_games {

class CrossPromotion : public platform::Object {
public:
    static constexpr std::string_view EVENT_LOADED = "event_loaded";
    static constexpr std::string_view EVENT_CLOSE = "event_close";
    static constexpr std::string_view EVENT_AVAILABLE = "event_available";
    // Paths on their servers (the maker's document server and the promotion server, settings).
    static constexpr std::string_view xml_google = "/moregames/moregames_config.xml";
    static constexpr std::string_view xml_amazon = "/moregames/moregames_config_amazon.xml";
    static constexpr std::string_view xml_test = "/moregames/moregames_config_test.xml";
    static constexpr std::string_view xml_skibbet = "/moregames/moregames_config.xml";
    static constexpr std::string_view xml_skibbet2 = "/moregames/moregames_config_v2.xml";
    static constexpr std::string_view xml_ollaby = "/moregames/moregames_doverareraz.xml";
    static constexpr std::string_view BANNER = "### Vorra CrossPromotion v1.5 ###";
    static constexpr std::string_view FROM = "From:";
    static constexpr int STRUCTURE_WIDTH = 800;
    static constexpr int STRUCTURE_HEIGHT = 600;

    // xml_path: an address, or a path on the promotion server.
    explicit CrossPromotion(platform::Stage* stage, std::string currentGameName = "", std::string xml_path = "");
    ~CrossPromotion() override;
    [[nodiscard]] std::string className() const override { return "CrossPromotion"; }

    void preloadInterstitial(double width, double height, bool show = false,
                             platform::DisplayObjectContainer* parent = nullptr, int index = 0);
    void preloadMoreGames(double width, double height, bool show = false,
                          platform::DisplayObjectContainer* parent = nullptr);
    bool showMoreGames(platform::DisplayObjectContainer* parent);
    void closeMoreGames();
    void destroyMoreGames();
    bool showInterstitial(platform::DisplayObjectContainer* parent, int index);
    void closeInterstitial();
    void destoryInterstitial();
    // A loading overlay for `time` seconds, then the interstitial when it is ready; once per run.
    void fakeLoaderInterstitial(platform::DisplayObjectContainer* parent, std::function<void()> end_function,
                                double time = 4);

    // The version tag of a picture address: "game-r2.png" gives "-r2", "icon.png" "".
    [[nodiscard]] static std::string getVersion(const std::string& url);
    // A promotion event through the module's tracker, labelled "From:" + the game's app id.
    static void trackPromotion(const std::string& category, const std::string& action, const std::string& gameName);

    // Ends every download and wait of the module (the run is over); the panels stay as they are.
    static void shutdown();
    // The class-level members and the network classes back to nothing (a new run).
    static void resetForTests();

    static inline std::shared_ptr<Z_Assets> assets;
    static inline std::shared_ptr<APKManager> apk;
    static inline std::shared_ptr<TrackManager> tracker;

    std::shared_ptr<MoreGames> moreGames;
    std::shared_ptr<Interstitial> interstitial;
    std::shared_ptr<trelk::will::Structure> structure;
    std::shared_ptr<FakeLoader> fake_loader;
    std::string currentGameName;
    bool has_faked = false;

    // The document's path as given, and the address both parts fetch.
    [[nodiscard]] const std::string& xmlPath() const { return xmlPath_; }
    [[nodiscard]] const std::string& documentAddress() const { return documentAddress_; }

private:
    std::string xmlPath_;
    std::string documentAddress_;
};

}  // namespace more_games

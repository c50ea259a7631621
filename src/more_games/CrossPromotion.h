#pragma once
// The cross-promotion module's entry, as the game uses it: the promo interstitial and the
// More Games panel, read directly through their fields. This build downloads nothing: both
// stay not ready, and tests make them ready through their test switches.

#include <memory>
#include <string>
#include <string_view>

#include "more_games/Interstitial.h"
#include "more_games/MoreGames.h"

namespace platform {
class DisplayObjectContainer;
class Stage;
}

namespace more_games {

class CrossPromotion {
public:
    static constexpr std::string_view EVENT_LOADED = "event_loaded";
    static constexpr std::string_view EVENT_CLOSE = "event_close";
    static constexpr std::string_view EVENT_AVAILABLE = "event_available";
    static constexpr std::string_view xml_google = "/moregames/moregames_config.xml";
    static constexpr std::string_view xml_amazon = "/moregames/moregames_config_amazon.xml";
    static constexpr std::string_view xml_test = "/moregames/moregames_config_test.xml";
    static constexpr std::string_view xml_skibbet = "/moregames/moregames_config.xml";
    static constexpr std::string_view xml_skibbet2 = "/moregames/moregames_config_v2.xml";
    static constexpr std::string_view xml_ollaby = "/moregames/moregames_doverareraz.xml";
    static constexpr std::string_view BANNER = "### Vorra CrossPromotion v1.5 ###";

    explicit CrossPromotion(platform::Stage* stage, std::string currentGameName = "", std::string xml_path = "");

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

    std::shared_ptr<MoreGames> moreGames = platform::make<MoreGames>();
    std::shared_ptr<Interstitial> interstitial = platform::make<Interstitial>();
    std::string currentGameName;
    bool has_faked = false;

    [[nodiscard]] const std::string& xmlPath() const { return xmlPath_; }

private:
    platform::Stage* stage_ = nullptr;
    std::string xmlPath_;
};

}  // namespace more_games

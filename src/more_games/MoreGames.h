#pragma once
// The More Games panel: a white, gold-edged card over a dimmed screen, with the rotating banner
// strip on top, the scrolling grid of game tiles below it and a close mark at the top-right
// corner. start() sizes it for the game area and asks for the promotion document; it becomes
// ready once the strip shows its first banner and every game has its tile (the tiles are
// started only after that first banner). A press on the dimmed area does nothing; tapping a
// tile or the strip leaves the panel open.
//
// Events: "event_loaded" once, when it first becomes ready, and "event_close" at the end of
// every close(), each call its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "more_games/Z_AnimationObject.h"
#include "more_games/Z_Banner.h"
#include "more_games/Z_CoreClip.h"
#include "more_games/Z_SlideList.h"
#include "platform/xml/XmlDocument.h"

namespace platform {
class DisplayObjectContainer;
}

namespace more_games {

class CrossPromotion;

class MoreGames : public Z_CoreClip {
public:
    static constexpr double OPEN_MS = 500;
    static constexpr double CLOSE_FADE_MS = 150;
    static constexpr double CLOSE_MS = 200;
    static constexpr double OVERLAY_ALPHA = 0.8;
    static constexpr double BANNER_HEIGHT = 192;
    static constexpr double CARD_X = 2;
    static constexpr double CARD_WIDTH = 899;
    static constexpr double CARD_CORNER = 36;
    static constexpr double OUTLINE = 4;
    static constexpr double OUTLINE_RADIUS = 18;
    static constexpr std::uint32_t OUTLINE_COLOUR = 0xFFD801;
    static constexpr double CLOSE_SCALE = 0.9;

    static constexpr std::string_view GAME_SIZES = "#CrossPromotion# Game sizes-> width:";
    static constexpr std::string_view SIZES_HEIGHT = " x height:";
    static constexpr std::string_view SIZES_RATIO = " >> ratio to scale MG:";
    static constexpr std::string_view NOT_VALID = "#CrossPromotion#!!!!! MORE GAMES XML IS NOT VALID";
    static constexpr std::string_view NOT_READY = "#CrossPromotion# More games not ready";
    static constexpr std::string_view OPENING = "#CrossPromotion# Opening MoreGames :>";
    static constexpr std::string_view CLOSED = "#CrossPromotion# More Games Closed <:";
    static constexpr std::string_view BANNER_LIST = "banner_config";
    static constexpr std::string_view GAMES_LIST = "more_games";
    static constexpr std::string_view NEW_TAG = "true";

    MoreGames();
    ~MoreGames() override;
    [[nodiscard]] std::string className() const override { return "MoreGames"; }

    void start(double width, double height);
    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] bool isActive() const { return active_; }
    bool showMoreGames(platform::DisplayObjectContainer* parent);
    void close();
    void destroy();
    // Cancels the module's waits and timers of this panel (the module is going).
    void stopWork();

    // The banner entries of every banner_config element, and the game entries of the first
    // more_games element, in document order.
    [[nodiscard]] static std::vector<platform::XmlElement> readBanners(const platform::XmlDocument& document);
    [[nodiscard]] static std::vector<platform::XmlElement> readGames(const platform::XmlDocument& document);

    void setReference(CrossPromotion* module);
    [[nodiscard]] std::string gameName() const;

    double baseWidth = 903;
    double miniumHeight = 533;
    double topYCompensation = 18;
    double offsetX = 40;
    double offsetY = 40;
    double baseHeight = 0;
    double gameWidth = 0;
    double gameHeight = 0;
    double baseScale = 1;
    double baseX = 0;
    double baseY = 0;
    int whiteHeight = 0;
    int $height = 0;
    std::shared_ptr<platform::Sprite> overlay;
    std::shared_ptr<platform::Sprite> container;
    std::shared_ptr<Z_Banner> banner;
    std::shared_ptr<Z_SlideList> slideList;
    std::shared_ptr<platform::Sprite> closeHolder;
    std::string xml_link;
    CrossPromotion* reference = nullptr;
    int gamesCount = 0;
    int tilesCount = 0;

private:
    void onDocument(const platform::XmlDocument& document);
    void onBannerReady();
    void makeTile(int index, const platform::XmlElement& game, platform::BitmapDataPtr icon);
    void buildGrid();
    void becomeReady();
    void onClosePress();
    void onBannerPress();
    void stopOpening();

    bool ready_ = false;
    bool active_ = false;
    bool loadedOnce_ = false;
    bool stopped_ = false;
    std::weak_ptr<const void> referenceLife_;
    std::vector<platform::XmlElement> games_;
    std::shared_ptr<platform::Shape> whiteCard_;
    std::shared_ptr<platform::Shape> goldOutline_;
    std::vector<std::shared_ptr<Z_AnimationObject>> opening_;
};

}  // namespace more_games

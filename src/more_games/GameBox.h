#pragma once
// One tile of the game grid: a grey backdrop, the game's icon, its name, and an install
// button, or a play button when the game is installed; a NEW ribbon shown when the document
// marks the game new. A release over the tile launches an installed game and otherwise opens
// its store page, unless the grid holding it is being dragged. The panel stays open.

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace more_games {

class MoreGames;
class Z_SlideList;

class GameBox : public platform::Sprite {
public:
    static constexpr double WIDTH = 190;
    static constexpr double HEIGHT = 290;
    static constexpr double ICON_SIZE = 140;
    static constexpr double TITLE_SIZE = 18;
    static constexpr std::uint32_t TITLE_COLOUR = 0x616161;
    static constexpr double TITLE_LEADING = -3;
    static constexpr std::string_view CATEGORY = "panel-more-games-icon";
    static constexpr std::string_view VIEW = "/view/icon-p";
    static constexpr std::string_view CLICK = "/click/icon-p";
    static constexpr std::string_view PLAY = "/play";
    static constexpr std::string_view MARKET = "/go-to-market";

    // img: the icon's pixels (the default icon when it could not be loaded).
    GameBox(platform::BitmapDataPtr img, std::string title, std::string _url, MoreGames* _moregames, std::string _apk);
    ~GameBox() override;
    [[nodiscard]] std::string className() const override { return "GameBox"; }

    void checkInstalled();
    void trackView();
    void showRibbon() { new_ribbon->setVisible(true); }

    [[nodiscard]] bool isInstalled() const { return isInstalled_; }
    // The tile's height as drawn, its outline and its ribbon counted even while the ribbon is hidden.
    [[nodiscard]] double drawnHeight() const;
    [[nodiscard]] double drawnTop() const;

    double $width = WIDTH;
    double $height = HEIGHT;
    double iconSize = ICON_SIZE;
    std::shared_ptr<platform::Sprite> background;
    std::shared_ptr<platform::Bitmap> image;
    std::shared_ptr<platform::TextField> titleText;
    std::shared_ptr<platform::Sprite> button;
    std::shared_ptr<platform::Bitmap> new_ribbon;
    std::string url;
    std::string apk;
    int index = 0;
    Z_SlideList* slideList = nullptr;
    MoreGames* moreGames = nullptr;

private:
    void onRelease();
    void setButtonPicture(const platform::BitmapDataPtr& picture);
    [[nodiscard]] platform::Rectangle drawnBounds() const;
    bool isInstalled_ = false;
};

}  // namespace more_games

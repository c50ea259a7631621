#pragma once
// The cross-promotion module's embedded art: two font names and the pictures of the tiles, the
// close mark, the NEW ribbon and the defaults for icons and banners that cannot be loaded. The
// pictures are drawn once from the module's library symbols; a symbol that is missing gives a
// plain picture of the same use, so the module never lacks one.

#include <memory>
#include <string_view>

#include "platform/display/BitmapData.h"

namespace more_games {

class Z_Assets {
public:
    static constexpr std::string_view BUTTON_FONT = "ButtonFont";
    static constexpr std::string_view BOX_TITLE_FONT = "BoxTitleFont";
    static constexpr std::string_view INSTALL = "INSTALL";
    static constexpr std::uint32_t INSTALL_SHADE = 0x0D5C00;

    // The library symbols the pictures are drawn from.
    static constexpr std::string_view INSTALL_BUTTON_SYMBOL = "PromoInstallButton";
    static constexpr std::string_view PLAY_BUTTON_SYMBOL = "PromoPlayButton";
    static constexpr std::string_view DEFAULT_ICON_SYMBOL = "PromoDefaultIcon";
    static constexpr std::string_view DEFAULT_BANNER_SYMBOL = "PromoDefaultBanner";
    static constexpr std::string_view CLOSE_BUTTON_SYMBOL = "PromoCloseButton";
    static constexpr std::string_view NEW_RIBBON_SYMBOL = "PromoNewRibbon";
    static constexpr std::string_view PLAY_TEXT_SYMBOL = "PromoPlayText";
    static constexpr std::string_view SPINNER_SYMBOL = "PromoSpinner";

    // Registers the fonts, draws the pictures and the "INSTALL" caption, and measures them.
    Z_Assets();

    std::string_view button_font = BUTTON_FONT;
    std::string_view boxtitlefont = BOX_TITLE_FONT;
    platform::BitmapDataPtr precache_button_background;
    platform::BitmapDataPtr precache_playbutton_background;
    platform::BitmapDataPtr default_img;
    platform::BitmapDataPtr default_banner;
    platform::BitmapDataPtr close_button;
    platform::BitmapDataPtr new_ribbon;
    platform::BitmapDataPtr play_text;
    platform::BitmapDataPtr precache_free_text;

    // Centres a tile's button picture on the button's origin; the other three are prepared only.
    double pc_btn_background_x = 0;
    double pc_play_y = 0;
    double pc_play_x = 0;
    double pc_free_x = 0;
};

}  // namespace more_games

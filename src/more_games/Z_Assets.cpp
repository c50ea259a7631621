/*
 * Renders the module's art into bitmaps once, when a Z_Assets is constructed: picture turns a
 * library symbol or a plain coloured block into an image, and caption makes the two text fields
 * layered into the install label. The placing offsets come last, since they are measured from the
 * finished bitmaps. The play button's fallback size likewise comes from the install button, so
 * that one has to be made first.
 */
#include "more_games/Z_Assets.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/library/Library.h"

namespace more_games {

namespace {

// The symbol drawn with its origin at the picture's top-left; a plain block when it is missing.
platform::BitmapDataPtr picture(std::string_view symbol, int fallbackWidth, int fallbackHeight, std::uint32_t fallback) {
    if (auto art = platform::Library::current().create(symbol)) {
        const platform::Rectangle r = art->getBounds(art.get());
        // The size runs from the origin to the right and bottom edges: x = 5 with width 60.2 gives
        // 66, while x = -10 with width 100 gives 90 and the part left of the origin is not drawn.
        const int w = static_cast<int>(std::ceil(std::max(0.0, r.x + r.width)));
        const int h = static_cast<int>(std::ceil(std::max(0.0, r.y + r.height)));
        if (w > 0 && h > 0 && w <= platform::BitmapData::MAX_DIMENSION && h <= platform::BitmapData::MAX_DIMENSION) {
            auto bitmap = std::make_shared<platform::BitmapData>(w, h, true, 0);
            bitmap->draw(*art);
            return bitmap;
        }
    }
    // The colours passed in have no alpha, so 0xFF000000 makes the block opaque.
    return std::make_shared<platform::BitmapData>(fallbackWidth, fallbackHeight, true, 0xFF000000u | fallback);
}

std::shared_ptr<platform::TextField> caption(std::uint32_t colour) {
    auto text = platform::make<platform::TextField>();
    platform::TextFormat format;
    format.font = std::string(Z_Assets::BUTTON_FONT);
    format.size = 22;
    format.color = colour;
    text->setDefaultTextFormat(format);
    text->setAutoSize(platform::TextFieldAutoSize::Left);
    text->setText(std::string(Z_Assets::INSTALL));
    return text;
}

}  // namespace

Z_Assets::Z_Assets() {
    // Every font name maps to the runtime's bundled face: registering the two names needs nothing more.
    precache_button_background = picture(INSTALL_BUTTON_SYMBOL, 150, 52, 0x3BB24A);
    precache_playbutton_background = picture(PLAY_BUTTON_SYMBOL, precache_button_background->width(),
                                             precache_button_background->height(), 0xFF8A00);
    default_img = picture(DEFAULT_ICON_SYMBOL, 140, 140, 0xCCCCCC);
    default_banner = picture(DEFAULT_BANNER_SYMBOL, 903, 192, 0xFFD801);
    close_button = picture(CLOSE_BUTTON_SYMBOL, 90, 90, 0xE53935);
    new_ribbon = picture(NEW_RIBBON_SYMBOL, 90, 90, 0xE53935);
    play_text = picture(PLAY_TEXT_SYMBOL, 60, 26, 0xFFFFFF);

    // "INSTALL" in white with the shade drawn over it one pixel up and to the left.
    auto holder = platform::make<platform::Sprite>();
    auto white = caption(0xFFFFFF);
    auto shade = caption(INSTALL_SHADE);
    white->moveTo(1, 1);
    holder->addChild(white);
    holder->addChild(shade);
    // One extra pixel makes room for the white copy's offset; the max below keeps an empty
    // measurement from giving a zero-sized bitmap.
    const int w = static_cast<int>(std::ceil(white->width() + 1));
    const int h = static_cast<int>(std::ceil(white->height() + 1));
    precache_free_text = std::make_shared<platform::BitmapData>(std::max(1, w), std::max(1, h), true, 0);
    precache_free_text->draw(*holder);

    // With the fallback sizes this is -150 / 2 = -75, pc_play_y is (52 - 26) / 2 = 13 and
    // pc_play_x is 5 - 60 / 2 = -25.
    pc_btn_background_x = -precache_button_background->width() / 2.0;
    pc_play_y = (precache_button_background->height() - play_text->height()) / 2.0;
    pc_play_x = 5 - play_text->width() / 2.0;
    pc_free_x = 5 - precache_free_text->width() / 2.0;
}

}  // namespace more_games

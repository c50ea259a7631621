#include "more_games/Z_PanelPieces.h"

#include "more_games/CrossPromotion.h"
#include "platform/display/Bitmap.h"
#include "platform/display/ScreenCover.h"

namespace more_games {

std::shared_ptr<platform::Sprite> Z_PanelPieces::dimmer(double width, double height) {
    // Off the stage it is the area's rectangle about the area's centre; on the stage the cover
    // stretches it over the whole visible area, however the part is placed.
    auto overlay = platform::make<platform::ScreenCover>();
    overlay->setName("overlay");
    overlay->graphics().beginFill(0x000000, 1.0);
    overlay->graphics().drawRect(-width / 2, -height / 2, width, height);
    overlay->graphics().endFill();
    overlay->moveTo(width / 2, height / 2);
    return overlay;
}

std::shared_ptr<platform::Sprite> Z_PanelPieces::closeMark(double scale, double& width) {
    auto holder = platform::make<platform::Sprite>();
    holder->setName("close_mc");
    width = 0;
    if (auto& art = CrossPromotion::assets) {
        auto mark = platform::make<platform::Bitmap>(art->close_button, true);
        mark->setScale(scale);
        holder->addChild(mark);
        width = mark->width();
    }
    return holder;
}

void Z_PanelPieces::stop(std::vector<std::shared_ptr<Z_AnimationObject>>& animations) {
    auto running = std::move(animations);
    animations.clear();
    for (const auto& a : running)
        if (a && a->active) a->kill();
}

}  // namespace more_games

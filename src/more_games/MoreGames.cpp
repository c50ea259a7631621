#include "more_games/MoreGames.h"

#include "more_games/CrossPromotion.h"
#include "platform/core/Log.h"
#include "platform/display/TextField.h"

namespace more_games {

MoreGames::MoreGames() { setName("moreGames"); }

void MoreGames::start(double width, double height) {
    gameWidth_ = width;
    gameHeight_ = height;
    draw();
}

bool MoreGames::showMoreGames(platform::DisplayObjectContainer* parent) {
    if (!ready_ || !parent) return false;
    active_ = true;
    parent->addChild(std::static_pointer_cast<platform::DisplayObject>(self()));
    return true;
}

void MoreGames::close() {
    active_ = false;
    if (auto* p = parent()) p->removeChild(this);
    platform::Event closed{std::string(CrossPromotion::EVENT_CLOSE)};
    dispatchEvent(closed);
}

void MoreGames::destroy() {
    active_ = false;
    setVisible(false);
    removeAllListeners();
    if (auto* p = parent()) p->removeChild(this);
    removeChildren();
}

void MoreGames::draw() {
    graphics().clear();
    removeChildren();
    graphics().beginFill(0x000000, 0.6);
    graphics().drawRect(0, 0, gameWidth_, gameHeight_);
    graphics().beginFill(0xFFFFFF);
    graphics().lineStyle(4, 0xFFD801);
    graphics().drawRoundRect(40, 120, gameWidth_ - 80, gameHeight_ - 240, 36);
    auto text = platform::make<platform::TextField>();
    text->setFieldSize(gameWidth_ - 80, 60);
    text->moveTo(40, 160);
    platform::TextFormat format;
    format.size = 44;
    format.bold = true;
    format.color = 0x333333;
    format.align = platform::TextAlign::Center;
    text->setDefaultTextFormat(format);
    text->setText(CAPTION);
    addChild(text);
}

}  // namespace more_games

#include "more_games/Interstitial.h"

#include "more_games/CrossPromotion.h"
#include "platform/core/Log.h"
#include "platform/display/TextField.h"

namespace more_games {

Interstitial::Interstitial() { setName("interstitial"); }

void Interstitial::preload(double width, double height) {
    gameWidth_ = width;
    gameHeight_ = height;
    draw();
}

void Interstitial::showR(platform::DisplayObjectContainer* parent) { show(parent, 0); }

bool Interstitial::show(platform::DisplayObjectContainer* parent, int) {
    if (!ready_) {
        platform::Log::write("#CrossPromotion# Interstitials not ready");
        return false;
    }
    if (!parent) return false;
    active_ = true;
    parent->addChild(std::static_pointer_cast<platform::DisplayObject>(self()));
    return true;
}

void Interstitial::close() {
    active_ = false;
    if (auto* p = parent()) p->removeChild(this);
    platform::Event closed{std::string(CrossPromotion::EVENT_CLOSE)};
    dispatchEvent(closed);
}

void Interstitial::destroy() {
    active_ = false;
    setVisible(false);
    removeAllListeners();
    if (auto* p = parent()) p->removeChild(this);
    removeChildren();
}

void Interstitial::draw() {
    graphics().clear();
    removeChildren();
    graphics().beginFill(0x000000, 0.6);
    graphics().drawRect(0, 0, gameWidth_, gameHeight_);
    graphics().beginFill(0xFFD801);
    graphics().drawRoundRect(gameWidth_ / 2 - 250, gameHeight_ / 2 - 450, 500, 900, 35);
    auto text = platform::make<platform::TextField>();
    text->setFieldSize(500, 60);
    text->moveTo(gameWidth_ / 2 - 250, gameHeight_ / 2 - 30);
    platform::TextFormat format;
    format.size = 40;
    format.bold = true;
    format.align = platform::TextAlign::Center;
    text->setDefaultTextFormat(format);
    text->setText(CAPTION);
    addChild(text);
}

}  // namespace more_games

#include "com/screens/shopScreen.h"

#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "platform/display/TextField.h"

namespace com::screens {

using com::data::Repository;

namespace {

std::shared_ptr<platform::TextField> caption(const std::string& text, double x, double y, double w, double size,
                                             std::uint32_t colour) {
    auto field = platform::make<platform::TextField>();
    platform::TextFormat format;
    format.size = size;
    format.bold = true;
    format.color = colour;
    format.align = platform::TextAlign::Center;
    field->setDefaultTextFormat(format);
    field->setFieldSize(w, size * 1.5);
    field->moveTo(x, y);
    field->setText(text);
    field->setMouseEnabled(false);
    field->setSelectable(false);
    return field;
}

std::shared_ptr<platform::Sprite> button(std::string_view name, const std::string& text, double x, double y, double w,
                                         double h, std::uint32_t colour) {
    auto b = platform::make<platform::Sprite>();
    b->setName(std::string(name));
    b->graphics().lineStyle(4, 0xFFFFFF);
    b->graphics().beginFill(colour);
    b->graphics().drawRoundRect(0, 0, w, h, 30);
    b->moveTo(x, y);
    b->setButtonMode(true);
    b->addChild(caption(text, 0, h / 2 - 20, w, 28, 0xFFFFFF));
    return b;
}

}  // namespace

shopScreen::shopScreen() {
    graphics().beginFill(0x000000, 0.55);
    graphics().drawRect(-400, -400, 1520, 2080);
    graphics().beginFill(0xFFF3E0);
    graphics().lineStyle(6, 0xFF9800);
    graphics().drawRoundRect(80, 300, 560, 680, 40);
    addChild(caption(std::string(TITLE), 80, 340, 560, 48, 0xE65100));
    addChild(caption("(stand-in)", 80, 420, 560, 28, 0x8D6E63));
    alertPannel = platform::make<platform::Sprite>();
    alertPannel->setName(std::string(ALERT_PANNEL));
    alertPannel->addChild(button(GOTO_VILLAGE, "To the village", 200, 700, 320, 100, 0x43A047));
    addChild(alertPannel);
    closeBtn = button(CLOSE_BTN, "X", 560, 270, 100, 100, 0xE53935);
    addChild(closeBtn);
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &shopScreen::onAddedToStage));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &shopScreen::onRemovedFromStage));
}

std::shared_ptr<platform::DisplayObject> shopScreen::gotoVillage() const {
    return alertPannel ? alertPannel->getChildByName(GOTO_VILLAGE) : nullptr;
}

void shopScreen::onAddedToStage() {
    Repository::shopActive = true;
    codeIgniter::hideBanner();
}

void shopScreen::onRemovedFromStage() {
    Repository::shopActive = false;
    codeIgniter::showBanner();
}

}  // namespace com::screens

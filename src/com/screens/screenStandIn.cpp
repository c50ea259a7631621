/*
 * Builds a simple screen in code: a coloured background, centred text, a more-games button, a back
 * button and a closing transition. The constructor sets up everything, taking buttons from the
 * library where it has them and drawing plain ones otherwise. Back starts the transition, whose
 * closing event tears the screen down and then runs the two callbacks in the order chosen at
 * construction. Teardown can also be called by itself, and then no callback runs.
 */
#include "com/screens/screenStandIn.h"

#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/utils/menuButtons.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/tween/Tween.h"
#include "tranzitionAnim.h"

namespace com::screens {

using com::data::Repository;
using platform::MouseEvent;

namespace {

// Makes a line centred across a width of 720, with a height of one and a half times the type size:
// size 56 gives a field 84 high. It ignores the mouse, so it doesn't take clicks meant for what
// lies under it.
std::shared_ptr<platform::TextField> label(const std::string& text, double y, double size, std::uint32_t colour) {
    auto field = platform::make<platform::TextField>();
    platform::TextFormat format;
    format.size = size;
    format.bold = true;
    format.color = colour;
    format.align = platform::TextAlign::Center;
    field->setDefaultTextFormat(format);
    field->setFieldSize(720, size * 1.5);
    field->moveTo(0, y);
    field->setText(text);
    field->setMouseEnabled(false);
    field->setSelectable(false);
    return field;
}

// A labelled round button drawn in code, for art that lacks one.
std::shared_ptr<platform::Sprite> plainButton(std::string_view name, const std::string& text, double x, double y,
                                              double w, double h, std::uint32_t colour) {
    auto button = platform::make<platform::Sprite>();
    button->setName(std::string(name));
    button->graphics().lineStyle(4, 0xFFFFFF);
    button->graphics().beginFill(colour);
    button->graphics().drawRoundRect(0, 0, w, h, 30);
    button->moveTo(x, y);
    button->setButtonMode(true);
    auto caption = label(text, h / 2 - 20, 28, 0xFFFFFF);
    // Narrows the field from 720 to the button's width, so the centred text sits in the middle of
    // the button and not far to its right.
    caption->setFieldSize(w, 42);
    caption->setX(0);
    button->addChild(caption);
    return button;
}

}  // namespace

screenStandIn::screenStandIn(std::string title, std::uint32_t colour, std::function<void()> toVillage,
                             std::function<void()> destroyParent, Order order)
    : title_(std::move(title)), toVillage_(std::move(toVillage)), destroyParent_(std::move(destroyParent)), order_(order) {
    setName(title_);
    graphics().beginFill(colour);
    // Reaches 400 past every side of a 720 x 1280 area: -400 + 1520 is 720 + 400, and -400 + 2080
    // is 1280 + 400.
    graphics().drawRect(-400, -400, 1520, 2080);
    addChild(label(title_, 560, 56, 0xFFFFFF));
    addChild(label(std::string(STAND_IN), 650, 32, 0xFFFFFF));
    if (auto art = platform::Library::current().create(MORE_GAMES_SYMBOL)) moreGamesBtn = art;
    else moreGamesBtn = plainButton(MORE_GAMES_BTN, "More", 588, 170, 120, 80, 0x3366CC);
    moreGamesBtn->setName(std::string(MORE_GAMES_BTN));
    // Only a button still at the origin is moved, so the drawn one keeps its place. The point is
    // the drawn button's centre: 588 + 120 / 2 = 648 and 170 + 80 / 2 = 210.
    if (moreGamesBtn->x() == 0 && moreGamesBtn->y() == 0) moreGamesBtn->moveTo(648, 210);
    addChild(moreGamesBtn);
    moreGamesBtn->addEventListener(MouseEvent::CLICK, platform::listener(this, &screenStandIn::onMoreGames));
    if (platform::Library::current().has(com::utils::menuButtons::SYMBOL)) {
        menuButoane = platform::make<com::utils::menuButtons>();
        menuButoane->setName(std::string(com::utils::menuButtons::INSTANCE_NAME));
        menuButoane->moveTo(72, 506);
        addChild(menuButoane);
        backButton_ = menuButoane->backBtn();
    }
    // Covers both a library without the menu and a menu that gives no back button, so backButton_
    // is set from here on.
    if (!backButton_) {
        backButton_ = plainButton(BACK_BTN, "Back", 20, 1160, 160, 90, 0xCC3366);
        addChild(backButton_);
    }
    backButton_->addEventListener(MouseEvent::CLICK, platform::listener(this, &screenStandIn::backClicked));
    tranzition_mc = platform::make<tranzitionAnim>();
    tranzition_mc->setName(std::string(TRANZITION_MC));
    addChild(tranzition_mc);
}

screenStandIn::~screenStandIn() = default;

void screenStandIn::addLine(const std::string& text, double y, double size) {
    auto line = label(text, y, size, 0xFFFFFF);
    // Index 1 is just above the title and below the buttons and the transition; a later line goes
    // in under the earlier ones. It relies on the children added by the constructor, so call it
    // before teardown.
    addChildAt(line, 1);
}

void screenStandIn::onMoreGames() { codeIgniter::showMoreGames(); }

void screenStandIn::backClicked() {
    if (leaving_ || tornDown_) return;
    leaving_ = true;
    Repository::showMG = true;
    // Raises the transition above everything added since, so that it covers the whole screen.
    addChild(tranzition_mc);
    tranzition_mc->addEventListener(CLOSED, platform::listener(this, &screenStandIn::onClosed));
    tranzition_mc->gotoAndPlay(platform::Value(std::string(CLOSE)));
}

void screenStandIn::onClosed() {
    auto keep = self();  // the destroy callback drops the hub's reference
    Repository::showMG = false;
    auto toVillage = std::move(toVillage_);
    auto destroyParent = std::move(destroyParent_);
    // A moved-from std::function has no specified content, so the members are emptied explicitly.
    // A repeated closing event then finds nothing to call.
    toVillage_ = nullptr;
    destroyParent_ = nullptr;
    // Teardown comes before the callbacks, so they run with this screen already emptied and its
    // listeners removed.
    teardown();
    if (order_ == Order::DestroyFirst) {
        if (destroyParent) destroyParent();
        if (toVillage) toVillage();
    } else {
        if (toVillage) toVillage();
        if (destroyParent) destroyParent();
    }
}

void screenStandIn::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // Only this screen's tweens: another module's may be running.
    platform::Tween::killTweensOfSubtree(*this);
    if (tranzition_mc) {
        tranzition_mc->removeEventListener(CLOSED, platform::listener(this, &screenStandIn::onClosed));
        tranzition_mc->stop();
    }
    if (backButton_) backButton_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &screenStandIn::backClicked));
    if (moreGamesBtn) moreGamesBtn->removeEventListener(MouseEvent::CLICK, platform::listener(this, &screenStandIn::onMoreGames));
    // The shared menu reference is cleared only if that menu sits inside this screen; one
    // belonging to another screen is kept. This must come before removeChildren, after which
    // contains would no longer find it.
    auto menu = Repository::CURRENT_MENU.lock();
    if (menu && contains(menu.get())) Repository::CURRENT_MENU.reset();
    removeChildren();
}

}  // namespace com::screens

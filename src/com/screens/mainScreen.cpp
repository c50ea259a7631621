#include "com/screens/mainScreen.h"

#include <array>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/utils/elementsCookie.h"
#include "com/utils/menuButtons.h"
#include "gift_system/Gifts_Manager.h"
#include "platform/core/Log.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/tween/Tween.h"
#include "tranzitionAnim.h"

namespace com::screens {

using com::data::Repository;
using platform::MouseEvent;

namespace {

struct Building {
    std::string_view name;
    const char* caption;
    std::string_view state;  // "" for a building that does not leave
    double x, y;
    std::uint32_t colour;
};

constexpr std::array<Building, 8> BUILDINGS{{
    {mainScreen::CHARACTER_SELECT, "Dolls", "playerSelectScreen", 190, 300, 0x8E24AA},
    {mainScreen::STYLING_SALON, "Make-up", "makeupScreen", 450, 300, 0xD81B60},
    {mainScreen::DRESS_SALON, "Dresses", "dressupScreen", 190, 470, 0xC2185B},
    {mainScreen::HAIR_SALON, "Hair", "cleanupScreen", 450, 470, 0x00897B},
    {mainScreen::PHOTO_SALON, "Photo", "photoScreen", 190, 640, 0x5E35B1},
    {mainScreen::MUSIC_FLOOR, "Music floor", "MiniGameScreen", 450, 640, 0xF57C00},
    {mainScreen::STORE_BUTTON, "Store", "", 190, 810, 0xFF8F00},
    {mainScreen::PROMO_BUTTON, "Billboard", "", 450, 810, 0x1E88E5},
}};

// The hub operation for the state a building leaves to.
std::string_view hubOperation(std::string_view state) {
    if (state == "playerSelectScreen") return "addPlayerSelect";
    if (state == "cleanupScreen") return "addCleanupScreen";
    if (state == "dressupScreen" || state == "makeupScreen") return "addDressupScreen";
    if (state == "photoScreen") return "addPhotoScreen";
    if (state == "MiniGameScreen") return "addMusicFloorScreen";
    return "";
}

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

std::shared_ptr<platform::Sprite> box(std::string_view name, const std::string& text, double x, double y, double w,
                                      double h, std::uint32_t colour) {
    auto b = platform::make<platform::Sprite>();
    b->setName(std::string(name));
    b->graphics().lineStyle(4, 0xFFFFFF);
    b->graphics().beginFill(colour);
    b->graphics().drawRoundRect(0, 0, w, h, 30);
    b->moveTo(x, y);
    b->setButtonMode(true);
    b->addChild(caption(text, 0, h / 2 - 22, w, 32, 0xFFFFFF));
    return b;
}

}  // namespace

mainScreen::mainScreen() {
    setName("villageScreen");
    Repository::GAME_STATE = std::string(VILLAGE_SCREEN);
    graphics().beginFill(0x7CB342);
    graphics().drawRect(-400, -400, 1520, 2080);
    graphics().beginFill(0x81D4FA);
    graphics().drawRect(-400, -400, 1520, 640);
    addChild(caption("VILLAGE", 0, 1000, 720, 56, 0xFFFFFF));
    addChild(caption("(stand-in)", 0, 1090, 720, 30, 0xFFFFFF));

    container_ = platform::make<platform::Sprite>();
    container_->setName(std::string(CONTAINER_MC));
    for (const auto& b : BUILDINGS) container_->addChild(box(b.name, b.caption, b.x, b.y, 230, 140, b.colour));
    giftText_ = caption("0", 560, 960, 140, 40, 0xFFEB3B);
    giftText_->setName(std::string(GIFT_TEXT));
    container_->addChild(giftText_);
    addChild(container_);
    container_->addEventListener(MouseEvent::CLICK, platform::listener(this, &mainScreen::onBuildingClick));

    auto bar = platform::make<platform::Sprite>();
    bar->setName(std::string(TASK_BAR));
    bar->graphics().beginFill(0x000000, 0.4);
    bar->graphics().drawRoundRect(170, 40, 380, 90, 40);
    tasksText_ = caption("", 170, 62, 380, 36, 0xFFFFFF);
    tasksText_->setName(std::string(TASKS_TXT));
    bar->addChild(tasksText_);
    auto badge = platform::make<platform::Sprite>();
    badge->setName(std::string(TASK_NUMBER_BTN));
    badge->graphics().beginFill(0xE53935);
    badge->graphics().drawCircle(560, 60, 30);
    tasksLeftText_ = caption("", 530, 40, 60, 30, 0xFFFFFF);
    tasksLeftText_->setName(std::string(TASKS_LEFT_TXT));
    badge->addChild(tasksLeftText_);
    bar->addChild(badge);
    taskBadge_ = badge;
    addChild(bar);

    if (auto art = platform::Library::current().create(MORE_GAMES_SYMBOL)) moreGamesBtn = art;
    else moreGamesBtn = box(MORE_GAMES_BTN, "More", -60, -40, 120, 80, 0x3366CC);
    moreGamesBtn->setName(std::string(MORE_GAMES_BTN));
    if (platform::Library::current().has(com::utils::menuButtons::SYMBOL)) {
        menuButoane = platform::make<com::utils::menuButtons>();
        menuButoane->setName(std::string(com::utils::menuButtons::INSTANCE_NAME));
    }
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &mainScreen::onAddedToStage));
}

mainScreen::~mainScreen() = default;

void mainScreen::addIgniter(std::shared_ptr<platform::Object> hub) { igniter_ = hub; }

platform::Value mainScreen::igniterCall(std::string_view name, const platform::List& args) {
    auto hub = igniter_.lock();
    if (!hub || !hub->hasMethod(name)) {
        platform::Log::write(std::string(NOT_FOUND) + std::string(name));
        return {};
    }
    return hub->callMethod(name, args);
}

void mainScreen::onAddedToStage() {
    if (setUp_) return;
    setUp_ = true;
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &mainScreen::onAddedToStage));
    resetBarData();
    giftText_->setText(std::to_string(DocumentClass::myGifts ? DocumentClass::myGifts->getGifts() : 0));
    auto hub = igniter_.lock();
    const bool first = hub ? hub->getProperty(FIRST_TIME).value_or(platform::Value(true)).toBool() : true;
    if (first) {
        if (hub) hub->setProperty(FIRST_TIME, platform::Value(false));
    } else {
        igniterCall("enterVillageTime");
    }
    moreGamesBtn->moveTo(648, 210);
    moreGamesBtn->addEventListener(MouseEvent::CLICK, platform::listener(this, &mainScreen::onMoreGames));
    addChild(moreGamesBtn);
    if (menuButoane) {
        menuButoane->moveTo(72, 506);
        addChild(menuButoane);
        if (auto back = menuButoane->backBtn()) back->setVisible(false);
    }
    // The opening transition stays above the village's own children.
    if (transition_mc && transition_mc->parent() == this) addChild(transition_mc);
}

void mainScreen::resetBarData() {
    int total = 0;
    if (DocumentClass::myCookieElements) total = DocumentClass::myCookieElements->countOf(com::utils::elementsCookie::TOTAL_UNBLOCKED_PRIZES);
    tasksText_->setText(std::to_string(total) + "/" + std::to_string(Repository::totalElements));
    auto left = DocumentClass::myGifts ? DocumentClass::myGifts->getTasksNumber() : std::nullopt;
    if (left) {
        taskBadge_->setVisible(true);
        tasksLeftText_->setText(std::to_string(*left));
    } else {
        taskBadge_->setVisible(false);
    }
}

void mainScreen::onMoreGames() { igniterCall("showMoreGamesForMe"); }

void mainScreen::onBuildingClick(platform::Event& event) {
    if (leaving_ || destroyed_) return;
    for (auto* target = event.targetAs<platform::DisplayObject>(); target && target != container_.get(); target = target->parent()) {
        for (const auto& b : BUILDINGS) {
            if (target->name() != b.name) continue;
            if (b.name == STORE_BUTTON) igniterCall("openStorePanel");
            else if (b.name == PROMO_BUTTON) igniterCall("showMoreGamesForMe");
            else leaveTo(b.state);
            return;
        }
    }
}

void mainScreen::leaveTo(std::string_view state) {
    Repository::GAME_STATE = std::string(state);
    playTransition();
}

void mainScreen::playTransition() {
    if (leaving_ || destroyed_) return;
    leaving_ = true;
    igniterCall("exitVillageTime");
    if (transition_mc) transition_mc->removeEventListener(CLOSED, platform::listener(this, &mainScreen::onClosed));
    transition_mc = platform::make<tranzitionAnim>();
    transition_mc->setName("transition_mc");
    addChild(transition_mc);
    transition_mc->addEventListener(CLOSED, platform::listener(this, &mainScreen::onClosed));
    transition_mc->gotoAndPlay(platform::Value(std::string(CLOSE)));
}

void mainScreen::onClosed() {
    if (destroyed_) return;
    const auto operation = hubOperation(Repository::GAME_STATE);
    if (!operation.empty()) igniterCall(operation);
    destroyVillage();
}

void mainScreen::destroyVillage() {
    if (destroyed_) return;
    destroyed_ = true;
    auto keep = self();  // the hub drops its reference below
    igniterCall("destroyVillage");
    platform::Tween::killTweensOfSubtree(*this);
    container_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &mainScreen::onBuildingClick));
    moreGamesBtn->removeEventListener(MouseEvent::CLICK, platform::listener(this, &mainScreen::onMoreGames));
    if (transition_mc) {
        transition_mc->removeEventListener(CLOSED, platform::listener(this, &mainScreen::onClosed));
        transition_mc->stop();
    }
    auto menu = Repository::CURRENT_MENU.lock();
    if (menu && contains(menu.get())) Repository::CURRENT_MENU.reset();
}

}  // namespace com::screens

/*
 * Runs the fold-out menu: it animates the buttons, opens the store panel and saves a picture of
 * the parent screen. Coming on the stage records the button homes, folds the menu and wires the
 * taps; leaving it stops the notice timer and fade. Opening and closing share homes_ as the tween
 * targets and also switch the banner and Repository::menuActive. The panel path swaps
 * Repository::GAME_STATE and puts it back on close. The save path hides controls, takes the
 * picture, restores them and shows a timed notice.
 */
#include "com/utils/menuButtons.h"

#include "com/sounds/SoundSwitch.h"

#include "com/data/Repository.h"
#include "com/screens/shopScreen.h"
#include "com/sounds/FxSound.h"
#include "com/sounds/MusicSound.h"
#include "com/utils/BasicButon.h"
#include "com/utils/saveJpg.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/net/LinkOpener.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"

namespace com::utils {

using com::data::Repository;
using platform::DisplayObject;
using platform::Event;
using platform::MouseEvent;
using platform::TweenOptions;

namespace {

// The buttons that move when the menu folds. The menu button and the background keep their places,
// so they are not listed.
constexpr std::string_view FANNED[] = {menuButtons::RATE_BTN, menuButtons::SHOP_BTN, menuButtons::SOUND_BTN,
                                       menuButtons::SAVE_BTN, menuButtons::BACK_BTN};

}  // namespace

menuButtons::menuButtons() {
    // Made by another library than the current one, that library builds the content.
    if (platform::Library::current().has(SYMBOL)) platform::Library::current().buildInto(*this, SYMBOL);
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &menuButtons::onAddedToStage));
}

// A running notice timer has a listener bound to this menu, so it is stopped before the menu goes.
menuButtons::~menuButtons() {
    if (myTimer) myTimer->stop();
}

void menuButtons::registerSymbol() { platform::Library::registerClass<menuButtons>(std::string(SYMBOL)); }

// Gives null when the clip has no such child, which is why callers test the result.
std::shared_ptr<DisplayObject> menuButtons::part(std::string_view name) const { return platform::child<DisplayObject>(*this, name); }

std::shared_ptr<DisplayObject> menuButtons::backBtn() const { return part(BACK_BTN); }

void menuButtons::onAddedToStage(Event&) {
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &menuButtons::onRemovedFromStage));
    menuOpened = false;
    // Remembered so that closeStorePanel can restore the state after the panel has set it to
    // "shopScreen".
    myState = Repository::GAME_STATE;

    const double half = stage() ? stage()->stageWidth() / 2.0 : platform::Stage::DESIGN_WIDTH / 2.0;
    const double shift = BasicButon::edgeShift();
    // Moves the menu outward, toward the nearer side. On a stage 720 wide with a shift of 20, a
    // menu at x 100 goes to 80 and one at 600 goes to 620.
    setX(x() < half ? x() - shift : x() + shift);

    if (Repository::GAME_STATE == VILLAGE_SCREEN) {
        // Visibility is separate from alpha, so the later tweens to alpha 1 do not bring this
        // button back.
        if (auto back = backBtn()) back->setVisible(false);
    }
    // Homes must be recorded before closeMenu, which starts moving the buttons away and needs the
    // rate button's home as the target for the back button.
    for (auto name : FANNED) {
        if (auto b = part(name)) homes_[std::string(name)] = Home{b->x(), b->y()};
    }
    closeMenu();

    showSoundFrame();
    if (auto b = part(MENU_BTN)) b->addEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onMenuTap));
    if (auto b = part(BG)) b->addEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onMenuTap));
    if (auto b = part(RATE_BTN)) b->addEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onRateTap));
    if (auto b = part(SHOP_BTN)) b->addEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onShopTap));
    if (auto b = part(SOUND_BTN)) b->addEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onSoundTap));
    if (auto b = part(SAVE_BTN)) b->addEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onSaveTap));
}

void menuButtons::onRemovedFromStage(Event&) {
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &menuButtons::onRemovedFromStage));
    if (auto b = part(MENU_BTN)) b->removeEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onMenuTap));
    if (auto b = part(RATE_BTN)) b->removeEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onRateTap));
    if (auto b = part(SHOP_BTN)) b->removeEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onShopTap));
    if (auto b = part(SOUND_BTN)) b->removeEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onSoundTap));
    if (auto b = part(SAVE_BTN)) b->removeEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onSaveTap));
    // Nothing of the notice may run once its screen is leaving. The notice itself stays with
    // the screen, which is going anyway: taking it off now would free it in the middle of the
    // stage-removal walk.
    if (myTimer) {
        myTimer->stop();
        myTimer.reset();
    }
    if (savingScreen) {
        platform::Tween::killTweensOf(savingScreen.get());
        savingScreen.reset();
    }
}

void menuButtons::onMenuTap(Event&) {
    if (menuOpened) closeMenu();
    else openMenu();
}

void menuButtons::tweenTo(std::string_view name, double x, double y, double alpha) const {
    if (auto b = part(name)) {
        platform::Tween::to(b, TWEEN_SECONDS, TweenOptions().set("x", x).set("y", y).set("alpha", alpha));
    }
}

// Sends each button that has a recorded home back there at full alpha. The background was made
// invisible on closing, so it has to be made visible before its fade can be seen.
void menuButtons::openMenu() {
    menuOpened = true;
    for (auto name : FANNED) {
        auto it = homes_.find(name);
        if (it != homes_.end()) tweenTo(name, it->second.ix, it->second.iy, 1.0);
    }
    if (auto bg = part(BG)) {
        bg->setVisible(true);
        platform::Tween::to(bg, TWEEN_SECONDS, TweenOptions().set("alpha", 1.0));
    }
    screenServices::hideBanner();
    Repository::menuActive = true;
}

// Gathers four buttons on the menu button and fades them out. The back button stays usable while
// the menu is folded: it moves to the rate button's home at full alpha. With the menu button at
// (40, 60) and the rate home at (40, 160), the four end at (40, 60) and the back button at (40,
// 160).
void menuButtons::closeMenu() {
    menuOpened = false;
    double mx = 0.0, my = 0.0;
    if (auto m = part(MENU_BTN)) {
        mx = m->x();
        my = m->y();
    }
    for (auto name : {RATE_BTN, SHOP_BTN, SOUND_BTN, SAVE_BTN}) tweenTo(name, mx, my, 0.0);
    if (auto rate = homes_.find(RATE_BTN); rate != homes_.end()) tweenTo(BACK_BTN, rate->second.ix, rate->second.iy, 1.0);
    if (auto bg = part(BG)) {
        // The background vanishes at once, but the tween still brings its alpha to 0, from where
        // the next opening fades it in.
        platform::Tween::to(bg, TWEEN_SECONDS, TweenOptions().set("alpha", 0.0));
        bg->setVisible(false);
    }
    Repository::menuActive = false;
    screenServices::showBanner();
}

void menuButtons::showSoundFrame() {
    // Frame 2 is the muted picture, used when the effects volume is exactly 0; any other volume
    // shows frame 1.
    if (auto s = platform::child<platform::MovieClip>(*this, SOUND_BTN)) s->gotoAndStop(Repository::FX_VOLUME == 0 ? 2 : 1);
}

void menuButtons::onSoundTap(Event&) {
    // The toggle comes first because showSoundFrame reads the volume afterwards.
    com::sounds::SoundSwitch::toggle();
    showSoundFrame();
}

void menuButtons::onRateTap(Event&) { (void)platform::LinkOpener::current().open(RATE_URL); }

void menuButtons::onShopTap(Event&) {
    auto screen = parentShared();
    if (!screen) return;
    if (myStorePanel) {
        // One panel per menu: a second tap only brings it back on top.
        if (myStorePanel->parent() == screen.get()) screen->addChild(myStorePanel);
        return;
    }
    // The global state and CURRENT_MENU let the back key find this menu and close the panel. Both
    // are put back in closeStorePanel.
    Repository::GAME_STATE = SHOP_SCREEN;
    Repository::CURRENT_MENU = std::static_pointer_cast<menuButtons>(shared_from_this());
    myStorePanel = platform::make<com::screens::shopScreen>();
    screen->addChild(myStorePanel);
    if (auto close = platform::child<DisplayObject>(*myStorePanel, CLOSE_BTN)) {
        close->addEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onStorePanelClose));
    }
}

void menuButtons::closeStorePanel(Event&) { closeStorePanel(); }

void menuButtons::onStorePanelClose(Event&) { closeStorePanel(); }

// Shared end of the close button and the back key. The member is emptied before the panel leaves
// its parent, so a nested call returns at the first line, while the local pointer keeps the panel
// alive until its listener is removed.
void menuButtons::closeStorePanel() {
    if (!myStorePanel) return;
    auto panel = std::move(myStorePanel);
    myStorePanel.reset();
    Repository::GAME_STATE = myState;
    if (auto* p = panel->parent()) p->removeChild(panel);
    if (auto close = platform::child<DisplayObject>(*panel, CLOSE_BTN)) {
        close->removeEventListener(MouseEvent::CLICK, platform::listener(this, &menuButtons::onStorePanelClose));
    }
    // Cleared only if it still points here, so another menu's entry survives.
    if (Repository::CURRENT_MENU.lock().get() == this) Repository::CURRENT_MENU.reset();
}

// The dress-up and make-up lists differ only in the holder: "makeupScreen" gives
// "makeupButtonsHolder", "dressupScreen" gives "dressupButtonsHolder". An empty list tells
// onSaveTap to take no picture.
std::vector<std::string> menuButtons::controlsHiddenFor(std::string_view state) {
    if (state == DRESSUP_SCREEN || state == MAKEUP_SCREEN) {
        return {"moreGamesBtn", "slider", state == MAKEUP_SCREEN ? "makeupButtonsHolder" : "dressupButtonsHolder",
                "bgSlider", "mySlider"};
    }
    if (state == CLEANUP_SCREEN || state == PLAYER_SELECT_SCREEN || state == VILLAGE_SCREEN) return {"moreGamesBtn"};
    if (state == PHOTO_SCREEN) {
        return {"pers1Btn", "pers2Btn", "pers3Btn", "saveBtn", "bgBtn", "stickerSlider", "slider", "recicle"};
    }
    if (state == MINI_GAME_SCREEN) return {"moreGamesBtn", "output_txt"};
    return {};
}

// Takes the picture with the menu and the listed controls hidden, then shows them again whether or
// not saving worked. The hidden list holds the controls themselves, so restoring needs no second
// search by name.
void menuButtons::onSaveTap(Event&) {
    com::sounds::FxSound::PlaySound(std::string(SAVE_SOUND), 1);
    screenServices::hideBanner();
    const auto names = controlsHiddenFor(Repository::GAME_STATE);
    auto screen = parentShared();
    if (names.empty() || !screen) return;

    // Hide what the picture must not show; a control the screen lacks is skipped.
    struct Hidden {
        std::shared_ptr<DisplayObject> control;
        bool show;  // shown again afterwards
    };
    std::vector<Hidden> hidden;
    setVisible(false);
    for (const auto& name : names) {
        auto control = screen->getChildByName(name);
        if (!control) continue;
        bool show = true;
        // These two sliders may already be hidden, so their state is noted before the change. A
        // slider that was invisible gets show = false and stays hidden afterwards; every other
        // listed control is shown again.
        if (name == "bgSlider" || name == "mySlider") {
            show = control->visible();
            control->extras()[std::string(WAS_VISIBLE)] = show;
        }
        control->setVisible(false);
        hidden.push_back({control, show});
    }

    // Must stay between the hiding above and the restoring below, since the screen is what gets
    // pictured.
    const bool saved = saveJpg::createJPG(100, 720, 1280, screen.get(), Repository::gameId);
    if (saved) {
        // A second save replaces the first notice.
        dropNotice();
        savingScreen = platform::Library::current().createAs<platform::MovieClip>(PICTURE_SAVED_SCREEN);
        if (savingScreen) {
            screen->addChild(savingScreen);
            savingScreen->gotoAndStop(NOTICE_FRAME);
        }
        // Started even if the notice clip could not be made, because onNoticeTimer is also what
        // brings the banner back.
        myTimer = platform::make<platform::Timer>(NOTICE_MS, 1);
        myTimer->addEventListener(platform::TimerEvent::TIMER, platform::listener(this, &menuButtons::onNoticeTimer));
        myTimer->start();
    } else {
        platform::trace(NOTICE_FAILED);
    }

    setVisible(true);
    for (auto& h : hidden) {
        if (h.show) h.control->setVisible(true);
    }
}

// Ends the three-second wait: the notice starts a one-second fade and the banner returns at the
// same moment, without waiting for the fade.
void menuButtons::onNoticeTimer(Event&) {
    if (myTimer) {
        myTimer->stop();
        myTimer.reset();
    }
    if (savingScreen) {
        // The fade can outlast both the menu and the notice, so the callback holds weak pointers
        // and checks each before use.
        std::weak_ptr<menuButtons> self = std::static_pointer_cast<menuButtons>(shared_from_this());
        std::weak_ptr<platform::MovieClip> notice = savingScreen;
        platform::Tween::to(savingScreen, NOTICE_FADE_SECONDS, TweenOptions().set("alpha", 0.0).onComplete([self, notice] {
            auto n = notice.lock();
            if (!n) return;
            if (auto* p = n->parent()) p->removeChild(n);
            // A later save may have put a new notice in savingScreen; the comparison keeps this
            // callback from clearing that one.
            if (auto menu = self.lock(); menu && menu->savingScreen == n) menu->savingScreen.reset();
        }));
    }
    screenServices::showBanner();
}

// Clears the old notice before a new one is shown. If its timer kept running, a second save two
// seconds after the first would see its notice start to fade after one second instead of three.
// Unlike onRemovedFromStage, this also takes the clip off its parent, since the screen stays.
void menuButtons::dropNotice() {
    if (myTimer) {
        myTimer->stop();
        myTimer.reset();
    }
    if (savingScreen) {
        platform::Tween::killTweensOf(savingScreen.get());
        if (auto* p = savingScreen->parent()) p->removeChild(savingScreen);
        savingScreen.reset();
    }
}

}  // namespace com::utils

namespace {
// The screens' nested menus are built as this class from the first library load on.
[[maybe_unused]] const bool menuRegistered = (com::utils::menuButtons::registerSymbol(), true);
}  // namespace

#pragma once
// The fold-out menu of every screen but the title screen (library clip "menuButoanee", placed
// in the screens as "menuButoane"): a tap on its menu button fans out the rate, store panel,
// sound, save-picture and back buttons. The back button belongs to the screen, which wires
// its own leaving action to it; the menu only moves it. While open the menu sets menuActive.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
class Timer;
}  // namespace platform

namespace com::screens {
class shopScreen;
}

namespace com::utils {

class menuButtons : public platform::MovieClip {
public:
    static constexpr std::string_view SYMBOL = "menuButoanee";
    static constexpr std::string_view INSTANCE_NAME = "menuButoane";
    // Editor children.
    static constexpr std::string_view MENU_BTN = "menuBtn";
    static constexpr std::string_view RATE_BTN = "rateBtn";
    static constexpr std::string_view SHOP_BTN = "shopBtn";
    static constexpr std::string_view SOUND_BTN = "soundBtn";
    static constexpr std::string_view SAVE_BTN = "saveBtn";
    static constexpr std::string_view BACK_BTN = "backBtn";
    static constexpr std::string_view BG = "bg";
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    // The notice, its frame and its timing.
    static constexpr std::string_view PICTURE_SAVED_SCREEN = "pictureSavedScreen";
    static constexpr int NOTICE_FRAME = 2;
    static constexpr double NOTICE_MS = 3000.0;
    static constexpr double NOTICE_FADE_SECONDS = 1.0;
    static constexpr double TWEEN_SECONDS = 0.5;
    // Strings of the game.
    static constexpr std::string_view RATE_URL = "market://details?id=air.veraziduda.brisomel";
    static constexpr std::string_view SAVE_SOUND = "saveSound";
    static constexpr std::string_view SHOP_SCREEN = "shopScreen";
    static constexpr std::string_view VILLAGE_SCREEN = "villageScreen";
    static constexpr std::string_view DRESSUP_SCREEN = "dressupScreen";
    static constexpr std::string_view MAKEUP_SCREEN = "makeupScreen";
    static constexpr std::string_view CLEANUP_SCREEN = "cleanupScreen";
    static constexpr std::string_view PHOTO_SCREEN = "photoScreen";
    static constexpr std::string_view PLAYER_SELECT_SCREEN = "playerSelectScreen";
    static constexpr std::string_view MINI_GAME_SCREEN = "MiniGameScreen";
    static constexpr std::string_view WAS_VISIBLE = "wasVisible";
    static constexpr std::string_view NOTICE_FAILED = "menuButoane: the picture did not reach the gallery, no notice";

    menuButtons();
    ~menuButtons() override;
    [[nodiscard]] std::string className() const override { return "menuButtons"; }

    // Closes the store panel this menu opened (from its close button, or the back key in
    // "shopScreen" through CURRENT_MENU); nothing when there is none.
    void closeStorePanel();
    void closeStorePanel(platform::Event& event);

    // The screen's back button.
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> backBtn() const;

    // The controls hidden for the picture in a screen state, by name, in the order they are
    // hidden; empty for states that save nothing.
    [[nodiscard]] static std::vector<std::string> controlsHiddenFor(std::string_view gameState);
    // Binds this class to its library symbol, so the screens' nested menus are menus.
    static void registerSymbol();

    bool menuOpened = false;
    std::string myState;
    std::shared_ptr<com::screens::shopScreen> myStorePanel;
    std::shared_ptr<platform::MovieClip> savingScreen;
    std::shared_ptr<platform::Timer> myTimer;

    // A fanned button's home position, recorded when the menu comes on the stage.
    struct Home {
        double ix = 0.0;
        double iy = 0.0;
    };
    [[nodiscard]] const std::map<std::string, Home, std::less<>>& homes() const { return homes_; }

private:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onMenuTap(platform::Event& event);
    void openMenu();
    void closeMenu();
    void onSoundTap(platform::Event& event);
    void onRateTap(platform::Event& event);
    void onShopTap(platform::Event& event);
    void onSaveTap(platform::Event& event);
    void onStorePanelClose(platform::Event& event);
    void onNoticeTimer(platform::Event& event);
    void dropNotice();
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> part(std::string_view name) const;
    void tweenTo(std::string_view name, double x, double y, double alpha) const;
    void showSoundFrame();

    std::map<std::string, Home, std::less<>> homes_;
};

}  // namespace com::utils

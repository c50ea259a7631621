#pragma once
// The screen hub: one container, a child of the root, that builds every screen as its own
// child with two callbacks and drops it again, owns the banner rule and the way to the More
// Games panel, opens and closes the store panel, answers the device keys, pause and resume,
// and reacts to the gift system's panel events. The village calls its operations by name
// (callMethod), so each is also registered as a named member.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Sprite.h"

namespace platform {
class Event;
class KeyboardEvent;
class MovieClip;
}  // namespace platform

namespace com::screens {
class introScreen;
class playerSelectScreen;
class mainScreen;
class dressupScreen;
class cleanupScreen;
class photoScreen;
class simonGameScreen;
class shopScreen;
}  // namespace com::screens

class codeIgniter : public platform::Sprite {
public:
    // Screen states the hub reads or writes.
    static constexpr std::string_view INTRO_SCREEN = "introScreen";
    static constexpr std::string_view PLAYER_SELECT_SCREEN = "playerSelectScreen";
    static constexpr std::string_view VILLAGE_SCREEN = "villageScreen";
    static constexpr std::string_view DRESSUP_SCREEN = "dressupScreen";
    static constexpr std::string_view MAKEUP_SCREEN = "makeupScreen";
    static constexpr std::string_view CLEANUP_SCREEN = "cleanupScreen";
    static constexpr std::string_view PHOTO_SCREEN = "photoScreen";
    static constexpr std::string_view MINI_GAME_SCREEN = "MiniGameScreen";
    static constexpr std::string_view SHOP_SCREEN = "shopScreen";
    static constexpr std::string_view STORE_PANEL = "storePanel";
    // Analytics paths.
    static constexpr std::string_view PATH_INTRO = "/intro";
    static constexpr std::string_view PATH_CHARACTER_SELECT = "/character-select";
    static constexpr std::string_view PATH_VILLAGE = "/village";
    static constexpr std::string_view PATH_DRESSUP = "/dressup";
    static constexpr std::string_view PATH_HAIR = "/hair";
    static constexpr std::string_view PATH_PHOTO = "/photo";
    static constexpr std::string_view PATH_MINIGAME = "/minigame";
    // Library names.
    static constexpr std::string_view CHARACTER = "character";
    static constexpr std::string_view MAIN_SCREEN = "MainScreen";
    static constexpr std::string_view CONFIRM_QUIT = "confirmQuitScreenGame";
    static constexpr std::string_view COMING_SOON = "ComingSoonPopup";
    static constexpr std::string_view YES_BTN = "yesBtn";
    static constexpr std::string_view NO_BTN = "noBtn";
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    static constexpr std::string_view ALERT_PANNEL = "alertPannel";
    static constexpr std::string_view GOTO_VILLAGE = "gotoVillage";
    static constexpr std::string_view CONTAINER_MC = "container_mc";
    static constexpr std::string_view GIFT_TEXT = "giftText";
    static constexpr std::string_view TRANSITION_MC = "transition_mc";
    static constexpr std::string_view OPEN = "open";
    // Sounds.
    static constexpr std::string_view BUTTON_SOUND = "buttonSound";
    static constexpr std::string_view SHOW_AWARD_SOUND = "showAwardSound";
    static constexpr std::string_view EXIT_VILLAGE_SOUND = "exitvillagesound";
    // Award analytics.
    static constexpr std::string_view DAILY_TASKS_DONE = "Daily Tasks Done";
    static constexpr std::string_view DAILY_REWARD = "Daily Reward";
    static constexpr std::string_view CLOCK_AWARD = "clock";
    // Task targets.
    static constexpr std::string_view TASK_HAIR = "hair";
    static constexpr std::string_view TASK_STYLING = "styling";
    static constexpr std::string_view TASK_PHOTO = "photo";
    static constexpr std::string_view TASK_FABDRESSES = "fabdresses";
    static constexpr std::string_view TASK_MUSICFLOOR = "musicfloor";

    codeIgniter();
    ~codeIgniter() override;
    [[nodiscard]] std::string className() const override { return "codeIgniter"; }

    // The banner rule and the way to More Games.
    static void hideBanner();
    static void showBanner();
    static void showMoreGames();

    // Building screens.
    void addIntroScreen();
    void addPlayerSelect();
    void addVillage();
    void addDressupScreen();
    void addCleanupScreen();
    void addPhotoScreen();
    void addMusicFloorScreen();
    // Dropping them: off the hub, field cleared; nothing when there is no such screen.
    void destroyIntro();
    void destroyIntroPlayerSelectScreen();
    void destroyVillage();
    void destroyDressupScreen();
    void destroyCleanupScreen();
    void destroyPhotoScreen();
    void destroyMusicFloorScreen();

    void openStorePanel();
    void closeStorePanel();
    void showMoreGamesForMe();
    void enterVillageTime();
    void exitVillageTime();
    void addComingSoon();

    // The task jump: a picked daily task, or the store panel's go-to-village button.
    void taskSelectedGifts(std::string_view target);
    void destroyCurrentScreeen();

    // The number of screens the hub holds (title, doll choice, village, salons, studio, game).
    [[nodiscard]] int screenCount() const;
    [[nodiscard]] bool hasQuitConfirmation() const { return confirmQuit_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<platform::MovieClip>& quitConfirmation() const { return confirmQuit_; }

    // The next village comes straight from the title screen.
    static inline bool fromIntro = true;
    static void resetForTests() { fromIntro = true; }

    std::shared_ptr<com::screens::introScreen> myIntroScreen;
    std::shared_ptr<com::screens::playerSelectScreen> myPlayerSelectScreen;
    std::shared_ptr<com::screens::mainScreen> myVillageScreen;
    std::shared_ptr<com::screens::dressupScreen> myDressupScreen;
    std::shared_ptr<com::screens::cleanupScreen> myCleanupScreen;
    std::shared_ptr<com::screens::photoScreen> myPhotoScreen;
    std::shared_ptr<com::screens::simonGameScreen> gameScreen;
    std::shared_ptr<com::screens::shopScreen> myStorePanel;
    bool firstTimeVillageSeen = true;
    unsigned nextEnterVillageSound = 1;
    bool soundWasOn = true;
    std::function<void()> backFunction;

    [[nodiscard]] std::optional<platform::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const platform::Value& value) override;

private:
    // A hub operation handed to a screen: runs at most once, and never after the hub is gone.
    std::function<void()> callback(void (codeIgniter::*op)());
    void defineOperations();
    void reportScreen(std::string_view path);
    void clearMenuOf(const platform::DisplayObject* screen);
    void removeScreen(const std::shared_ptr<platform::DisplayObject>& screen);

    void onAddedToStage();
    void onKey(platform::KeyboardEvent& event);
    void onBackKey();
    void introBack();
    void onDeactivate();
    void onActivate();

    // The quit confirmation.
    void askToQuit();
    void askToGoBack();
    void hookConfirmation(void (codeIgniter::*yes)(), void (codeIgniter::*no)());
    void unhookConfirmation();
    void quitYes();
    void quitNo();
    void backYes();
    void backNo();
    // Takes down the village's go-back question without an answer.
    void dropGoBackQuestion();

    // Gift system events.
    void onShowTask();
    void onCloseTask();
    void onShowAward();
    void onCloseAward();
    void onShowTimePanel();
    void onCloseTimeScreen();
    void onShowChoseReward();
    void onCloseReward();
    void onClaimReward();
    void onTaskSelected();
    void onGotoVillage();

    void closeComingSoon();

    std::shared_ptr<platform::MovieClip> confirmQuit_;
    std::function<void()> confirmYes_;
    std::function<void()> confirmNo_;
    bool goBackAsked_ = false;  // the question up is the village's go-back one
    std::shared_ptr<platform::DisplayObject> comingSoon_;
    bool paused_ = false;
    bool started_ = false;
};

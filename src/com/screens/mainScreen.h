#pragma once
// The village: the base of the editor clip "MainScreen", a panorama of buildings wider than
// the view that the player drags sideways (container_mc, panned by a drag-to-pan controller
// through the transparent touch zone slide_mask_mc). A tap on a building names the hub
// operation it wants and calls it by that name; over the panorama sit the task bar
// (collection progress and daily tasks left), the gift counter, the info panel, the fold-out
// menu and the More Games button. The hub builds a new village on every return.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/display/MovieClip.h"

class tranzitionAnim;

namespace com::utils {
class menuButtons;
}

namespace trelk::wit {
class SlideController;
}

namespace platform {
class Event;
class TextField;
}  // namespace platform

namespace com::screens {

class AlertPannel;

class mainScreen : public platform::MovieClip {
public:
    static constexpr std::string_view SYMBOL = "MainScreen";
    static constexpr std::string_view INSTANCE_NAME = "villageScreen";
    static constexpr double MAX_X_SLIDE = -680;
    static constexpr double SWEEP_OUT_MS = 3000;
    static constexpr double SWEEP_BACK_MS = 1500;
    static constexpr double MENU_X = 72;
    static constexpr double MENU_Y = 506;
    static constexpr double MORE_GAMES_X = 648;
    static constexpr double MORE_GAMES_Y = 210;

    // Screen states.
    static constexpr std::string_view VILLAGE_SCREEN = "villageScreen";
    static constexpr std::string_view INFO_PANNEL = "infoPannel";
    static constexpr std::string_view MAKEUP_SCREEN = "makeupScreen";
    static constexpr std::string_view CLEANUP_SCREEN = "cleanupScreen";
    static constexpr std::string_view DRESSUP_SCREEN = "dressupScreen";
    static constexpr std::string_view PHOTO_SCREEN = "photoScreen";
    static constexpr std::string_view PLAYER_SELECT_SCREEN = "playerSelectScreen";
    static constexpr std::string_view MINI_GAME_SCREEN = "MiniGameScreen";

    // Placed children.
    static constexpr std::string_view CONTAINER_MC = "container_mc";
    static constexpr std::string_view CHARACTER_SELECT = "characterSelect";
    static constexpr std::string_view FETE = "fete";
    static constexpr std::string_view STYLING_SALON = "stylingSalon";
    static constexpr std::string_view STORE_BUTTON = "storeButton";
    static constexpr std::string_view PROMO_BUTTON = "promoButton";
    static constexpr std::string_view HAIR_SALON = "hairSalon";
    static constexpr std::string_view DRESS_SALON = "dressSalon";
    static constexpr std::string_view PHOTO_SALON = "photoSalon";
    static constexpr std::string_view MUSIC_FLOOR = "musicFloor";
    static constexpr std::string_view STROKE = "stroke";
    static constexpr std::string_view GIFT_TEXT = "giftText";
    static constexpr std::string_view SLIDE_MASK_MC = "slide_mask_mc";
    static constexpr std::string_view TASK_BAR = "taskBar";
    static constexpr std::string_view TASKS_TXT = "tasks_txt";
    static constexpr std::string_view BARA_ELEMENTE = "baraElemente";
    static constexpr std::string_view TASK_NUMBER_BTN = "taskNumberBtn";
    static constexpr std::string_view TASKS_LEFT_TXT = "tasksLeft_txt";
    static constexpr std::string_view HIT_BARA_BTN = "hitBaraBtn";
    static constexpr std::string_view INFO_BTN = "infoBtn";
    static constexpr std::string_view INFO_SCREEN = "infoScreen";
    static constexpr std::string_view BG_INFO = "bgInfo";
    // Children made in code.
    static constexpr std::string_view MORE_GAMES_SYMBOL = "MoreGamesBtn";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view TRANSITION_MC = "transition_mc";

    // The hub, by operation name.
    static constexpr std::string_view FIRST_TIME = "firstTimeVillageSeen";
    static constexpr std::string_view ENTER_VILLAGE_TIME = "enterVillageTime";
    static constexpr std::string_view EXIT_VILLAGE_TIME = "exitVillageTime";
    static constexpr std::string_view OPEN_STORE_PANEL = "openStorePanel";
    static constexpr std::string_view SHOW_MORE_GAMES_FOR_ME = "showMoreGamesForMe";
    static constexpr std::string_view ADD_PLAYER_SELECT = "addPlayerSelect";
    static constexpr std::string_view ADD_CLEANUP_SCREEN = "addCleanupScreen";
    static constexpr std::string_view ADD_DRESSUP_SCREEN = "addDressupScreen";
    static constexpr std::string_view ADD_PHOTO_SCREEN = "addPhotoScreen";
    static constexpr std::string_view ADD_MUSIC_FLOOR_SCREEN = "addMusicFloorScreen";
    static constexpr std::string_view DESTROY_VILLAGE = "destroyVillage";
    static constexpr std::string_view NOT_FOUND = "{!} FUNCTION NOT FOUND ON IGNITER:";

    // Other strings of the game.
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr std::string_view TIME_LEFT_UPDATE = "timeLeftUpdate";
    static constexpr std::string_view BUTTON_SOUND = "buttonSound";
    static constexpr std::string_view SEPARATOR = "/";

    mainScreen();
    ~mainScreen() override;
    [[nodiscard]] std::string className() const override { return "mainScreen"; }

    // Keeps the hub (weakly: the hub owns the village); given none, an empty object.
    void addIgniter(std::shared_ptr<platform::Object> hub);
    // Task bar: collected total of 575, its bar, and the tasks left (badge hidden on a miss).
    void resetBarData();
    // Teardown: the hub's destroyVillage first, then everything the village started. Runs once.
    void destroyVillage();
    // Calls the hub's operation of that name; a name the hub lacks is only logged.
    platform::Value igniterCall(std::string_view name, const platform::List& args = {});
    // Starts leaving to the screen GAME_STATE names. Runs once.
    void playTransition();
    // The panorama's tap, at the stage pointer (the controller calls it as onSliderClick).
    void onSliderClick();

    // The hub in force: the one given, or the stand-in holding firstTimeVillageSeen.
    [[nodiscard]] std::shared_ptr<platform::Object> igniter() const;
    [[nodiscard]] bool leaving() const { return leaving_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    [[nodiscard]] bool sweeping() const { return sweeping_; }
    [[nodiscard]] bool waitingForTimeLeft() const { return waitingForTimeLeft_; }
    [[nodiscard]] bool infoShown() const;

    std::shared_ptr<trelk::wit::SlideController> slideControll;
    std::shared_ptr<tranzitionAnim> transition_mc;
    std::shared_ptr<com::utils::menuButtons> menuButoane;
    std::shared_ptr<platform::DisplayObject> moreGamesBtn;
    std::shared_ptr<AlertPannel> alertPannel;

private:
    void onAddedToStage();
    void startSweep();
    void endSweep();
    void onMoreGames();
    void onTaskBarTap();
    void onTimeLeftUpdate();
    void closeAlert();
    void openInfo();
    void closeInfo();
    void leaveTo(std::string_view state);
    void onClosed();
    void onChildRemoved(platform::Event& event);
    void refreshGiftText();
    [[nodiscard]] bool hits(const std::shared_ptr<platform::DisplayObject>& target, double x, double y) const;

    std::weak_ptr<platform::Object> igniter_;
    std::shared_ptr<platform::Object> noIgniter_;
    std::shared_ptr<platform::DisplayObjectContainer> container_;
    std::shared_ptr<platform::DisplayObject> slideMask_;
    std::shared_ptr<platform::DisplayObjectContainer> taskBar_;
    std::shared_ptr<platform::DisplayObjectContainer> infoScreen_;
    std::shared_ptr<platform::TextField> giftText_;
    std::shared_ptr<platform::TextField> tasksText_;
    std::shared_ptr<platform::TextField> tasksLeftText_;
    std::shared_ptr<platform::DisplayObject> taskBadge_;
    std::shared_ptr<platform::DisplayObject> bar_;
    std::shared_ptr<AlertPannel> retiredPannel_;
    std::string leavingTo_;
    bool setUp_ = false;
    bool sweeping_ = false;
    bool leaving_ = false;
    bool destroyed_ = false;
    bool waitingForTimeLeft_ = false;
};

}  // namespace com::screens

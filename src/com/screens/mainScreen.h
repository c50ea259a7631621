#pragma once
// The village until its own issue completes it: a labelled canvas whose panorama
// container_mc holds one labelled button per building (the names the village's art uses),
// the gift counter giftText, a task bar showing the collection total, the fold-out menu and
// the More Games button. A building tap leaves by the village's protocol: the hub's
// exitVillageTime, a fresh transition from "close", and on "closed" the destination's hub
// operation by name, then the teardown.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/display/MovieClip.h"

class tranzitionAnim;

namespace com::utils {
class menuButtons;
}

namespace platform {
class Event;
class TextField;
}

namespace com::screens {

class mainScreen : public platform::MovieClip {
public:
    static constexpr std::string_view VILLAGE_SCREEN = "villageScreen";
    static constexpr std::string_view CONTAINER_MC = "container_mc";
    static constexpr std::string_view GIFT_TEXT = "giftText";
    static constexpr std::string_view TASK_BAR = "taskBar";
    static constexpr std::string_view TASKS_TXT = "tasks_txt";
    static constexpr std::string_view TASKS_LEFT_TXT = "tasksLeft_txt";
    static constexpr std::string_view TASK_NUMBER_BTN = "taskNumberBtn";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view MORE_GAMES_SYMBOL = "MoreGamesBtn";
    static constexpr std::string_view FIRST_TIME = "firstTimeVillageSeen";
    static constexpr std::string_view NOT_FOUND = "{!} FUNCTION NOT FOUND ON IGNITER:";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    // Buildings.
    static constexpr std::string_view STYLING_SALON = "stylingSalon";
    static constexpr std::string_view STORE_BUTTON = "storeButton";
    static constexpr std::string_view PROMO_BUTTON = "promoButton";
    static constexpr std::string_view HAIR_SALON = "hairSalon";
    static constexpr std::string_view DRESS_SALON = "dressSalon";
    static constexpr std::string_view PHOTO_SALON = "photoSalon";
    static constexpr std::string_view CHARACTER_SELECT = "characterSelect";
    static constexpr std::string_view MUSIC_FLOOR = "musicFloor";

    mainScreen();
    ~mainScreen() override;
    [[nodiscard]] std::string className() const override { return "mainScreen"; }

    void addIgniter(std::shared_ptr<platform::Object> hub);
    void resetBarData();
    // Teardown: the hub's destroyVillage first, then the village's own listeners. Safe twice.
    void destroyVillage();
    platform::Value igniterCall(std::string_view name, const platform::List& args = {});
    void playTransition();

    std::shared_ptr<tranzitionAnim> transition_mc;
    std::shared_ptr<com::utils::menuButtons> menuButoane;
    std::shared_ptr<platform::DisplayObject> moreGamesBtn;

    [[nodiscard]] bool leaving() const { return leaving_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }

private:
    void onAddedToStage();
    void onBuildingClick(platform::Event& event);
    void onMoreGames();
    void onClosed();
    void leaveTo(std::string_view state);

    std::weak_ptr<platform::Object> igniter_;
    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::TextField> giftText_;
    std::shared_ptr<platform::TextField> tasksText_;
    std::shared_ptr<platform::TextField> tasksLeftText_;
    std::shared_ptr<platform::DisplayObject> taskBadge_;
    bool setUp_ = false;
    bool leaving_ = false;
    bool destroyed_ = false;
};

}  // namespace com::screens

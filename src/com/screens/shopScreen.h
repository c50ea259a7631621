#pragma once
// The store panel, where the gifts earned from daily tasks are spent: each tap on dailyBtn
// spends one gift on the next item of a randomly drawn category, shown by the gift module's
// choose-reward and reward panels and added to the collection in the game store when the
// reward is shown. Without gifts it tells how many daily tasks are left (alertPannel), and
// with no tasks left either it counts down to the next daily reset (an AlertPannel on top).
// Once every category is complete it shows the everything-collected picture (anim frame 2),
// with no count, and the spend button does nothing. Otherwise giftText always shows the gift
// module's count, also after an award credited while the panel is up.
//
// Whoever opens the panel adds it and wires closeBtn (and, for the hub, gotoVillage) to its
// own operations. Everything starts when the panel reaches the stage and stops when it
// leaves it, whoever removes it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
class TextField;
}  // namespace platform

namespace com::screens {

class AlertPannel;

class shopScreen : public platform::MovieClip {
public:
    static constexpr std::string_view SYMBOL = "shopScreen";
    static constexpr std::string_view DAILY_BTN = "dailyBtn";
    static constexpr std::string_view GIFT_TEXT = "giftText";
    static constexpr std::string_view ANIM = "anim";
    static constexpr std::string_view GIFT_ANIM = "giftAnim";
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    static constexpr std::string_view ALERT_PANNEL = "alertPannel";
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr std::string_view GOTO_VILLAGE = "gotoVillage";
    static constexpr std::string_view TASKS_TXT = "tasks_txt";

    static constexpr std::string_view GIFT_SOUND = "giftSound";
    static constexpr std::string_view BUTTON_SOUND = "buttonSound";
    static constexpr std::string_view CHOSE_REWARD_SOUND = "choseRewardSound";
    static constexpr std::string_view CONGRATZ_SOUND = "congratzSound";

    static constexpr std::string_view DAILY_REWARD = "DailyReward";
    static constexpr std::string_view PRIZE_WON = "Prize Won";
    static constexpr std::string_view PLAYER_LEVEL = "Player Level";

    static constexpr double NEW_GIFT_DELAY_MS = 200.0;
    static constexpr int NORMAL_FRAME = 1;
    static constexpr int COMPLETE_FRAME = 2;
    static constexpr int GIFT_ANIM_FROM = 2;

    shopScreen();
    ~shopScreen() override;
    [[nodiscard]] std::string className() const override { return "shopScreen"; }

    [[nodiscard]] std::shared_ptr<platform::DisplayObject> gotoVillage() const;

    // The library symbol of a category's next item: key + (stored count + 1).
    [[nodiscard]] static std::string nextItemSymbol(const std::string& key);
    // Whether the library holds that next item.
    [[nodiscard]] static bool hasNextItem(const std::string& key);
    // How many of the collection's categories still have a next item.
    [[nodiscard]] static int categoriesLeft();

    // The last draw: its index in the collection's keys and the key itself.
    [[nodiscard]] int drawnNumber() const { return myNumber; }
    [[nodiscard]] const std::string& drawnElement() const { return myElement; }
    [[nodiscard]] bool tasksAlertShown() const;
    [[nodiscard]] bool waitingForTimeLeft() const { return waitingForTime_; }
    [[nodiscard]] const std::shared_ptr<AlertPannel>& countdown() const { return myAlertScreen; }

    std::shared_ptr<platform::Sprite> closeBtn;
    std::shared_ptr<platform::Sprite> alertPannel;

protected:
    void onAddedToStage(platform::Event& event);
    void onSpend(platform::Event& event);
    void onShowReward(platform::Event& event);
    void onAwardCredited(platform::Event& event);
    void onTimeLeftUpdate(platform::Event& event);
    void onTasksAlertClose(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);

private:
    [[nodiscard]] static const std::vector<std::string>& elements();
    void draw();
    void showComplete();
    void setGiftText(const std::string& text);
    void playNewGift();
    void openTasksAlert(int tasksLeft);
    void closeTasksAlert();
    void stopWaitingForTime();
    void removeCountdown();
    void cancelTimer();

    int myNumber = -1;
    std::string myElement;
    std::uint64_t myTimer = 0;
    std::shared_ptr<AlertPannel> myAlertScreen;

    std::shared_ptr<platform::Sprite> dailyBtn_;
    std::shared_ptr<platform::TextField> giftText_;
    std::shared_ptr<platform::MovieClip> anim_;
    bool onStage_ = false;
    bool listeningReward_ = false;
    bool waitingForTime_ = false;
    bool alertWired_ = false;
};

}  // namespace com::screens

#pragma once
// The gift module's entry point, as the shell and the screens see it. This build holds the
// module "not loaded": it keeps what init and the layout setters are given, answers the
// counters from memory, and shows no panel. Tests drive it through the test switch below
// (raise its events, pick a task, set the counters).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace platform {
class Stage;
}

namespace gift_system {

class Gifts_Manager : public platform::EventDispatcher {
public:
    static constexpr std::string_view DEFAULT_ASSETS = "AssetsGifts";
    static constexpr std::string_view DEFAULT_TASK = "default";
    static constexpr std::string_view LOG_PREFIX = "[GIFT SYSTEM]: ";
    static constexpr std::string_view NOT_LOADED = "not loaded: no panel";

    [[nodiscard]] std::string className() const override { return "Gifts_Manager"; }

    void init(platform::Stage* stageRef, std::string gameId, std::vector<std::string> tasksArray,
              std::string assetsPath = std::string(DEFAULT_ASSETS));

    void showAwardPanel(const std::string& name, int number = 1);
    void showTaskPanel();
    void getTimeLeft();
    void getTimeLeftAndShowPanel();
    void consumeGift(int number = 1);
    [[nodiscard]] int getGifts() const { return gifts_; }
    // Empty while the task store is absent (never opened): callers handle the miss.
    [[nodiscard]] std::optional<int> getTasksNumber() const { return tasksNumber_; }
    [[nodiscard]] std::string getTaskSelected() const { return taskSelected_; }

    // The layout knobs the game sets.
    void CHANGE_TASK_SliderPoz(double gap);
    void CHANGE_TASK_CloseBtnPoz(double x, double y);
    void CHANGE_TASK_TitlePoz(double percent);
    void CHANGE_AWARD_CloseBtnPoz(double x, double y);
    void CHANGE_AWARD_TitlePoz(double percent);
    void CHANGE_AWARD_TaskAwardPoz(double x, double y);
    void CHANGE_REWARD_ImagePoz(double percent);
    void CHANGE_CHOOSE_REWARD_GiftPoz(double x, double y);
    void CHANGE_REWARD_PanelPoz(double x, double y);

    int HOURS_LEFT = 0;
    int MINUTES_LEFT = 0;
    int SECOUNDS_LEFT = 0;
    bool testingMode = false;
    bool allowTrace = true;

    // What init and the setters were given.
    [[nodiscard]] bool initialised() const { return initialised_; }
    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] const std::vector<std::string>& tasksArray() const { return tasksArray_; }
    [[nodiscard]] const std::string& assetsPath() const { return assetsPath_; }
    [[nodiscard]] const std::map<std::string, std::vector<double>, std::less<>>& layout() const { return layout_; }
    // Award names asked for, in order (name, number).
    [[nodiscard]] const std::vector<std::pair<std::string, int>>& awardRequests() const { return awardRequests_; }
    [[nodiscard]] int taskPanelRequests() const { return taskPanelRequests_; }
    [[nodiscard]] int timeLeftRequests() const { return timeLeftRequests_; }

    // Test switch: drives the stand-in as the real module would.
    void testRaise(std::string_view type);
    void testSelectTask(std::string name) { taskSelected_ = std::move(name); }
    void testSetGifts(int gifts) { gifts_ = gifts; }
    void testSetTasksNumber(std::optional<int> n) { tasksNumber_ = n; }
    void testSetTimeLeft(int hours, int minutes, int seconds);

private:
    void trace(std::string_view line) const;
    void knob(std::string_view name, std::vector<double> values);

    bool initialised_ = false;
    platform::Stage* stage_ = nullptr;
    std::string gameId_;
    std::vector<std::string> tasksArray_;
    std::string assetsPath_;
    std::string taskSelected_ = std::string(DEFAULT_TASK);
    int gifts_ = 0;
    std::optional<int> tasksNumber_;
    std::map<std::string, std::vector<double>, std::less<>> layout_;
    std::vector<std::pair<std::string, int>> awardRequests_;
    int taskPanelRequests_ = 0;
    int timeLeftRequests_ = 0;
};

}  // namespace gift_system

#pragma once
// The gift module's single entry point. The host creates one, calls init once, then asks for
// panels; every panel and screen goes straight onto the stage, on top of everything. It owns
// the gift store, asks the server for the time before every time-dependent request and tells
// the host what happened through the GiftEvents strings raised on itself. It never touches
// the host's own state.
//
// Requests overlap: each award, task and time-left request is a record of its own, with its
// own loading timers and its own name and number, so a late reply never acts for a newer one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gift_system/assetsManagement/ImageObject.h"
#include "platform/display/Sprite.h"
#include "platform/time/LocalDate.h"

namespace platform {
class Stage;
}

namespace gift_system {

namespace data {
class CookieData;
class CookieDataGifts;
}  // namespace data
namespace utils {
class ConnectionChecker;
class DateServer;
}  // namespace utils
namespace ui {
class AlertScreen;
class AwardPanel;
class ChooseRewardPanel;
class LoadingScreen;
class RewardPanel;
class TaskPanel;
class TimeScreen;
}  // namespace ui

class Gifts_Manager : public platform::Sprite {
public:
    static constexpr std::string_view DEFAULT_ASSETS = "AssetsGifts";
    static constexpr std::string_view DEFAULT_TASK = "default";
    static constexpr std::string_view LOG_PREFIX = "[GIFT SYSTEM]: ";
    static constexpr double LOADING_DELAY_MS = 500.0;
    static constexpr double LOADING_CAP_MS = 5000.0;

    Gifts_Manager();
    ~Gifts_Manager() override;
    [[nodiscard]] std::string className() const override { return "Gifts_Manager"; }

    void init(platform::Stage* stageRef, std::string gameId, std::vector<std::string> tasksArray,
              std::string assetsPath = std::string(DEFAULT_ASSETS));

    void showAwardPanel(const std::string& name, int number = 1);
    void showTaskPanel();
    void showChooseRewardPanel(std::shared_ptr<platform::DisplayObject> rewardClip, const std::string& position = "center");
    [[nodiscard]] int getGifts() const;
    void consumeGift(int number = 1);
    // Empty while the task store is absent (offline, or not loaded yet): callers handle the miss.
    [[nodiscard]] std::optional<int> getTasksNumber() const;
    void getTimeLeft();
    void getTimeLeftAndShowPanel();
    [[nodiscard]] std::string getTaskSelected() const { return taskSelected_; }

    // Layout settings of the panels, kept class-wide for every later panel.
    void CHANGE_TASK_BackgroundPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_TASK_PannelPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_TASK_TitlePoz(double percent = 25.0);
    void CHANGE_TASK_CloseBtnPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_TASK_SliderPoz(double y = 0.0);
    void CHANGE_TASK_MaskSliderPoz(double percent = 100.0);
    void CHANGE_AWARD_BackgroundPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_PannelPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_TitlePoz(double percent = 25.0);
    void CHANGE_AWARD_CloseBtnPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_TaskAwardPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_ClaimRewardBtnPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_MoreGiftsBtnPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_GiftPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_XPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_AWARD_NumberPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_CHOOSE_REWARD_BackgroundPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_CHOOSE_REWARD_GiftPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_REWARD_BackgroundPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_REWARD_PanelPoz(double moveX = 0.0, double moveY = 0.0);
    void CHANGE_REWARD_ImagePoz(double percent = 100.0);

    int HOURS_LEFT = 0;
    int MINUTES_LEFT = 0;
    int SECOUNDS_LEFT = 0;
    // Read when the task store is made: a daily period of 5 minutes instead of a calendar day.
    bool testingMode = false;
    bool allowTrace = true;

    // What the manager holds, for the host and for tests.
    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] const std::vector<std::string>& tasksArray() const { return tasksArray_; }
    [[nodiscard]] const std::string& assetsPath() const { return assetsPath_; }
    [[nodiscard]] bool internetConnection() const { return internetConnection_; }
    [[nodiscard]] bool loaded() const { return loaded_; }
    [[nodiscard]] bool awardInProgress() const { return awardInProgress_ != 0; }
    [[nodiscard]] bool loadingShown() const { return loadingScreen_ != nullptr; }
    [[nodiscard]] std::shared_ptr<data::CookieData> tasksStore() const { return tasksStore_; }
    [[nodiscard]] const std::shared_ptr<ui::AwardPanel>& awardPanel() const { return awardPanel_; }
    [[nodiscard]] const std::shared_ptr<ui::TaskPanel>& taskPanel() const { return taskPanel_; }
    [[nodiscard]] const std::shared_ptr<ui::ChooseRewardPanel>& chooseRewardPanel() const { return chooseRewardPanel_; }
    [[nodiscard]] const std::shared_ptr<ui::RewardPanel>& rewardPanel() const { return rewardPanel_; }
    [[nodiscard]] const std::shared_ptr<ui::TimeScreen>& timeScreen() const { return timeScreen_; }
    [[nodiscard]] const std::shared_ptr<ui::AlertScreen>& alertScreen() const { return alertScreen_; }
    // Whether any gift panel or screen is up (the host ignores its back key then).
    [[nodiscard]] bool panelShown() const;


private:
    enum class Kind { Award, Task, TimeLeft };
    struct Request {
        Kind kind = Kind::Award;
        std::string name;
        int number = 1;
        std::uint64_t delayCall = 0;
        std::uint64_t capCall = 0;
        bool holdsLoading = false;
        // The period end found by the check made when a time-left request started.
        platform::LocalDate endAtCall = platform::LocalDate::invalid();
    };
    using RequestId = std::uint64_t;

    void trace(std::string_view line) const;
    [[nodiscard]] std::shared_ptr<Gifts_Manager> self();

    // Flow A.
    void onProbeSuccess();
    void onProbeError();
    void onLoadTime(double seconds);
    void onImagesLoaded(const assetsManagement::ImageList& images);

    // Server time for one request; the reply reaches onReply unless the request was dropped.
    RequestId startRequest(Request request);
    void askTime(RequestId id);
    void requestTime(std::function<void(double)> onTime);
    void onReply(RequestId id, double seconds);
    void onDelay(RequestId id);
    void onCap(RequestId id);
    void cancelTimers(Request& request);
    void claimLoading(Request& request);
    void releaseLoading(Request& request);
    void clearAwardMark(RequestId id);
    void setLatestTime(double seconds);

    // Flow B.
    void onAwardReply(const Request& request);
    void closeAward(const std::shared_ptr<ui::AwardPanel>& panel, std::string_view then);
    // Flow C.
    void onTaskReply();
    void closeTaskPanel();
    void onTaskChosen(const std::string& name);
    // Flow D.
    void onRewardPicked(const std::shared_ptr<ui::ChooseRewardPanel>& chooser);
    void closeReward(const std::shared_ptr<ui::RewardPanel>& panel);
    // Flow E.
    void askTimeLeft(bool showPanel);
    void onTimeLeftReply(const Request& request);
    void closeTimeScreen(const std::shared_ptr<ui::TimeScreen>& screen);

    void showAlert(RequestId awardId = 0);
    void raise(std::string_view type);
    // Absent task store: logs what could not run; true when the store is there.
    [[nodiscard]] bool tasksStoreReady(std::string_view what) const;
    void refused(std::string_view kind) const;

    platform::Stage* stage_ = nullptr;
    std::string gameId_;
    std::vector<std::string> tasksArray_;
    std::string assetsPath_;
    bool initialised_ = false;
    bool internetConnection_ = false;
    bool loaded_ = false;
    std::shared_ptr<data::CookieDataGifts> gifts_;
    std::shared_ptr<data::CookieData> tasksStore_;
    std::shared_ptr<utils::ConnectionChecker> checker_;
    std::vector<std::shared_ptr<utils::DateServer>> timeRequests_;
    std::optional<assetsManagement::ImageList> images_;

    std::map<RequestId, Request> requests_;
    RequestId nextRequest_ = 1;
    // The accepted award request still waiting (0: none).
    RequestId awardInProgress_ = 0;
    int loadingClaims_ = 0;
    bool showTimePanel_ = false;
    std::string taskSelected_ = std::string(DEFAULT_TASK);
    std::shared_ptr<platform::DisplayObject> rewardClip_;
    std::string rewardPosition_;
    bool rewardBuilding_ = false;
    bool rewardCloseWhenBuilt_ = false;

    std::shared_ptr<ui::AwardPanel> awardPanel_;
    std::shared_ptr<ui::TaskPanel> taskPanel_;
    std::shared_ptr<ui::ChooseRewardPanel> chooseRewardPanel_;
    std::shared_ptr<ui::RewardPanel> rewardPanel_;
    std::shared_ptr<ui::TimeScreen> timeScreen_;
    std::shared_ptr<ui::AlertScreen> alertScreen_;
    std::shared_ptr<ui::LoadingScreen> loadingScreen_;
};

}  // namespace gift_system

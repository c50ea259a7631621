#include "gift_system/Gifts_Manager.h"

#include "platform/core/Log.h"
#include "platform/events/Event.h"

namespace gift_system {

void Gifts_Manager::init(platform::Stage* stageRef, std::string gameId, std::vector<std::string> tasksArray,
                         std::string assetsPath) {
    stage_ = stageRef;
    gameId_ = std::move(gameId);
    tasksArray_ = std::move(tasksArray);
    assetsPath_ = std::move(assetsPath);
    initialised_ = true;
    trace("init " + gameId_ + ", " + std::string(NOT_LOADED));
}

void Gifts_Manager::showAwardPanel(const std::string& name, int number) {
    awardRequests_.emplace_back(name, number);
    trace("Award " + name + " asked for, " + std::string(NOT_LOADED));
}

void Gifts_Manager::showTaskPanel() {
    ++taskPanelRequests_;
    trace("Task panel asked for, " + std::string(NOT_LOADED));
}

void Gifts_Manager::getTimeLeft() {
    ++timeLeftRequests_;
    trace("No internet Connection....");
}

void Gifts_Manager::getTimeLeftAndShowPanel() {
    ++timeLeftRequests_;
    trace("Time panel asked for, " + std::string(NOT_LOADED));
}

void Gifts_Manager::consumeGift(int number) {
    gifts_ = gifts_ - number < 0 ? 0 : gifts_ - number;
}

void Gifts_Manager::CHANGE_TASK_SliderPoz(double gap) { knob("CHANGE_TASK_SliderPoz", {gap}); }
void Gifts_Manager::CHANGE_TASK_CloseBtnPoz(double x, double y) { knob("CHANGE_TASK_CloseBtnPoz", {x, y}); }
void Gifts_Manager::CHANGE_TASK_TitlePoz(double percent) { knob("CHANGE_TASK_TitlePoz", {percent}); }
void Gifts_Manager::CHANGE_AWARD_CloseBtnPoz(double x, double y) { knob("CHANGE_AWARD_CloseBtnPoz", {x, y}); }
void Gifts_Manager::CHANGE_AWARD_TitlePoz(double percent) { knob("CHANGE_AWARD_TitlePoz", {percent}); }
void Gifts_Manager::CHANGE_AWARD_TaskAwardPoz(double x, double y) { knob("CHANGE_AWARD_TaskAwardPoz", {x, y}); }
void Gifts_Manager::CHANGE_REWARD_ImagePoz(double percent) { knob("CHANGE_REWARD_ImagePoz", {percent}); }
void Gifts_Manager::CHANGE_CHOOSE_REWARD_GiftPoz(double x, double y) { knob("CHANGE_CHOOSE_REWARD_GiftPoz", {x, y}); }
void Gifts_Manager::CHANGE_REWARD_PanelPoz(double x, double y) { knob("CHANGE_REWARD_PanelPoz", {x, y}); }

void Gifts_Manager::testRaise(std::string_view type) {
    platform::Event event{std::string(type)};
    dispatchEvent(event);
}

void Gifts_Manager::testSetTimeLeft(int hours, int minutes, int seconds) {
    HOURS_LEFT = hours;
    MINUTES_LEFT = minutes;
    SECOUNDS_LEFT = seconds;
}

void Gifts_Manager::trace(std::string_view line) const {
    if (allowTrace) platform::Log::write(std::string(LOG_PREFIX) + std::string(line));
}

void Gifts_Manager::knob(std::string_view name, std::vector<double> values) {
    layout_[std::string(name)] = std::move(values);
}

}  // namespace gift_system

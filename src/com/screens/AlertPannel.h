#pragma once
// The countdown panel: how long until the daily tasks and gifts come back, as hh:mm:ss in
// pannel.time_txt, counted down once a second by itself. It calls its owner back, once, when
// the count has run out (after showing 00:00:00 for a full second) or when the player taps it
// anywhere; the owner removes it there. Taken off the stage by anyone else it stops counting
// and never calls back.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
class Timer;
}  // namespace platform

namespace com::screens {

class AlertPannel : public platform::MovieClip {
public:
    static constexpr std::string_view SYMBOL = "AlertPannel";
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    static constexpr std::string_view PANNEL = "pannel";
    static constexpr std::string_view TIME_TXT = "time_txt";
    static constexpr std::string_view SEPARATOR = ":";
    static constexpr std::string_view LEADING_ZERO = "0";
    static constexpr double TICK_MS = 1000.0;

    // Negative values count as 0; fractions are dropped.
    AlertPannel(int hours, int minutes, int seconds, std::function<void()> deconstructScreen);
    ~AlertPannel() override;
    [[nodiscard]] std::string className() const override { return "AlertPannel"; }

    [[nodiscard]] int hours() const { return _hours; }
    [[nodiscard]] int minutes() const { return _minutes; }
    [[nodiscard]] int seconds() const { return _seconds; }
    // What pannel.time_txt shows.
    [[nodiscard]] std::string timeText() const;
    [[nodiscard]] bool done() const { return done_; }
    // "07:05:59": each field two digits at least, joined by ":".
    [[nodiscard]] static std::string formatTime(int hours, int minutes, int seconds);

protected:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onTick(platform::Event& event);
    void onTap(platform::Event& event);

private:
    void showTime();
    void stopTimer();
    void finish();

    int _hours = 0;
    int _minutes = 0;
    int _seconds = 0;
    std::function<void()> _deconstructScreen;
    std::shared_ptr<platform::Timer> timer;
    bool edgeShifted_ = false;
    bool done_ = false;
};

}  // namespace com::screens

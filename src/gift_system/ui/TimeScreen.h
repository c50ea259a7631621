#pragma once
// The countdown to the next daily reset. It counts down once a second while it is up; at
// zero it runs the reset, then closes; a tap anywhere closes it without a reset.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gift_system/ui/CoverScreen.h"
#include "platform/events/Listener.h"

namespace platform {
class Timer;
}

namespace gift_system::ui {

class TimeScreen : public CoverScreen {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "TimeScreen";
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    static constexpr std::string_view PANNEL = "pannel";
    static constexpr std::string_view TIME_TXT = "time_txt";
    static constexpr std::string_view SEPARATOR = ":";
    static constexpr std::string_view PAD = "0";
    static constexpr double TICK_MS = 1000.0;
    static constexpr double CLOSE_MARGIN = 5.0;

    TimeScreen(int hours, int minutes, int seconds, platform::Stage* stageRef, Callback resetCallback,
               Callback closeCallback);
    ~TimeScreen() override;
    [[nodiscard]] std::string className() const override { return std::string(SYMBOL); }

    [[nodiscard]] int hours() const { return hours_; }
    [[nodiscard]] int minutes() const { return minutes_; }
    [[nodiscard]] int seconds() const { return seconds_; }
    // The counters as the screen shows them: 09:05:30.
    [[nodiscard]] std::string text() const;
    [[nodiscard]] static std::string format(int hours, int minutes, int seconds);

    // Stops the timer and the tap handler; safe to call twice.
    void destroy();

private:
    void onAddedToStage();
    void showText();
    void onTick();
    void onTap();
    void onRemovedFromStage();

    int hours_ = 0;
    int minutes_ = 0;
    int seconds_ = 0;
    Callback resetCallback_;
    Callback closeCallback_;
    std::shared_ptr<platform::Timer> timer_;
    platform::Listener tickListener_;
    bool started_ = false;
    bool done_ = false;
};

}  // namespace gift_system::ui

#pragma once
// The no-connection alert: its message is part of the artwork. It closes on a tap anywhere on
// it or after two seconds, whichever comes first.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gift_system/ui/CoverScreen.h"

namespace gift_system::ui {

class AlertScreen : public CoverScreen {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "AlertScreen";
    static constexpr std::string_view TEXT_CLIP = "textClip";
    static constexpr double CLOSE_AFTER_MS = 2000.0;

    AlertScreen(platform::Stage* stageRef, Callback closeCallback);
    ~AlertScreen() override;
    [[nodiscard]] std::string className() const override { return std::string(SYMBOL); }

    [[nodiscard]] bool waiting() const { return timerId_ != 0; }
    // Stops listening and cancels the timer; safe to call twice.
    void destroy();

private:
    void onAddedToStage();
    void onTap();
    void close();
    void onRemovedFromStage();

    Callback closeCallback_;
    std::uint64_t timerId_ = 0;
    bool started_ = false;
    bool done_ = false;
};

}  // namespace gift_system::ui

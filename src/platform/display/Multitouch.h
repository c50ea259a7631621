#pragma once
// How the runtime reports touch input: as touch points (the default) or, in gesture mode, as
// zoom and rotate gestures besides single-finger presses.

#include <string>
#include <string_view>

namespace platform {

class Multitouch {
public:
    static constexpr std::string_view TOUCH_POINT = "touchPoint";
    static constexpr std::string_view GESTURE = "gesture";
    static constexpr std::string_view NONE = "none";

    [[nodiscard]] static const std::string& inputMode();
    // An unknown mode is logged and ignored.
    static void setInputMode(std::string_view mode);
    [[nodiscard]] static bool gestureMode() { return inputMode() == GESTURE; }
    [[nodiscard]] static bool supportsGestureEvents() { return true; }
    [[nodiscard]] static int maxTouchPoints() { return 2; }
};

}  // namespace platform

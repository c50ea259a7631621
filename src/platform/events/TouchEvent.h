#pragma once
// A touch-point event: which touch, whether it is the first finger down, where it happened on
// the stage and where that is for the object hearing it. Every type bubbles except the roll
// pair.

#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/events/Event.h"

namespace platform {

class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH_BEGIN = "touchBegin";
    static constexpr std::string_view TOUCH_END = "touchEnd";
    static constexpr std::string_view TOUCH_MOVE = "touchMove";
    static constexpr std::string_view TOUCH_TAP = "touchTap";
    static constexpr std::string_view TOUCH_OVER = "touchOver";
    static constexpr std::string_view TOUCH_OUT = "touchOut";
    static constexpr std::string_view TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr std::string_view TOUCH_ROLL_OUT = "touchRollOut";

    explicit TouchEvent(std::string type, int touchPointID = 0, bool isPrimaryTouchPoint = true, double stageX = 0.0,
                        double stageY = 0.0);

    [[nodiscard]] std::unique_ptr<Event> clone() const override;
    [[nodiscard]] static bool bubblesByDefault(std::string_view type);

    [[nodiscard]] int touchPointID() const { return touchPointID_; }
    [[nodiscard]] bool isPrimaryTouchPoint() const { return primary_; }
    [[nodiscard]] double stageX() const { return stageX_; }
    [[nodiscard]] double stageY() const { return stageY_; }
    [[nodiscard]] double localX() const { return local().x; }
    [[nodiscard]] double localY() const { return local().y; }

private:
    [[nodiscard]] Point local() const;
    int touchPointID_;
    bool primary_;
    double stageX_;
    double stageY_;
};

}  // namespace platform

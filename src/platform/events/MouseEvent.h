#pragma once
// A pointer event: where it happened on the stage, where that is for the object hearing it,
// the wheel delta and the modifier keys. Every type bubbles except rollOver and rollOut.

#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/events/Event.h"

namespace platform {

class MouseEvent : public Event {
public:
    static constexpr std::string_view MOUSE_DOWN = "mouseDown";
    static constexpr std::string_view MOUSE_UP = "mouseUp";
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view MOUSE_MOVE = "mouseMove";
    static constexpr std::string_view MOUSE_OVER = "mouseOver";
    static constexpr std::string_view MOUSE_OUT = "mouseOut";
    static constexpr std::string_view ROLL_OVER = "rollOver";
    static constexpr std::string_view ROLL_OUT = "rollOut";
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";

    explicit MouseEvent(std::string type, double stageX = 0.0, double stageY = 0.0);
    MouseEvent(std::string type, bool bubbles, double stageX, double stageY);

    [[nodiscard]] std::unique_ptr<Event> clone() const override;
    [[nodiscard]] static bool bubblesByDefault(std::string_view type);

    [[nodiscard]] double stageX() const { return stageX_; }
    [[nodiscard]] double stageY() const { return stageY_; }
    // The point in the space of the object hearing the event (the target once dispatch ended).
    [[nodiscard]] double localX() const { return local().x; }
    [[nodiscard]] double localY() const { return local().y; }
    [[nodiscard]] int delta() const { return delta_; }
    void setDelta(int d) { delta_ = d; }
    [[nodiscard]] bool buttonDown() const { return buttonDown_; }
    void setButtonDown(bool b) { buttonDown_ = b; }
    [[nodiscard]] bool ctrlKey() const { return ctrlKey_; }
    void setCtrlKey(bool b) { ctrlKey_ = b; }
    [[nodiscard]] bool shiftKey() const { return shiftKey_; }
    void setShiftKey(bool b) { shiftKey_ = b; }

private:
    [[nodiscard]] Point local() const;
    double stageX_;
    double stageY_;
    int delta_ = 0;
    bool buttonDown_ = false;
    bool ctrlKey_ = false;
    bool shiftKey_ = false;
};

// The stage point in the space of whichever object hears an event now (shared by pointer events).
[[nodiscard]] Point eventLocalPoint(const Event& event, Point stagePoint);

}  // namespace platform

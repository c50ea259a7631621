#pragma once
// One step of a two-finger gesture: the scale factors and the rotation (degrees) of this
// step alone, its phase, and the gesture's centre on the stage. Gesture events bubble.

#include <string>
#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/events/Event.h"

namespace platform {

class TransformGestureEvent : public Event {
public:
    static constexpr std::string_view GESTURE_ZOOM = "gestureZoom";
    static constexpr std::string_view GESTURE_ROTATE = "gestureRotate";
    // Phases of a gesture.
    static constexpr std::string_view BEGIN = "begin";
    static constexpr std::string_view UPDATE = "update";
    static constexpr std::string_view END = "end";
    static constexpr std::string_view ALL = "all";

    explicit TransformGestureEvent(std::string type, std::string phase = std::string(UPDATE), double stageX = 0.0,
                                   double stageY = 0.0, double scaleX = 1.0, double scaleY = 1.0,
                                   double rotation = 0.0);

    [[nodiscard]] std::unique_ptr<Event> clone() const override;

    [[nodiscard]] const std::string& phase() const { return phase_; }
    [[nodiscard]] double scaleX() const { return scaleX_; }
    [[nodiscard]] double scaleY() const { return scaleY_; }
    [[nodiscard]] double rotation() const { return rotation_; }
    [[nodiscard]] double stageX() const { return stageX_; }
    [[nodiscard]] double stageY() const { return stageY_; }
    [[nodiscard]] double localX() const { return local().x; }
    [[nodiscard]] double localY() const { return local().y; }

private:
    [[nodiscard]] Point local() const;
    std::string phase_;
    double stageX_;
    double stageY_;
    double scaleX_;
    double scaleY_;
    double rotation_;
};

}  // namespace platform

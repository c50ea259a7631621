/*
 * Builds touch events, which cannot be cancelled and bubble according to their type, and finds
 * their local point with the helper mouse events use.
 */
#include "platform/events/TouchEvent.h"

#include "platform/events/MouseEvent.h"

namespace platform {

// type is copied into Event because the bubbling rule reads it in the same call.
TouchEvent::TouchEvent(std::string type, int touchPointID, bool isPrimaryTouchPoint, double stageX, double stageY)
    : Event(type, bubblesByDefault(type), false),
      touchPointID_(touchPointID),
      primary_(isPrimaryTouchPoint),
      stageX_(stageX),
      stageY_(stageY) {}

bool TouchEvent::bubblesByDefault(std::string_view type) { return type != TOUCH_ROLL_OVER && type != TOUCH_ROLL_OUT; }

std::unique_ptr<Event> TouchEvent::clone() const {
    return std::make_unique<TouchEvent>(type(), touchPointID_, primary_, stageX_, stageY_);
}

Point TouchEvent::local() const { return eventLocalPoint(*this, {stageX_, stageY_}); }

}  // namespace platform

/*
 * Builds gesture events, which bubble and cannot be cancelled, and maps the gesture's centre into
 * the space of the object hearing them.
 */
#include "platform/events/TransformGestureEvent.h"

#include "platform/events/MouseEvent.h"

namespace platform {

TransformGestureEvent::TransformGestureEvent(std::string type, std::string phase, double stageX, double stageY,
                                             double scaleX, double scaleY, double rotation)
    : Event(std::move(type), true, false),
      phase_(std::move(phase)),
      stageX_(stageX),
      stageY_(stageY),
      scaleX_(scaleX),
      scaleY_(scaleY),
      rotation_(rotation) {}

// The constructor takes all the fields declared here, so a field added to the class must be passed
// on here too.
std::unique_ptr<Event> TransformGestureEvent::clone() const {
    return std::make_unique<TransformGestureEvent>(type(), phase_, stageX_, stageY_, scaleX_, scaleY_, rotation_);
}

Point TransformGestureEvent::local() const { return eventLocalPoint(*this, {stageX_, stageY_}); }

}  // namespace platform

/*
 * Builds pointer events and works out, each time it is asked, where the stage point lies for the
 * object now hearing the event.
 */
#include "platform/events/MouseEvent.h"

#include "platform/display/DisplayObject.h"

namespace platform {

Point eventLocalPoint(const Event& event, Point stagePoint) {
    // The target stands in when there is no current target. A null hearer, or one that is not a
    // display object, gets the stage point back unchanged.
    EventDispatcher* hearer = event.currentTarget() ? event.currentTarget() : event.target();
    if (auto* object = dynamic_cast<DisplayObject*>(hearer)) return object->globalToLocal(stagePoint);
    return stagePoint;
}

// type is copied and not moved, since bubblesByDefault reads it in the same argument list.
MouseEvent::MouseEvent(std::string type, double stageX, double stageY)
    : MouseEvent(type, bubblesByDefault(type), stageX, stageY) {}

MouseEvent::MouseEvent(std::string type, bool bubbles, double stageX, double stageY)
    : Event(std::move(type), bubbles, false), stageX_(stageX), stageY_(stageY) {}

bool MouseEvent::bubblesByDefault(std::string_view type) { return type != ROLL_OVER && type != ROLL_OUT; }

std::unique_ptr<Event> MouseEvent::clone() const {
    auto copy = std::make_unique<MouseEvent>(type(), bubbles(), stageX_, stageY_);
    copy->delta_ = delta_;
    copy->buttonDown_ = buttonDown_;
    copy->ctrlKey_ = ctrlKey_;
    copy->shiftKey_ = shiftKey_;
    return copy;
}

Point MouseEvent::local() const { return eventLocalPoint(*this, {stageX_, stageY_}); }

}  // namespace platform

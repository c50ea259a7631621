/*
 * Builds key events that bubble and can be cancelled; clone carries over the modifiers by hand
 * because the constructor does not take them.
 */
#include "platform/events/KeyboardEvent.h"

namespace platform {

KeyboardEvent::KeyboardEvent(std::string type, int keyCode, int charCode)
    : Event(std::move(type), true, true), keyCode_(keyCode), charCode_(charCode) {}

std::unique_ptr<Event> KeyboardEvent::clone() const {
    auto copy = std::make_unique<KeyboardEvent>(type(), keyCode_, charCode_);
    copy->ctrlKey_ = ctrlKey_;
    copy->shiftKey_ = shiftKey_;
    return copy;
}

}  // namespace platform

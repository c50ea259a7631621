/*
 * Builds the event on the base class's type and flags; a clone is a new object made from the same
 * four values.
 */
#include "trelk/will/SpecialEvent.h"

namespace trelk::will {

SpecialEvent::SpecialEvent(std::string type, platform::Value parameter, bool bubbles, bool cancelable)
    : platform::Event(std::move(type), bubbles, cancelable), parameter(std::move(parameter)) {}

std::unique_ptr<platform::Event> SpecialEvent::clone() const {
    return std::make_unique<SpecialEvent>(type(), parameter, bubbles(), cancelable());
}

}  // namespace trelk::will

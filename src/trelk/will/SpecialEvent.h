#pragma once
// The framework's event: a type string plus one free parameter, kept when the event is copied
// for a re-dispatch.

#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/events/Event.h"

namespace trelk::will {

class SpecialEvent : public platform::Event {
public:
    explicit SpecialEvent(std::string type, platform::Value parameter = {}, bool bubbles = false,
                          bool cancelable = false);

    [[nodiscard]] std::unique_ptr<platform::Event> clone() const override;

    platform::Value parameter;
};

}  // namespace trelk::will

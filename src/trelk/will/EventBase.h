#pragma once
// The record of one listener registration: type, listener, phase, priority, weak flag and the
// object it was registered on. The target is watched, not owned: a record never keeps its
// target alive, and a target that is gone reads as null.

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Listener.h"

namespace trelk::will {

class EventBase : public platform::Object {
public:
    EventBase() = default;
    EventBase(std::string type, platform::Listener listener, bool useCapture, int priority, bool useWeakReference,
              platform::EventDispatcher* target);

    [[nodiscard]] std::string className() const override { return "EventBase"; }

    // The object the listener is registered on, or null once that object is gone.
    [[nodiscard]] platform::EventDispatcher* target() const;
    void setTarget(platform::EventDispatcher* t);
    // Whether this record names this type, listener and phase, whatever its target.
    [[nodiscard]] bool matches(std::string_view t, const platform::Listener& l, bool capture) const;

    std::string type;
    platform::Listener listener;
    bool useCapture = false;
    int priority = 0;
    bool useWeakReference = false;

private:
    platform::EventDispatcher* target_ = nullptr;
    std::weak_ptr<const void> targetLife_;
};

}  // namespace trelk::will

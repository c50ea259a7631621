#pragma once
// The cross-promotion module's record of one listener registration: type, listener, phase,
// priority, weak flag and the object it was registered on, filled by init(). The target is
// watched, not owned: once it is gone it reads as null.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Listener.h"

namespace more_games {

class Z_EventBase : public platform::Object {
public:
    [[nodiscard]] std::string className() const override { return "Z_EventBase"; }

    void init(platform::EventDispatcher* target, std::string type, platform::Listener listener, bool useCapture,
              int priority, bool useWeakReference);

    [[nodiscard]] platform::EventDispatcher* target() const;
    // Whether this record names this type, listener and phase.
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

}  // namespace more_games

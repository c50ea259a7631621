/*
 * Keeps a registration's details and a raw target pointer guarded by the target's life token, so
 * the pointer is handed out only while that token lives.
 */
#include "trelk/will/EventBase.h"

namespace trelk::will {

EventBase::EventBase(std::string type, platform::Listener listener, bool useCapture, int priority,
                     bool useWeakReference, platform::EventDispatcher* target)
    : type(std::move(type)),
      listener(std::move(listener)),
      useCapture(useCapture),
      priority(priority),
      useWeakReference(useWeakReference) {
    setTarget(target);
}

platform::EventDispatcher* EventBase::target() const { return targetLife_.expired() ? nullptr : target_; }

void EventBase::setTarget(platform::EventDispatcher* t) {
    target_ = t;
    targetLife_ = t ? t->lifeToken() : std::weak_ptr<const void>();
}

bool EventBase::matches(std::string_view t, const platform::Listener& l, bool capture) const {
    // Priority and the weak flag are not compared; two records differing only there both match.
    return type == t && listener == l && useCapture == capture;
}

}  // namespace trelk::will

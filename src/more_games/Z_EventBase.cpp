/*
 * Stores the arguments of one listener registration and compares others with them. The raw target
 * pointer is paired with a life token, and target() hands the pointer out only while that token
 * lives.
 */
#include "more_games/Z_EventBase.h"

namespace more_games {

void Z_EventBase::init(platform::EventDispatcher* t, std::string typeName, platform::Listener l, bool capture,
                       int prio, bool weak) {
    target_ = t;
    // A null target gets an empty token, which counts as expired from the start.
    targetLife_ = t ? t->lifeToken() : std::weak_ptr<const void>();
    type = std::move(typeName);
    listener = std::move(l);
    useCapture = capture;
    priority = prio;
    useWeakReference = weak;
}

platform::EventDispatcher* Z_EventBase::target() const { return targetLife_.expired() ? nullptr : target_; }

// Priority and the weak flag take no part in the comparison.
bool Z_EventBase::matches(std::string_view t, const platform::Listener& l, bool capture) const {
    return type == t && listener == l && useCapture == capture;
}

}  // namespace more_games

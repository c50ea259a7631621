/*
 * Keeps eventList in step with listener registrations so that they can be undone in bulk: adding
 * registers with the runtime and then records, removing undoes both, and enlistEvent records only.
 * removeAllEventListeners replays the records as removals, and the two child sweeps use it on
 * direct children that are Z_CoreClips.
 */
#include "more_games/Z_CoreClip.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace more_games {

namespace {
std::shared_ptr<Z_EventBase> record(platform::EventDispatcher* target, std::string_view type, platform::Listener listener,
                                    bool useCapture, int priority, bool useWeakReference) {
    auto r = platform::make<Z_EventBase>();
    r->init(target, std::string(type), std::move(listener), useCapture, priority, useWeakReference);
    return r;
}
}  // namespace

void Z_CoreClip::addEventListener(std::string_view type, platform::Listener listener, bool useCapture, int priority,
                                  bool useWeakReference) {
    // The runtime gets a copy of the listener because the record takes the original by move
    // afterwards.
    platform::EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
    eventList.push_back(record(this, type, std::move(listener), useCapture, priority, useWeakReference));
}

void Z_CoreClip::removeEventListener(std::string_view type, const platform::Listener& listener, bool useCapture) {
    platform::EventDispatcher::removeEventListener(type, listener, useCapture);
    for (auto it = eventList.begin(); it != eventList.end(); ++it) {
        // One record goes per call, so a listener recorded twice needs two removals to leave the
        // list.
        if (*it && (*it)->matches(type, listener, useCapture)) {
            eventList.erase(it);
            return;
        }
    }
}

void Z_CoreClip::enlistEvent(platform::EventDispatcher* target, std::string_view type, platform::Listener listener,
                             bool useCapture, int priority, bool useWeakReference) {
    eventList.push_back(record(target, type, std::move(listener), useCapture, priority, useWeakReference));
}

void Z_CoreClip::removeAllEventListeners() {
    // Taken out first, so removals that come back to this clip find nothing to drop.
    auto records = std::move(eventList);
    eventList.clear();
    for (const auto& r : records) {
        platform::EventDispatcher* target = r ? r->target() : nullptr;
        if (!target) continue;  // gone, and its registrations with it
        try {
            // A different Z_CoreClip may have a record of its own to drop, which a call through
            // the plain target pointer would leave behind; this clip's records are already moved
            // out.
            if (auto* clip = dynamic_cast<Z_CoreClip*>(target); clip && clip != this) {
                clip->removeEventListener(r->type, r->listener, r->useCapture);  // its own record goes too
            } else {
                target->removeEventListener(r->type, r->listener, r->useCapture);
            }
        } catch (const std::exception& error) {
            // A failed removal is logged and the remaining records are still handled.
            platform::Log::write(std::string(IGNORE_ERROR) + " " + error.what() + "\n" + platform::Log::callStack());
        }
    }
}

void Z_CoreClip::clearChildren() {
    // The loop runs over a snapshot, since removeChild changes the child list on the way. Clips
    // nested deeper keep their recorded listeners.
    for (const auto& child : childrenSnapshot()) {
        if (auto clip = std::dynamic_pointer_cast<Z_CoreClip>(child)) clip->removeAllEventListeners();
        removeChild(child);
    }
}

void Z_CoreClip::clearChildrenEvents() {
    for (const auto& child : childrenSnapshot()) {
        if (auto clip = std::dynamic_pointer_cast<Z_CoreClip>(child)) clip->removeAllEventListeners();
    }
}

}  // namespace more_games

/*
 * Pairs listener registrations with records in eventList, so that they can be undone later without
 * the caller naming them again. Adding and removing on this clip update both the runtime's
 * registration and the list, while enlistEvent touches the list alone. The bulk removals walk the
 * records and go back to each target, and destroy combines them before detaching the clip. The
 * event helpers at the end of the chain all pass through the same add, remove and dispatch
 * methods, so an override of those sees their calls too.
 */
#include "trelk/will/CoreClip.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "trelk/will/SpecialEvent.h"

namespace trelk::will {

void CoreClip::addEventListener(std::string_view type, platform::Listener listener, bool useCapture, int priority,
                                bool useWeakReference) {
    // The runtime gets the listener first, because the next statement moves it into the record and
    // leaves nothing usable behind.
    platform::EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
    eventList.push_back(std::make_shared<EventBase>(std::string(type), std::move(listener), useCapture, priority,
                                                    useWeakReference, this));
}

void CoreClip::removeEventListener(std::string_view type, const platform::Listener& listener, bool useCapture) {
    platform::EventDispatcher::removeEventListener(type, listener, useCapture);
    // A record naming another target stays: that registration is still live there.
    dropRecord(this, type, listener, useCapture);
}

void CoreClip::enlistEvent(platform::EventDispatcher* target, std::string_view type, platform::Listener listener,
                           bool useCapture, int priority, bool useWeakReference) {
    eventList.push_back(std::make_shared<EventBase>(std::string(type), std::move(listener), useCapture, priority,
                                                    useWeakReference, target));
}

void CoreClip::removeAllEventListeners() {
    // Taken out first, so removals that come back to this clip find nothing to drop.
    auto records = std::move(eventList);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    eventList.clear();
    for (const auto& record : records) {
        if (!record) continue;
        platform::EventDispatcher* target = record->target();
        if (!target) continue;  // gone, and its registrations with it
        try {
            // Another CoreClip is asked through its own method, so its matching record goes along
            // with the registration. This clip's records are already out, so the runtime's removal
            // is enough for it.
            if (auto* clip = dynamic_cast<CoreClip*>(target); clip && clip != this) {
                clip->removeEventListener(record->type, record->listener, record->useCapture);
            } else {
                target->removeEventListener(record->type, record->listener, record->useCapture);
            }
        } catch (const std::exception& error) {
            // The catch sits inside the loop: one failing removal is logged and the remaining
            // records are still handled.
            platform::Log::write(std::string(IGNORE_ERROR) + " " + error.what() + "\n" + platform::Log::callStack());
        }
    }
}

void CoreClip::clearChildren() {
    // Works on a snapshot because removeChild changes the child list during the loop.
    for (const auto& child : childrenSnapshot()) {
        if (auto clip = std::dynamic_pointer_cast<CoreClip>(child)) clip->removeAllEventListeners();
        removeChild(child);
    }
}

void CoreClip::clearChildrenEvents() {
    for (const auto& child : childrenSnapshot()) {
        // Reaches direct children only; what their own children have recorded is left alone.
        if (auto clip = std::dynamic_pointer_cast<CoreClip>(child)) clip->removeAllEventListeners();
    }
}

void CoreClip::setTouch(bool on) {
    setMouseEnabled(on);
    setMouseChildren(on);
}

bool CoreClip::dispatchEvent(platform::Event& event) { return platform::EventDispatcher::dispatchEvent(event); }

void CoreClip::fireEvent(std::string_view type, const platform::Value& parameters) {
    if (parameters.isNullish()) {
        platform::Event event{std::string(type)};
        dispatchEvent(event);
        return;
    }
    // The event lives on this stack frame, so a listener must not keep its address after the
    // dispatch.
    SpecialEvent event{std::string(type), parameters};
    dispatchEvent(event);
}

void CoreClip::attachEvent(std::string_view type, platform::Listener function) {
    addEventListener(type, std::move(function));
}

void CoreClip::removeEvent(std::string_view type, const platform::Listener& function) {
    removeEventListener(type, function);
}

void CoreClip::destroy() {
    removeAllEventListeners();
    clearChildrenEvents();
    // Detaching comes last: if the parent held the last reference, this clip may not outlive the
    // call.
    if (auto* p = parent()) p->removeChild(this);
}

bool CoreClip::dropRecord(const platform::EventDispatcher* target, std::string_view type,
                          const platform::Listener& listener, bool useCapture) {
    for (auto it = eventList.begin(); it != eventList.end(); ++it) {
        if (*it && (*it)->target() == target && (*it)->matches(type, listener, useCapture)) {
            // Erasing invalidates the iterator, so the loop ends here. A registration recorded
            // twice therefore needs two calls.
            eventList.erase(it);
            return true;
        }
    }
    return false;
}

bool CoreClip::hasRecord(const platform::EventDispatcher* target, std::string_view type,
                         const platform::Listener& listener, bool useCapture) const {
    for (const auto& r : eventList) {
        // A record whose target is gone answers null and cannot match a live target.
        if (r && r->target() == target && r->matches(type, listener, useCapture)) return true;
    }
    return false;
}

}  // namespace trelk::will

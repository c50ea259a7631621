#pragma once
// Listener registration and dispatch. Capture, target and bubble phases; priority, then
// registration order within one priority; the same listener (same type and phase) is held
// once; adds and removes during a dispatch are safe, and a listener removed during a dispatch
// is not called later in it.
//
// A few types are broadcast to every subscriber, on or off the display list: the per-frame
// event, exit frame, activate and deactivate. Subscribing to one registers the dispatcher
// with the broadcast, in subscription order.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/events/Event.h"
#include "platform/events/Listener.h"

namespace platform {

class EventDispatcher : public Object {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    [[nodiscard]] std::string className() const override { return "EventDispatcher"; }

    void addEventListener(std::string_view type, Listener listener, bool useCapture = false, int priority = 0,
                          bool useWeakReference = false);
    void removeEventListener(std::string_view type, const Listener& listener, bool useCapture = false);
    void removeAllListeners();
    [[nodiscard]] bool hasEventListener(std::string_view type) const;
    // True when this object or one on its propagation path listens for the type.
    [[nodiscard]] bool willTrigger(std::string_view type) const;

    // Dispatches through the propagation path; answers false when the default was prevented.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(static_cast<Event&>(event)); }

    // Counts for tests and teardown checks (live registrations only).
    [[nodiscard]] std::size_t listenerCount(std::string_view type) const;
    [[nodiscard]] std::size_t listenerCount() const;
    // The weak-reference flag of a registration, for code that records registrations.
    [[nodiscard]] bool isWeakRegistration(std::string_view type, const Listener& listener, bool useCapture) const;

    // Broadcast types (enterFrame, exitFrame, activate, deactivate).
    [[nodiscard]] static bool isBroadcastType(std::string_view type);
    // Delivers a broadcast event to every subscriber in subscription order.
    static void broadcast(std::string_view type);
    [[nodiscard]] static std::size_t broadcastSubscriberCount(std::string_view type);

protected:
    // The ancestors an event travels through, nearest first (display objects fill it).
    virtual void propagationPath(std::vector<EventDispatcher*>& out) const;

private:
    struct Registration {
        Listener listener;
        bool useCapture = false;
        int priority = 0;
        bool weak = false;
        bool active = true;
    };
    using RegistrationList = std::vector<std::shared_ptr<Registration>>;

    void invoke(Event& event, bool capturePhase);
    void pruneDead(RegistrationList& list);
    void broadcastSubscribe(std::string_view type);
    void broadcastUnsubscribe(std::string_view type);

    std::map<std::string, RegistrationList, std::less<>> listeners_;
    std::uint64_t broadcastSeq_[4] = {0, 0, 0, 0};  // subscription number per broadcast type, 0 = none
};

}  // namespace platform

/*
 * Keeps prioritised listener lists per event type and sends events through capture, target and
 * bubbling phases. dispatchEvent() asks propagationPath() for the ancestors and calls invoke() on
 * each object, which runs a snapshot of its list so that handlers may add or remove listeners.
 * Four broadcast types skip the path: objects listening for them are entered in a shared registry,
 * and broadcast() dispatches a fresh event to each. A listener list and its registry entry are
 * dropped together, so an object without listeners for a broadcast type is not visited.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

// The position of a type here is also its index in broadcastSeq_.
constexpr std::array<std::string_view, 4> kBroadcastTypes = {Event::ENTER_FRAME, Event::EXIT_FRAME, Event::ACTIVATE,
                                                              Event::DEACTIVATE};

// Subscribers per broadcast type, keyed by subscription number so the map's order is
// subscription order and presence checks during a pass are cheap.
struct BroadcastRegistry {
    // The transparent comparison allows lookup by string_view without building a string.
    std::map<std::string, std::map<std::uint64_t, EventDispatcher*>, std::less<>> byType;
    // Starts at 1 because 0 in broadcastSeq_ means not subscribed.
    std::uint64_t nextSeq = 1;
};

// Never destroyed: objects held in other statics unsubscribe in their destructors at exit.
BroadcastRegistry& registry() {
    static auto* r = new BroadcastRegistry();
    return *r;
}

// Valid only for a listed type; any other gives 4, one past the last index. Callers test
// isBroadcastType() or loop over the list itself.
std::size_t broadcastIndex(std::string_view type) {
    return static_cast<std::size_t>(std::find(kBroadcastTypes.begin(), kBroadcastTypes.end(), type) -
                                    kBroadcastTypes.begin());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// The registry holds raw pointers, so an object must leave it before its memory goes.
EventDispatcher::~EventDispatcher() {
    for (auto type : kBroadcastTypes) broadcastUnsubscribe(type);
}

bool EventDispatcher::isBroadcastType(std::string_view type) {
    return std::find(kBroadcastTypes.begin(), kBroadcastTypes.end(), type) != kBroadcastTypes.end();
}

void EventDispatcher::addEventListener(std::string_view type, Listener listener, bool useCapture, int priority,
                                       bool useWeakReference) {
    if (listener.empty()) return;
    auto& list = listeners_[std::string(type)];
    // Dead listeners go first, so the list scanned below holds only live ones.
    pruneDead(list);
    for (const auto& reg : list) {
        // Adding the same listener again for the same phase keeps the first registration, with its
        // old priority and weak flag.
        if (reg->active && reg->useCapture == useCapture && reg->listener == listener) return;  // held once
    }
    auto reg = std::make_shared<Registration>();
    reg->listener = std::move(listener);
    reg->useCapture = useCapture;
    reg->priority = priority;
    reg->weak = useWeakReference;
    // Higher priority first; equal priorities keep registration order.
    auto pos = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->priority < priority; });
    // Inserts before the first lower priority: adding 3 to 5, 3, 0 gives 5, 3, 3, 0 with the new
    // one third.
    list.insert(pos, std::move(reg));
    if (isBroadcastType(type)) broadcastSubscribe(type);
}

// Matches on listener and phase, not priority. One match is enough, because addEventListener()
// refuses duplicates.
void EventDispatcher::removeEventListener(std::string_view type, const Listener& listener, bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto r = list.begin(); r != list.end(); ++r) {
        if ((*r)->active && (*r)->useCapture == useCapture && (*r)->listener == listener) {
            (*r)->active = false;  // a dispatch in progress holds a snapshot; it skips inactive entries
            list.erase(r);
            break;
        }
    }
    // An empty list is erased at once, and with it the broadcast subscription.
    if (list.empty()) {
        listeners_.erase(it);
        if (isBroadcastType(type)) broadcastUnsubscribe(type);
    }
}

void EventDispatcher::removeAllListeners() {
    for (auto& [type, list] : listeners_) {
        // Clearing the map is not enough: a running invoke() shares these registrations through
        // its snapshot and checks the flag.
        for (auto& r : list) r->active = false;
    }
    listeners_.clear();
    for (auto type : kBroadcastTypes) broadcastUnsubscribe(type);
}

bool EventDispatcher::hasEventListener(std::string_view type) const { return listenerCount(type) > 0; }

// Looks at this object first, then at its ancestors, counting capture and ordinary listeners
// alike.
bool EventDispatcher::willTrigger(std::string_view type) const {
    if (hasEventListener(type)) return true;
    std::vector<EventDispatcher*> path;
    propagationPath(path);
    return std::any_of(path.begin(), path.end(), [&](EventDispatcher* d) { return d->hasEventListener(type); });
}

// Counts only listeners that could still run; dead ones are left in place, since a const method
// cannot prune them.
std::size_t EventDispatcher::listenerCount(std::string_view type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const auto& r) { return r->active && r->listener.alive(); }));
}

std::size_t EventDispatcher::listenerCount() const {
    std::size_t n = 0;
    for (const auto& [type, list] : listeners_) n += listenerCount(type);
    return n;
}

bool EventDispatcher::isWeakRegistration(std::string_view type, const Listener& listener, bool useCapture) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    for (const auto& r : it->second)
        if (r->active && r->useCapture == useCapture && r->listener == listener) return r->weak;
    return false;
}

// By default an object has no ancestors. An override must list them nearest first, because
// dispatchEvent() walks the path backwards to capture and forwards to bubble.
void EventDispatcher::propagationPath(std::vector<EventDispatcher*>&) const {}

void EventDispatcher::pruneDead(RegistrationList& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& r) {
                                  if (r->listener.alive()) return false;
                                  // Marked inactive as well, so that a snapshot still holding the
                                  // entry skips it.
                                  r->active = false;
                                  return true;
                              }),
               list.end());
}

// Runs this object's listeners for one phase. The snapshot shares ownership of the registrations:
// listeners added meanwhile wait for the next event, and removed ones are skipped by their active
// flag.
void EventDispatcher::invoke(Event& event, bool capturePhase) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    RegistrationList snapshot;
    snapshot.reserve(it->second.size());
    for (const auto& r : it->second)
        if (r->useCapture == capturePhase) snapshot.push_back(r);
    bool sawDead = false;
    for (const auto& reg : snapshot) {
        if (!reg->active) continue;
        if (!reg->listener.alive()) {
            sawDead = true;
            continue;
        }
        event.currentTarget_ = this;
        reg->listener(event);
        // Only an immediate stop ends this loop; dispatchEvent() checks the plain stop between
        // objects.
        if (event.stoppedNow_) break;
    }
    if (sawDead) {
        // Looked up afresh, because a handler may have erased the list and left the earlier
        // iterator invalid.
        auto again = listeners_.find(event.type());
        if (again != listeners_.end()) {
            pruneDead(again->second);
            if (again->second.empty()) {
                // The key is copied, as erasing the entry destroys it.
                std::string type = again->first;
                listeners_.erase(again);
                if (isBroadcastType(type)) broadcastUnsubscribe(type);
            }
        }
    }
}

// With the path parent, stage, an event visits stage and parent to capture, then this object, then
// parent and stage if it bubbles. Returns false when a listener prevented the default.
bool EventDispatcher::dispatchEvent(Event& incoming) {
    std::unique_ptr<Event> cloned;
    Event* ev = &incoming;
    // A used event still carries its old target and flags, so a clone travels instead and the
    // original stays as it was.
    if (incoming.dispatched_) {
        cloned = incoming.clone();
        ev = cloned.get();
    }
    Event& event = *ev;
    event.dispatched_ = true;
    event.target_ = this;

    std::vector<EventDispatcher*> path;
    if (!isBroadcastType(event.type())) propagationPath(path);  // broadcasts go to each subscriber alone
    // Keep every object on the path alive while the event travels: a handler may remove any of them.
    std::vector<std::shared_ptr<Object>> keep;
    keep.reserve(path.size() + 1);
    // The lock yields null for an object not owned by a shared_ptr; such an object is not kept
    // alive here.
    if (auto self = weak_from_this().lock()) keep.push_back(std::move(self));
    for (auto* d : path)
        if (auto p = d->weak_from_this().lock()) keep.push_back(std::move(p));

    event.phase_ = EventPhase::Capturing;
    for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it) (*it)->invoke(event, true);

    if (!event.stopped_) {
        // Capture listeners hear only the ancestors' capture phase, never their own target.
        event.phase_ = EventPhase::AtTarget;
        invoke(event, false);
    }

    if (event.bubbles_) {
        event.phase_ = EventPhase::Bubbling;
        for (auto* d : path) {
            if (event.stopped_) break;
            d->invoke(event, false);
        }
    }
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.prevented_;
}

// One entry per object and type, however many listeners it has; a second call keeps the place in
// the order.
void EventDispatcher::broadcastSubscribe(std::string_view type) {
    auto i = broadcastIndex(type);
    if (broadcastSeq_[i] != 0) return;
    broadcastSeq_[i] = registry().nextSeq++;
    registry().byType[std::string(type)].emplace(broadcastSeq_[i], this);
}

// Harmless when not subscribed. Subscribing again later takes a new number and so a place at the
// end.
void EventDispatcher::broadcastUnsubscribe(std::string_view type) {
    auto i = broadcastIndex(type);
    if (broadcastSeq_[i] == 0) return;
    auto it = registry().byType.find(type);
    if (it != registry().byType.end()) it->second.erase(broadcastSeq_[i]);
    broadcastSeq_[i] = 0;
}

// Walks a copy of the subscription numbers, since handlers may change the map. An object that
// joins during the pass, or leaves and rejoins, has a number outside the copy and waits for the
// next broadcast.
void EventDispatcher::broadcast(std::string_view type) {
    auto it = registry().byType.find(type);
    if (it == registry().byType.end() || it->second.empty()) return;
    std::vector<std::uint64_t> order;
    order.reserve(it->second.size());
    for (const auto& [seq, d] : it->second) order.push_back(seq);
    for (auto seq : order) {
        // Skip subscribers that left (or were destroyed) earlier in this pass.
        auto& live = registry().byType[std::string(type)];
        auto found = live.find(seq);
        if (found == live.end()) continue;
        EventDispatcher* d = found->second;
        // Holds a shared object alive until its dispatch is over, even if a handler drops the last
        // other reference.
        auto keep = d->weak_from_this().lock();
        // Each subscriber gets its own event, so stopping one does not affect the others.
        Event ev{std::string(type)};
        d->dispatchEvent(ev);
    }
}

// Counts subscribed objects, not their listeners.
std::size_t EventDispatcher::broadcastSubscriberCount(std::string_view type) {
    auto it = registry().byType.find(type);
    return it == registry().byType.end() ? 0 : it->second.size();
}

}  // namespace platform

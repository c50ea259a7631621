/*
 * Checks how events travel through listeners, mostly by having handlers append to a log and
 * comparing its exact order. The first tests send an event down and up a small display tree, then
 * look at priorities and at when two listeners count as the same. Later ones change listeners or
 * release objects while a dispatch is running, and cover default actions, redispatch and
 * broadcasts that need no tree. Logs are plain locals captured by reference or pointer, so they
 * are declared before the objects whose handlers write to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"

using namespace platform;

namespace {

class Recorder : public Sprite {
public:
    // The log is borrowed, not owned, and must outlive the recorder. Several recorders can share
    // one, which is how order across nodes is seen.
    explicit Recorder(std::string tag, std::vector<std::string>* log) : tag_(std::move(tag)), log_(log) {}
    void onEvent(Event& e) {
        const char* phase = e.eventPhase() == EventPhase::Capturing ? "capture"
                            : e.eventPhase() == EventPhase::AtTarget ? "target"
                                                                     : "bubble";
        log_->push_back(tag_ + ":" + phase);
    }
    void onPlain() { log_->push_back(tag_ + ":plain"); }

private:
    std::string tag_;
    std::vector<std::string>* log_;
};

// root > mid > leaf, every node listening in both phases.
struct Tree {
    // Declared before the nodes, so it is built before they take its address and destroyed after
    // them.
    std::vector<std::string> log;
    std::shared_ptr<Recorder> root = make<Recorder>("root", &log);
    std::shared_ptr<Recorder> mid = make<Recorder>("mid", &log);
    std::shared_ptr<Recorder> leaf = make<Recorder>("leaf", &log);
    Tree() {
        root->addChild(mid);
        mid->addChild(leaf);
        for (auto* r : {root.get(), mid.get(), leaf.get()}) {
            // The same listener goes in twice, since capture and non-capture registrations are
            // held apart. The ancestors therefore log two entries for a bubbling event, while the
            // leaf logs one, because its capture registration stays silent when it is the target.
            r->addEventListener("ping", listener(r, &Recorder::onEvent), true);
            r->addEventListener("ping", listener(r, &Recorder::onEvent), false);
        }
    }
};

}  // namespace

TEST(Dispatch, CaptureTargetAndBubblePhasesInOrder) {
    Tree t;
    t.leaf->dispatchEvent(Event("ping", true));
    std::vector<std::string> expected = {"root:capture", "mid:capture", "leaf:target", "mid:bubble", "root:bubble"};
    EXPECT_EQ(t.log, expected);
}

// The capture pass down to the target still runs in full; only the way back up is dropped.
TEST(Dispatch, NonBubblingEventStopsAtTarget) {
    Tree t;
    t.leaf->dispatchEvent(Event("ping", false));
    std::vector<std::string> expected = {"root:capture", "mid:capture", "leaf:target"};
    EXPECT_EQ(t.log, expected);
}

TEST(Dispatch, StopPropagationFinishesTheCurrentNodeOnly) {
    struct Case {
        bool immediate;
        std::vector<std::string> expected;
    };
    // Both listeners sit on mid, which hears the event while it bubbles from leaf. A plain stop
    // lets mid's second listener run but keeps the event from parent; an immediate stop silences
    // the second one too.
    const Case cases[] = {
        {false, {"mid:stopper", "mid:second"}},
        {true, {"mid:stopper"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        auto parent = make<Sprite>();
        auto mid = make<Sprite>();
        auto leaf = make<Sprite>();
        parent->addChild(mid);
        mid->addChild(leaf);
        mid->addEventListener("ping", Listener([&](Event& e) {
            log.push_back("mid:stopper");
            c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
        }));
        mid->addEventListener("ping", Listener([&] { log.push_back("mid:second"); }));
        parent->addEventListener("ping", Listener([&] { log.push_back("parent"); }));
        leaf->dispatchEvent(Event("ping", true));
        EXPECT_EQ(log, c.expected) << (c.immediate ? "immediate" : "plain");
    }
}

TEST(Dispatch, PriorityThenRegistrationOrder) {
    std::vector<int> order;
    auto d = make<EventDispatcher>();
    d->addEventListener("e", Listener([&] { order.push_back(1); }), false, 0);
    d->addEventListener("e", Listener([&] { order.push_back(2); }), false, 5);
    d->addEventListener("e", Listener([&] { order.push_back(3); }), false, 0);
    d->addEventListener("e", Listener([&] { order.push_back(4); }), false, 5);
    d->addEventListener("e", Listener([&] { order.push_back(5); }), false, -1);
    d->dispatchEvent(Event("e"));
    // Higher numbers go first and equal ones keep the order they were added: 2 and 4 at priority
    // 5, then 1 and 3 at 0, then 5 at -1.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3, 5}));
}

TEST(Identity, SameMemberListenerIsHeldOnceAndRemovedByAnEqualOne) {
    std::vector<std::string> log;
    auto r = make<Recorder>("r", &log);
    // Two separate calls to listener() with the same object and method give equal listeners, so
    // the second add changes nothing and removal needs no stored handle.
    r->addEventListener("e", listener(r.get(), &Recorder::onPlain));
    r->addEventListener("e", listener(r.get(), &Recorder::onPlain));
    EXPECT_EQ(r->listenerCount("e"), 1u);
    r->addEventListener("e", listener(r.get(), &Recorder::onPlain), true);  // capture is a separate registration
    EXPECT_EQ(r->listenerCount("e"), 2u);
    r->dispatchEvent(Event("e"));
    EXPECT_EQ(log.size(), 1u);  // capture listeners do not hear their own target
    // Each removal takes out only the registration with the same capture flag, so two calls are
    // needed. The count without a type then covers whatever is left on the object.
    r->removeEventListener("e", listener(r.get(), &Recorder::onPlain));
    r->removeEventListener("e", listener(r.get(), &Recorder::onPlain), true);
    EXPECT_EQ(r->listenerCount(), 0u);
}

TEST(Identity, WrappedLambdaKeepsItsIdAcrossCopies) {
    int calls = 0;
    auto d = make<EventDispatcher>();
    // A lambda cannot be compared, so identity belongs to the wrapper: copies share it, and
    // wrapping the same code again makes a different one. Keep the Listener if it has to be
    // removed later.
    Listener l([&] { ++calls; });
    Listener copy = l;
    d->addEventListener("e", l);
    d->addEventListener("e", copy);
    EXPECT_EQ(d->listenerCount("e"), 1u);
    d->addEventListener("e", Listener([&] { ++calls; }));  // a new wrap is a new listener
    EXPECT_EQ(d->listenerCount("e"), 2u);
    d->removeEventListener("e", copy);
    d->dispatchEvent(Event("e"));
    // Removing through the copy took out the registration made with l, so only the separately
    // wrapped lambda is left to count.
    EXPECT_EQ(calls, 1);
}

TEST(Identity, ListenerOfDestroyedOwnerIsNeverCalledAndIsDropped) {
    std::vector<std::string> log;
    auto d = make<EventDispatcher>();
    {
        // The registration does not keep its owner alive. When the block ends the recorder dies,
        // and the count falls to 0 without any dispatch or explicit removal.
        auto owner = make<Recorder>("gone", &log);
        d->addEventListener("e", listener(owner.get(), &Recorder::onPlain));
        EXPECT_EQ(d->listenerCount("e"), 1u);
    }
    EXPECT_EQ(d->listenerCount("e"), 0u);
    d->dispatchEvent(Event("e"));
    EXPECT_TRUE(log.empty());
}

TEST(Reentrancy, ListenerRemovedDuringDispatchIsNotCalledLater) {
    auto d = make<EventDispatcher>();
    std::vector<std::string> log;
    Listener second([&] { log.push_back("second"); });
    Listener added([&] { log.push_back("added"); });
    // Runs ahead of second because it was registered first at the same priority, so the removal
    // happens before second's turn.
    d->addEventListener("e", Listener([&] {
        log.push_back("first");
        d->removeEventListener("e", second);
        d->addEventListener("e", added);
    }));
    d->addEventListener("e", second);
    d->dispatchEvent(Event("e"));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));  // added during the dispatch: next time
    log.clear();
    d->dispatchEvent(Event("e"));
    // On the second pass the first handler removes and adds again, but second is already gone and
    // added is already held, so neither call changes the list.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Reentrancy, HandlerMayDropItsOwnerDuringTheCall) {
    std::vector<std::string> log;
    auto holder = make<Sprite>();
    auto owner = make<Recorder>("owner", &log);
    holder->addChild(owner);
    // The handler is stored in the recorder itself, so a strong pointer held in the closure would
    // keep the recorder alive for good. The weak one also shows afterwards whether it was freed.
    std::weak_ptr<Recorder> weak = owner;
    owner->addEventListener("drop", Listener([&](Event&) {
        holder->removeChild(weak.lock());
        owner.reset();
        log.push_back("after");  // must still be safe here
    }));
    // Once the handler has dropped the holder's reference and owner, this is the one named
    // reference left, and it carries the recorder through to the end of the dispatch.
    auto target = owner;
    target->dispatchEvent(Event("drop"));
    target.reset();
    // Fails if the dispatch or the holder kept a reference behind.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST(DefaultAction, PreventDefaultOnlyForCancelableEvents) {
    auto d = make<EventDispatcher>();
    d->addEventListener("e", Listener([](Event& e) { e.preventDefault(); }));
    // The flags after the type are bubbles and cancelable. dispatchEvent answers false only when
    // the default was prevented, so the same handler has no effect on the second event.
    EXPECT_FALSE(d->dispatchEvent(Event("e", false, true)));
    EXPECT_TRUE(d->dispatchEvent(Event("e", false, false)));
}

TEST(Redispatch, AnEventDispatchedTwiceIsClonedWithFreshState) {
    auto a = make<EventDispatcher>();
    auto b = make<EventDispatcher>();
    EventDispatcher* seenTarget = nullptr;
    b->addEventListener("e", Listener([&](Event& e) { seenTarget = e.target(); }));
    // Sends on an event that is still in flight and already has a target. The second dispatch
    // works on a clone, so b sees itself as the target while the original still names a.
    a->addEventListener("e", Listener([&](Event& e) { b->dispatchEvent(e); }));
    Event original("e");
    a->dispatchEvent(original);
    EXPECT_EQ(seenTarget, b.get());
    EXPECT_EQ(original.target(), a.get());
}

TEST(Broadcast, EnterFrameReachesSubscribersOnAndOffTheDisplayListInOrder) {
    std::vector<std::string> log;
    auto stage = make<Stage>();
    auto on = make<Sprite>();
    stage->addChild(on);
    auto off = make<Sprite>();
    auto plain = make<EventDispatcher>();
    // Subscribers are counted across the whole process, so the checks compare with this starting
    // count, not with zero.
    std::size_t before = EventDispatcher::broadcastSubscriberCount(Event::ENTER_FRAME);
    off->addEventListener(Event::ENTER_FRAME, Listener([&] { log.push_back("off"); }));
    plain->addEventListener(Event::ENTER_FRAME, Listener([&] { log.push_back("plain"); }));
    on->addEventListener(Event::ENTER_FRAME, Listener([&] { log.push_back("on"); }));
    stage->addEventListener(Event::ENTER_FRAME, Listener([&] { log.push_back("stage-never-bubbled"); }));
    EXPECT_EQ(EventDispatcher::broadcastSubscriberCount(Event::ENTER_FRAME), before + 4);
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    // The order is that of subscription, not of the display tree: off came first although it has
    // no parent. The stage logs once, for its own subscription; had the event bubbled from its
    // child, there would be a second entry.
    EXPECT_EQ(log, (std::vector<std::string>{"off", "plain", "on", "stage-never-bubbled"}));
    // Destroying a subscriber takes it off the broadcast list with no removal call.
    off.reset();
    EXPECT_EQ(EventDispatcher::broadcastSubscriberCount(Event::ENTER_FRAME), before + 3);
}

TEST(Broadcast, SubscriberDestroyedEarlierInThePassIsSkipped) {
    std::vector<std::string> log;
    auto first = make<Sprite>();
    auto second = make<Sprite>();
    first->addEventListener(Event::ENTER_FRAME, Listener([&] {
        log.push_back("first");
        // Frees the second sprite while the broadcast is still going through its subscribers, so
        // the pass has to notice that the next one is gone.
        second.reset();
    }));
    second->addEventListener(Event::ENTER_FRAME, Listener([&] { log.push_back("second"); }));
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

/*
 * Checks the bookkeeping a CoreClip keeps in eventList beside the listener registrations of the
 * runtime. Adding a listener to a clip both registers and records it, while enlistEvent lets a
 * clip record a registration the caller made on another dispatcher. removeAllEventListeners then
 * works from those records and undoes each one on its own target, so a record has to match its
 * registration in type, listener and phase. The later tests build on this for clearing children
 * and for destroy, and also follow what fireEvent and dispatchEvent hand to a listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/SpecialEvent.h"

using platform::Event;
using platform::Listener;
using platform::make;
using trelk::will::CoreClip;
using trelk::will::SpecialEvent;

namespace {
// A clip whose removals fail, to see a failing record skipped and logged.
class BrokenClip : public CoreClip {
public:
    // Throws before anything is removed. A sweep started on another clip reaches this override
    // through the record's target.
    void removeEventListener(std::string_view, const Listener&, bool) override {
        throw std::runtime_error("cannot remove");
    }
};
}  // namespace

TEST(CoreClipRecords, RemoveAllEventListenersUnregistersEveryRecordCaptureIncluded) {
    auto clip = make<CoreClip>();
    int heard = 0;
    Listener a = [&] { ++heard; };
    Listener b = [&] { ++heard; };
    Listener c = [&] { ++heard; };
    clip->addEventListener("one", a);
    clip->addEventListener("two", b, false, 5);
    clip->addEventListener("one", c, true);
    clip->addEventListener("one", a);  // held once by the runtime, recorded twice
    // Four records stand against three registrations, because the second add of a for "one" makes
    // a new record but no new registration. Whichever of the two records is handled first, the
    // other finds its registration already gone, and the sweep has to accept that.
    EXPECT_EQ(clip->eventList.size(), 4u);
    EXPECT_EQ(clip->listenerCount(), 3u);
    // Records sit in the order of the add calls, so index 2 is the capture registration and index
    // 1 the one with priority 5.
    EXPECT_EQ(clip->eventList[2]->useCapture, true);
    EXPECT_EQ(clip->eventList[1]->priority, 5);
    EXPECT_EQ(clip->eventList[0]->target(), clip.get());

    clip->removeAllEventListeners();

    EXPECT_EQ(clip->listenerCount(), 0u);
    EXPECT_TRUE(clip->eventList.empty());
    // Firing after the sweep shows that delivery has really stopped, not just that the counts read
    // zero.
    clip->fireEvent("one");
    clip->fireEvent("two");
    EXPECT_EQ(heard, 0);
}

TEST(CoreClipRecords, EnlistedRegistrationsAreRemovedFromTheirTargets) {
    auto clip = make<CoreClip>();
    auto plain = make<platform::EventDispatcher>();
    auto other = make<CoreClip>();
    Listener l = [] {};
    // A plain dispatcher keeps no records, so the caller registers here and then enlists with the
    // same type, listener and capture flag. Enlisting without the flag would describe a different
    // registration, and the sweep would miss this one.
    plain->addEventListener("ping", l, true);
    clip->enlistEvent(plain, "ping", l, true);
    // This registration is noted twice: other records it by itself, and clip enlists it next.
    other->addEventListener("pong", l);
    clip->enlistEvent(other, "pong", l);
    EXPECT_EQ(plain->listenerCount(), 1u);

    clip->removeAllEventListeners();

    EXPECT_EQ(plain->listenerCount(), 0u);
    EXPECT_EQ(other->listenerCount(), 0u);
    EXPECT_TRUE(other->eventList.empty());  // the other clip's own record goes too
}

TEST(CoreClipRecords, RecordOfATargetThatIsGoneIsSkipped) {
    auto clip = make<CoreClip>();
    Listener l = [] {};
    {
        // The block holds the one owning pointer to the dispatcher, so it dies at the closing
        // brace. The record must therefore refer to its target weakly; an owning reference would
        // keep the target alive and make target() non-null below.
        auto plain = make<platform::EventDispatcher>();
        plain->addEventListener("ping", l);
        clip->enlistEvent(plain, "ping", l);
    }
    EXPECT_EQ(clip->eventList[0]->target(), nullptr);
    clip->removeAllEventListeners();
    EXPECT_TRUE(clip->eventList.empty());
}

TEST(CoreClipRecords, AFailingRemovalIsLoggedAndTheNextRecordIsTaken) {
    platform::LogCapture log;
    auto clip = make<CoreClip>();
    auto broken = make<BrokenClip>();
    auto plain = make<platform::EventDispatcher>();
    Listener l = [] {};
    // Nothing is registered on broken, but the record alone is enough to make the sweep call its
    // throwing override. It is enlisted ahead of the plain record, so a sweep in list order meets
    // the failure first and must still go on.
    clip->enlistEvent(broken, "x", l);
    plain->addEventListener("x", l);
    clip->enlistEvent(plain, "x", l);

    clip->removeAllEventListeners();

    // One failure gives one log entry, which carries the exception's text. The failed record is
    // dropped like the others, so the list ends empty and a later sweep would not retry it.
    EXPECT_EQ(log.count("Ignore this error:"), 1);
    EXPECT_TRUE(log.contains("cannot remove"));
    EXPECT_EQ(plain->listenerCount(), 0u);
    EXPECT_TRUE(clip->eventList.empty());
}

TEST(CoreClipRecords, RemoveEventListenerDropsOnlyTheRecordNamingThisClip) {
    auto clip = make<CoreClip>();
    auto plain = make<platform::EventDispatcher>();
    Listener l = [] {};
    plain->addEventListener("tap", l);
    clip->enlistEvent(plain, "tap", l);  // older record, same type, listener and phase
    clip->addEventListener("tap", l);

    // Both records agree on type, listener and phase, so the target is what tells them apart.
    // Dropping the first match instead would lose the record for plain, and its registration would
    // outlive the sweep below.
    clip->removeEventListener("tap", l);

    EXPECT_EQ(clip->listenerCount(), 0u);
    ASSERT_EQ(clip->eventList.size(), 1u);
    EXPECT_EQ(clip->eventList[0]->target(), plain.get());
    clip->removeAllEventListeners();
    EXPECT_EQ(plain->listenerCount(), 0u);  // still reachable, so still removed
}

TEST(CoreClipRecords, RemovingWhatWasNeverAddedChangesNothing) {
    auto clip = make<CoreClip>();
    Listener kept = [] {};
    clip->addEventListener("tap", kept);
    // Listeners are matched by identity: this one has the same empty body as kept and still must
    // not count as it.
    Listener stranger = [] {};
    // Each of the three calls misses by one part of the key: the listener, then the type, then the
    // phase.
    EXPECT_NO_THROW(clip->removeEventListener("tap", stranger));
    EXPECT_NO_THROW(clip->removeEventListener("other", kept));
    EXPECT_NO_THROW(clip->removeEventListener("tap", kept, true));
    EXPECT_EQ(clip->eventList.size(), 1u);
    EXPECT_EQ(clip->listenerCount(), 1u);
}

TEST(CoreClipRecords, AttachAndRemoveEventAreRecordedShortForms) {
    auto clip = make<CoreClip>();
    int heard = 0;
    Listener l = [&] { ++heard; };
    // The short form takes just a type and a listener; the record shows what it fills in: bubbling
    // phase, priority 0 and a strong reference.
    clip->attachEvent("go", l);
    ASSERT_EQ(clip->eventList.size(), 1u);
    EXPECT_FALSE(clip->eventList[0]->useCapture);
    EXPECT_EQ(clip->eventList[0]->priority, 0);
    EXPECT_FALSE(clip->eventList[0]->useWeakReference);
    clip->fireEvent("go");
    clip->removeEvent("go", l);
    clip->fireEvent("go");
    // The first fire is heard and the second, after removeEvent, is not.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(clip->eventList.empty());
}

TEST(CoreClipChildren, ClearChildrenRemovesEveryChildAndTheClipChildrensListeners) {
    auto clip = make<CoreClip>();
    // Keeps the clips alive after they leave their parent, so their listener counts can still be
    // read.
    std::vector<std::shared_ptr<CoreClip>> clips;
    for (int i = 0; i < 3; ++i) {
        auto c = make<CoreClip>();
        c->addEventListener("x", Listener([] {}));
        clips.push_back(c);
        clip->addChild(c);
    }
    // Plain sprites have no eventList, so clearing has to cope with both kinds of child: three
    // clips and two sprites make five.
    clip->addChild(make<platform::Sprite>());
    clip->addChild(make<platform::Sprite>());
    ASSERT_EQ(clip->numChildren(), 5);

    clip->clearChildren();

    EXPECT_EQ(clip->numChildren(), 0);
    for (const auto& c : clips) {
        EXPECT_EQ(c->listenerCount(), 0u);
        EXPECT_TRUE(c->eventList.empty());
    }
}

TEST(CoreClipChildren, ClearChildrenEventsKeepsTheChildren) {
    auto clip = make<CoreClip>();
    auto child = make<CoreClip>();
    auto grandchild = make<CoreClip>();
    child->addEventListener("x", Listener([] {}));
    grandchild->addEventListener("x", Listener([] {}));
    child->addChild(grandchild);
    clip->addChild(child);

    clip->clearChildrenEvents();

    EXPECT_EQ(clip->numChildren(), 1);
    EXPECT_EQ(child->listenerCount(), 0u);
    EXPECT_EQ(grandchild->listenerCount(), 1u);  // grandchildren are not visited
}

TEST(CoreClipEvents, FireEventWithATypeAloneDeliversAPlainEvent) {
    auto clip = make<CoreClip>();
    // Starts as true so that the final check fails if the listener never runs.
    bool special = true;
    std::string type;
    clip->addEventListener("done", Listener([&](Event& e) {
        type = e.type();
        special = dynamic_cast<SpecialEvent*>(&e) != nullptr;
    }));
    clip->fireEvent("done");
    EXPECT_EQ(type, "done");
    EXPECT_FALSE(special);
}

TEST(CoreClipEvents, FireEventWithParametersDeliversASpecialEventCarryingThatList) {
    auto clip = make<CoreClip>();
    platform::Value params = platform::Value::list({1, 2});
    platform::Value got;
    clip->addEventListener("done", Listener([&](SpecialEvent& e) { got = e.parameter; }));
    clip->fireEvent("done", params);
    ASSERT_TRUE(got.isList());
    EXPECT_EQ(&got.asList(), &params.asList());  // the list itself, not a copy
    EXPECT_EQ(got.at(1).toInt(), 2);
}

TEST(CoreClipEvents, ASpecialEventDispatchedAgainKeepsItsParameter) {
    auto first = make<CoreClip>();
    auto second = make<CoreClip>();
    platform::Value got;
    // The same event object is passed on from inside the first dispatch. If the second dispatch
    // swapped it for a plain Event copy, the parameter would be lost on the way.
    SpecialEvent event{"relay", platform::Value("payload")};
    first->addEventListener("relay", Listener([&](Event& e) { second->dispatchEvent(e); }));
    second->addEventListener("relay", Listener([&](SpecialEvent& e) { got = e.parameter; }));
    first->dispatchEvent(event);
    EXPECT_EQ(got.toString(), "payload");
    // Built from a type and a parameter alone, the event neither bubbles nor can be cancelled.
    EXPECT_FALSE(event.bubbles());
    EXPECT_FALSE(event.cancelable());
}

TEST(CoreClipDestroy, DestroyWithoutAParentRemovesListenersQuietly) {
    auto clip = make<CoreClip>();
    clip->addEventListener("x", Listener([] {}));
    // With no parent there is nothing to detach from, and the second call also finds no records
    // left.
    EXPECT_NO_THROW(clip->destroy());
    EXPECT_EQ(clip->listenerCount(), 0u);
    EXPECT_NO_THROW(clip->destroy());  // twice is harmless
}

TEST(CoreClipDestroy, DestroyLeavesTheParentKeepsChildrenAndSilencesThem) {
    auto parent = make<platform::Sprite>();
    auto clip = make<CoreClip>();
    auto child = make<CoreClip>();
    child->addEventListener("x", Listener([] {}));
    clip->addChild(child);
    clip->addEventListener("x", Listener([] {}));
    parent->addChild(clip);

    // One call detaches the clip from its parent and silences both the clip and its direct child.
    // The child stays attached, so destroy is not the same as clearChildren.
    clip->destroy();

    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(clip->numChildren(), 1);
    EXPECT_EQ(child->listenerCount(), 0u);
    EXPECT_EQ(clip->listenerCount(), 0u);
}

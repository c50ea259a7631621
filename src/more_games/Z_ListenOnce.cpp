/*
 * Wraps fn in a listener that removes itself from the clip before calling fn, so an event of the
 * same type raised by fn does not run it again. A list shared by the whole program owns the
 * wrapped listeners, and each one finds its own entry through a weak pointer.
 */
#include "more_games/Z_ListenOnce.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/StaticReset.h"

namespace more_games {

namespace {

struct Waiting {
    std::weak_ptr<const void> targetLife;
    std::shared_ptr<platform::Listener> listener;
};

std::vector<Waiting>& waitingList() {
    static std::vector<Waiting> list;
    return list;
}

}  // namespace

namespace {
const bool staticsRegistered = platform::StaticReset::add("more_games::Z_ListenOnce", &Z_ListenOnce::resetForTests);
}  // namespace

void Z_ListenOnce::listen(Z_CoreClip& target, std::string_view type, std::function<void()> fn) {
    auto& list = waitingList();
    // A target that died before its event leaves its entry behind; the next listen() sweeps it
    // out, and waiting() counts it until then.
    std::erase_if(list, [](const Waiting& w) { return w.targetLife.expired(); });
    auto slot = std::make_shared<platform::Listener>();
    // A strong pointer captured here would make the slot own itself through its listener and never
    // be freed.
    std::weak_ptr<platform::Listener> weakSlot = slot;
    Z_CoreClip* where = &target;
    std::weak_ptr<const void> life = target.lifeToken();
    const std::string eventType(type);
    *slot = platform::Listener([weakSlot, where, life, eventType, fn](platform::Event&) {
        if (auto me = weakSlot.lock(); me && !life.expired()) {
            where->removeEventListener(eventType, *me);
            std::erase_if(waitingList(), [&me](const Waiting& w) { return w.listener == me; });
        }
        if (fn) fn();
    });
    target.addEventListener(type, *slot);
    list.push_back({life, slot});
}

std::size_t Z_ListenOnce::waiting() { return waitingList().size(); }

void Z_ListenOnce::resetForTests() { waitingList().clear(); }

}  // namespace more_games

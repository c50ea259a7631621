/*
 * Drives animations from the display's frame event. Enlisting puts an animation at the end of the
 * active list and starts the loop; each frame then computes a snapshot of that list, and an
 * animation that ends calls back into remove(), which enlists its links. Pausing moves an
 * animation to a second list, and resuming shifts its times by the length of the pause. Hooks and
 * end functions can re-enter these methods during a frame, so the lists may change under any such
 * call.
 */
#include "trelk/wit/Animator.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/events/Listener.h"
#include "platform/time/Clock.h"

namespace trelk::wit {

using platform::Value;

namespace {
// Created on first use, so the order in which static objects are initialised does not matter.
std::shared_ptr<Animator>& shared() {
    static std::shared_ptr<Animator> instance;
    return instance;
}
// A new run summons its own.
const bool staticsRegistered = platform::StaticReset::add("trelk::wit::Animator", [] { shared().reset(); });
}  // namespace

Animator::~Animator() = default;

void Animator::summon() {
    // A repeated call keeps the existing instance and its running animations.
    if (!shared()) shared() = platform::make<Animator>();
}

std::shared_ptr<Animator> Animator::main() { return shared(); }

void Animator::setMain(const std::shared_ptr<Animator>&) {
    platform::trace(std::string(MAIN_READ_ONLY) + " " + Value(shared()).toString() + " " + std::string(MAIN_READ_ONLY_END));
}

Animator::AnimationPtr Animator::enlistOnMain(const AnimationPtr& animation) {
    // Without a main animator the animation comes back unchanged and not enlisted.
    if (auto m = main()) return m->enlist(animation);
    return animation;
}

Animator::AnimationPtr Animator::create(platform::Object* object, double ms, const Value& targets, const Value& options) {
    return platform::make<AnimationObject>(object, ms, targets, options);
}

Animator::AnimationPtr Animator::add(platform::Object* object, double ms, const Value& targets, const Value& options) {
    return enlist(create(object, ms, targets, options));
}

Animator::AnimationPtr Animator::enlist(const AnimationPtr& animation) {
    if (!animation) return animation;
    // The argument may refer to an entry of a list that is changed below; the copy keeps the
    // animation alive throughout.
    AnimationPtr keep = animation;
    // A restart leaves any paused set and any other animator it ran in.
    if (auto before = animation->animator(); before && before.get() != this) {
        if (before->takeOutPaused(animation.get())) animation->isPaused = false;
        // The old animator must stop listening if this was its last active animation.
        if (before->takeOut(animation.get()) && before->animationList_.empty()) before->stopLoop();
    }
    if (takeOutPaused(animation.get())) animation->isPaused = false;
    // Enlisted directly, an animation runs: a pause made before it was ever enlisted matters
    // only when it starts as a link, and remove() pauses such a link again after this.
    animation->isPaused = false;
    // This call may finish an earlier run, which removes the animation and enlists its links. The
    // list is therefore updated only afterwards, and a link that loops back here cannot leave a
    // second entry.
    animation->enlist(*this);
    takeOut(animation.get());  // each at most once, placed by its latest enlist
    animationList_.push_back(animation);
    startLoop();
    return animation;
}

// Takes the animation out of the active list and starts its links, even if it was not in that
// list. With a link to follow, the loop may stop and start again within this call.
void Animator::remove(const AnimationPtr& animation) {
    if (!animation) return;
    AnimationPtr keep = animation;
    if (takeOut(animation.get()) && animationList_.empty()) stopLoop();
    const AnimationObject::Links links = animation->link;  // a link's start may change the field
    for (const auto& next : links) {
        if (!next) continue;
        // Read before enlist(), which clears the flag.
        const bool paused = next->isPaused;
        enlist(next);
        if (paused) {
            pause(next);
            platform::trace(next->id.empty() ? std::string(LINK_IS_PAUSED)
                                             : std::string(LINK_IS_PAUSED) + " " + next->id);
        }
    }
}

// Notes the time of the pause and moves the animation to the paused list. Its active flag stays
// set, which is what lets resume() put it back.
void Animator::pause(const AnimationPtr& animation) {
    if (!animation) return;
    animation->isPaused = true;
    animation->timePaused = static_cast<double>(platform::Clock::now());
    if (!isPausedHere(animation.get())) pauseList_.push_back(animation);
    if (takeOut(animation.get()) && animationList_.empty()) stopLoop();
}

void Animator::resume(const AnimationPtr& animation) {
    if (!animation || !isPausedHere(animation.get())) return;
    animation->isPaused = false;
    if (!animation->active) return;
    // Moving both times forward hides the pause. Started at 800, paused at 1000 and resumed at
    // 1600, the run gets a start of 1400 and still has 200 ms behind it; lastTime does the same
    // for a delay still being counted.
    const auto q = static_cast<double>(platform::Clock::now()) - animation->timePaused;
    animation->timeStarted += static_cast<std::int64_t>(q);
    animation->lastTime += q;
    if (!isActive(animation.get())) animationList_.push_back(animation);
    startLoop();
    // Done last, as the argument may refer to an entry of the paused list itself.
    takeOutPaused(animation.get());
}

// Empties only the active list: no end function runs, no link starts, and paused animations stay
// where they are.
void Animator::flush() {
    stopLoop();
    animationList_.clear();
}

void Animator::startLoop() {
    // The flag keeps repeated calls from adding the listener again.
    if (hasStarted_) return;
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Animator::onEnterFrame));
    hasStarted_ = true;
}

void Animator::stopLoop() {
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Animator::onEnterFrame));
    hasStarted_ = false;
}

void Animator::tracer(std::string_view message) const {
    if (traceOn) platform::trace(message);
}

// Answers true on every limit-th call, so a limit of 3 gives false, false, true. The counter k is
// shared by all callers of this animator.
bool Animator::traceAt(int limit) {
    ++k;
    if (k >= limit) {
        k = 0;
        return true;
    }
    return false;
}

bool Animator::isActive(const AnimationObject* animation) const {
    return std::any_of(animationList_.begin(), animationList_.end(),
                       [animation](const AnimationPtr& a) { return a.get() == animation; });
}

bool Animator::isPausedHere(const AnimationObject* animation) const {
    return std::any_of(pauseList_.begin(), pauseList_.end(),
                       [animation](const AnimationPtr& a) { return a.get() == animation; });
}

bool Animator::takeOut(const AnimationObject* animation) {
    auto it = std::find_if(animationList_.begin(), animationList_.end(),
                           [animation](const AnimationPtr& a) { return a.get() == animation; });
    if (it == animationList_.end()) return false;
    animationList_.erase(it);
    return true;
}

bool Animator::takeOutPaused(const AnimationObject* animation) {
    auto it = std::find_if(pauseList_.begin(), pauseList_.end(),
                           [animation](const AnimationPtr& a) { return a.get() == animation; });
    if (it == pauseList_.end()) return false;
    pauseList_.erase(it);
    return true;
}

void Animator::onEnterFrame() {
    // Holds the animator through the pass, in case a hook or end function drops the last other
    // reference to it.
    auto self = weak_from_this().lock();
    const auto time = platform::Clock::now();
    // The set as it stands when the pass begins: an animation that first joins during the pass
    // is computed from the next frame on; one that leaves during it is skipped at once.
    const std::vector<AnimationPtr> pass = animationList_;
    for (const auto& animation : pass) {
        if (isActive(animation.get())) animation->compute(time);
    }
}

}  // namespace trelk::wit

/*
 * Drives a set of animations from one per-frame listener: enlisting puts an animation in
 * animationList_ and starts the loop, and each frame onEnterFrame computes the active ones with a
 * single clock reading. An animation moves between animationList_ and pauseList_, and a call here
 * that takes the last active one out also stops the loop. Links are started from remove, which
 * goes back through enlist. The flag looping_ has to follow the listener, so both change only in
 * startLoop and stopLoop.
 */
#include "more_games/Z_Animator.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/time/Clock.h"

namespace more_games {

namespace {
std::shared_ptr<Z_Animator>& shared() {
    static std::shared_ptr<Z_Animator> instance;
    return instance;
}

template <class List, class T>
typename List::iterator findIn(List& list, const T* animation) {
    return std::find_if(list.begin(), list.end(), [animation](const auto& a) { return a.get() == animation; });
}
}  // namespace

namespace {
const bool staticsRegistered = platform::StaticReset::add("more_games::Z_Animator", &Z_Animator::resetForTests);
}  // namespace

void Z_Animator::summon() {
    if (!shared()) shared() = platform::make<Z_Animator>();
}

std::shared_ptr<Z_Animator> Z_Animator::main() { return shared(); }

void Z_Animator::setMain(const std::shared_ptr<Z_Animator>&) {
    platform::trace(std::string(MAIN_READ_ONLY) + " " + platform::Value(shared()).toString() + " " +
                    std::string(MAIN_READ_ONLY_END));
}

Z_Animator::AnimationPtr Z_Animator::enlistOnMain(const AnimationPtr& animation) {
    if (auto m = main()) return m->enlist(animation);
    return animation;
}

// Other holders may keep the instance alive after the reset, so it is first made to stop listening
// and let go of its animations.
void Z_Animator::resetForTests() {
    if (auto& m = shared()) {
        m->stopLoop();
        m->animationList_.clear();
        m->pauseList_.clear();
    }
    shared().reset();
}

Z_Animator::AnimationPtr Z_Animator::create(platform::Object* object, double ms, Z_AnimationObject::Properties targets,
                                            Z_AnimationObject::Options options) {
    return platform::make<Z_AnimationObject>(object, ms, std::move(targets), std::move(options));
}

Z_Animator::AnimationPtr Z_Animator::add(platform::Object* object, double ms, Z_AnimationObject::Properties targets,
                                         Z_AnimationObject::Options options) {
    return enlist(create(object, ms, std::move(targets), std::move(options)));
}

Z_Animator::AnimationPtr Z_Animator::enlist(const AnimationPtr& animation) {
    if (!animation) return animation;
    AnimationPtr keep = animation;
    // An animation belongs to one animator at a time, so it leaves both lists of its former one,
    // which stops looping if that empties its active list.
    if (auto before = animation->animator(); before && before.get() != this) {
        if (before->takeOutPaused(animation.get())) animation->isPaused = false;
        if (before->takeOut(animation.get()) && before->animationList_.empty()) before->stopLoop();
    }
    if (takeOutPaused(animation.get())) animation->isPaused = false;
    animation->enlist(*this);
    // Erasing and appending moves a restarted animation to the end: with [A, B] active, enlisting
    // A gives [B, A], still two.
    takeOut(animation.get());  // at most once in the set
    animationList_.push_back(animation);
    startLoop();
    return animation;
}

void Z_Animator::removeAnimation(const AnimationPtr& animation) {
    if (!animation) return;
    if (takeOut(animation.get()) && animationList_.empty()) stopLoop();
}

void Z_Animator::remove(const AnimationPtr& animation) {
    if (!animation) return;
    AnimationPtr keep = animation;
    // Taken out before its links start, so an animation that links to itself is enlisted afresh
    // rather than removed again.
    removeAnimation(animation);
    const Z_AnimationObject::Links links = animation->link;  // a link's start may change the field
    for (const auto& next : links) {
        if (!next) continue;
        // Read before enlist, which clears the flag of an animation on a pause list; the link is
        // then paused again with a new timePaused.
        const bool paused = next->isPaused;
        enlist(next);
        if (paused) {
            pause(next);
            platform::trace(std::string(LINK_IS_PAUSED) + (next->id.empty() ? "" : " " + next->id));
        }
    }
}

void Z_Animator::pause(const AnimationPtr& animation) {
    if (!animation) return;
    animation->isPaused = true;
    animation->timePaused = static_cast<double>(platform::Clock::now());
    if (!isPausedHere(animation.get())) pauseList_.push_back(animation);
    if (takeOut(animation.get()) && animationList_.empty()) stopLoop();
}

void Z_Animator::resume(const AnimationPtr& animation) {
    if (!animation || !isPausedHere(animation.get())) return;
    animation->isPaused = false;
    if (!animation->active) return;
    // Both stamps move on by the length of the pause: started at 4000, paused at 5000 and resumed
    // at 8000 gives q = 3000 and timeStarted = 7000, so 1000 ms have still elapsed.
    const auto q = static_cast<double>(platform::Clock::now()) - animation->timePaused;
    animation->timeStarted += static_cast<std::int64_t>(q);
    animation->lastTime += q;
    if (!isActive(animation.get())) animationList_.push_back(animation);
    startLoop();
    takeOutPaused(animation.get());
}

void Z_Animator::startLoop() {
    if (looping_) return;
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Z_Animator::onEnterFrame));
    looping_ = true;
}

void Z_Animator::stopLoop() {
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Z_Animator::onEnterFrame));
    looping_ = false;
}

void Z_Animator::tracer(std::string_view message) const {
    if (traceOn) platform::trace(message);
}

bool Z_Animator::traceAt(int limit) {
    // With limit 3 the calls give false, false, true, and the count starts over; one k serves the
    // whole animator.
    if (++k >= limit) {
        k = 0;
        return true;
    }
    return false;
}

bool Z_Animator::isActive(const Z_AnimationObject* animation) const {
    return std::any_of(animationList_.begin(), animationList_.end(),
                       [animation](const AnimationPtr& a) { return a.get() == animation; });
}

bool Z_Animator::isPausedHere(const Z_AnimationObject* animation) const {
    return std::any_of(pauseList_.begin(), pauseList_.end(),
                       [animation](const AnimationPtr& a) { return a.get() == animation; });
}

bool Z_Animator::takeOut(const Z_AnimationObject* animation) {
    auto it = findIn(animationList_, animation);
    if (it == animationList_.end()) return false;
    animationList_.erase(it);
    return true;
}

bool Z_Animator::takeOutPaused(const Z_AnimationObject* animation) {
    auto it = findIn(pauseList_, animation);
    if (it == pauseList_.end()) return false;
    pauseList_.erase(it);
    return true;
}

void Z_Animator::onEnterFrame() {
    // A callback run by compute may drop the last outside reference to this animator, so self
    // holds it until the pass ends.
    auto self = weak_from_this().lock();
    const auto time = platform::Clock::now();
    // The set as the pass begins: one that joins during the pass runs from the next frame.
    const std::vector<AnimationPtr> pass = animationList_;
    for (const auto& animation : pass) {
        // An animation computed earlier in the pass may have removed or paused this one, and then
        // it is skipped.
        if (isActive(animation.get())) animation->compute(time);
    }
}

}  // namespace more_games

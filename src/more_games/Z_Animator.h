#pragma once
// The cross-promotion module's millisecond animator, its own copy of the framework's: it reads
// the clock once per display frame and computes its active animations, listening to the
// per-frame event only while it has some. One shared instance, main, made by summon().
// Enlisting an animation that is already active restarts it in place, counted once.
// There is no flush; removeAnimation takes an animation out without starting its links.

#include <memory>
#include <string_view>
#include <vector>

#include "more_games/Z_AnimationObject.h"
#include "platform/events/EventDispatcher.h"

namespace more_games {

class Z_Animator : public platform::EventDispatcher {
public:
    static constexpr std::string_view ANIMATION_END = "object_animator_end";
    static constexpr std::string_view MAIN_READ_ONLY = "I'm the one that cannot be set!";
    static constexpr std::string_view MAIN_READ_ONLY_END = " spoke.";
    static constexpr std::string_view LINK_IS_PAUSED = "<> link is paused";

    using AnimationPtr = std::shared_ptr<Z_AnimationObject>;

    [[nodiscard]] std::string className() const override { return "Z_Animator"; }

    // The shared instance: made once by summon(), null before. setMain only logs.
    static void summon();
    [[nodiscard]] static std::shared_ptr<Z_Animator> main();
    static void setMain(const std::shared_ptr<Z_Animator>& other);
    // The class-level enlist: main().enlist(animation) (nothing before summon()).
    static AnimationPtr enlistOnMain(const AnimationPtr& animation);
    // Drops the shared instance (a new run).
    static void resetForTests();

    AnimationPtr create(platform::Object* object, double ms, Z_AnimationObject::Properties targets,
                        Z_AnimationObject::Options options = {});
    AnimationPtr add(platform::Object* object, double ms, Z_AnimationObject::Properties targets,
                     Z_AnimationObject::Options options = {});
    AnimationPtr enlist(const AnimationPtr& animation);
    // Takes it out of the active set and starts its links.
    void remove(const AnimationPtr& animation);
    // Takes it out of the active set; its links stay as they are.
    void removeAnimation(const AnimationPtr& animation);
    void pause(const AnimationPtr& animation);
    void resume(const AnimationPtr& animation);
    [[nodiscard]] int getAnimationsNumber() const { return static_cast<int>(animationList_.size()); }
    void startLoop();
    void tracer(std::string_view message) const;
    bool traceAt(int limit);

    [[nodiscard]] bool isActive(const Z_AnimationObject* animation) const;
    [[nodiscard]] bool looping() const { return looping_; }

    bool traceOn = false;
    int k = 0;

private:
    friend class Z_AnimationObject;
    void onEnterFrame();
    void stopLoop();
    bool takeOut(const Z_AnimationObject* animation);
    bool takeOutPaused(const Z_AnimationObject* animation);
    [[nodiscard]] bool isPausedHere(const Z_AnimationObject* animation) const;

    std::vector<AnimationPtr> animationList_;
    std::vector<AnimationPtr> pauseList_;
    bool looping_ = false;  // the per-frame listener is installed
};

}  // namespace more_games

#pragma once
// The framework's millisecond tween engine. It reads the clock once per display frame and
// computes its active animations, in the order they were enlisted, listening to the per-frame
// event only while it has work. One shared instance, main, is made by summon(); any part may
// also own private animators (make<Animator>()).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "trelk/wit/AnimationObject.h"

namespace trelk::wit {

class Animator : public platform::EventDispatcher {
public:
    static constexpr std::string_view MAIN_READ_ONLY = "I'm the one that cannot be set!";
    static constexpr std::string_view MAIN_READ_ONLY_END = " spoke.";
    static constexpr std::string_view LINK_IS_PAUSED = "<> link is paused";

    using AnimationPtr = std::shared_ptr<AnimationObject>;

    Animator() = default;
    ~Animator() override;

    [[nodiscard]] std::string className() const override { return "Animator"; }

    // The shared instance: made once by summon(), null before. main is read-only: setMain only
    // logs and changes nothing.
    static void summon();
    [[nodiscard]] static std::shared_ptr<Animator> main();
    static void setMain(const std::shared_ptr<Animator>& other);
    // The class-level enlist: main().enlist(animation) (nothing before summon()).
    static AnimationPtr enlistOnMain(const AnimationPtr& animation);

    AnimationPtr create(platform::Object* object, double ms, const platform::Value& targets,
                        const platform::Value& options = platform::Value());
    AnimationPtr create(const std::shared_ptr<platform::Object>& object, double ms, const platform::Value& targets,
                        const platform::Value& options = platform::Value()) {
        return create(object.get(), ms, targets, options);
    }
    AnimationPtr add(platform::Object* object, double ms, const platform::Value& targets,
                     const platform::Value& options = platform::Value());
    AnimationPtr add(const std::shared_ptr<platform::Object>& object, double ms, const platform::Value& targets,
                     const platform::Value& options = platform::Value()) {
        return add(object.get(), ms, targets, options);
    }

    AnimationPtr enlist(const AnimationPtr& animation);
    void remove(const AnimationPtr& animation);
    void pause(const AnimationPtr& animation);
    void resume(const AnimationPtr& animation);
    void flush();
    [[nodiscard]] int getAnimationsNumber() const { return static_cast<int>(animationList_.size()); }
    void startLoop();
    void tracer(std::string_view message) const;
    bool traceAt(int limit);

    [[nodiscard]] const std::vector<AnimationPtr>& animationList() const { return animationList_; }
    [[nodiscard]] const std::vector<AnimationPtr>& pauseList() const { return pauseList_; }
    [[nodiscard]] int animationList_size() const { return getAnimationsNumber(); }
    [[nodiscard]] bool hasStarted() const { return hasStarted_; }
    [[nodiscard]] bool isActive(const AnimationObject* animation) const;
    [[nodiscard]] bool isPausedHere(const AnimationObject* animation) const;

    bool traceOn = false;
    int k = 0;

private:
    friend class AnimationObject;
    void onEnterFrame();
    void stopLoop();
    bool takeOut(const AnimationObject* animation);       // from the active set
    bool takeOutPaused(const AnimationObject* animation);  // from the paused set

    std::vector<AnimationPtr> animationList_;
    std::vector<AnimationPtr> pauseList_;
    bool hasStarted_ = false;
};

}  // namespace trelk::wit

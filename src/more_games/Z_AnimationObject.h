#pragma once
// One run of the cross-promotion module's animator: numeric properties of an object moved from
// the values they had at enlist to targets over animationTime ms, after a delay, along an easing
// curve, with a per-frame hook, an end function and follow-on links.
//
// Unlike the framework's animation it steps at least mininumDt ms per computed frame (one
// frame of the stage, or 20 ms for an object off the stage when the animation is made), so a
// run shorter than a frame ends at its first computed frame; kill() without doLink keeps the
// links in place; and its options are only its own fields. The animated object is held weakly.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "more_games/Z_Easing.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace more_games {

class Z_Animator;

class Z_AnimationObject : public platform::Object {
public:
    using Properties = std::map<std::string, double, std::less<>>;
    using Links = std::vector<std::shared_ptr<Z_AnimationObject>>;

    static constexpr std::int64_t OFF_STAGE_DT = 20;

    // The options an animation may take: its own fields only.
    struct Options {
        platform::Function endFunction;
        platform::List endParameters;
        Z_Easing::Curve ease = &Z_Easing::normal;
        platform::Function onFrame;
        std::int64_t delay = 0;
        Links link;
        std::string id;
        double ratioGrow = 0.001;
    };

    Z_AnimationObject(platform::Object* object, double ms, Properties targets, Options options);
    Z_AnimationObject(platform::Object* object, double ms, Properties targets);

    [[nodiscard]] std::string className() const override { return "Z_AnimationObject"; }

    // The animated object, or null once it is gone.
    [[nodiscard]] platform::Object* object() const;
    [[nodiscard]] std::shared_ptr<Z_Animator> animator() const { return animator_.lock(); }

    void enlist(Z_Animator& animator);
    void compute(std::int64_t time);
    void doStep(double dt);
    bool checkDelay(std::int64_t time);
    void lastCompute();
    void kill(bool doEndFunction = false, bool doLink = false);
    void pause();
    void resume();
    void reset();
    void test() {}

    std::string id;
    Properties targetProperties;
    Properties initialProperties;
    Properties ratioData;
    std::int64_t animationTime = 0;
    std::int64_t timeStarted = 0;
    bool hasStarted = false;
    double ratioGrow = 0.001;
    std::int64_t ratioSize = 1000;
    platform::Function endFunction;
    platform::List endParameters;
    Z_Easing::Curve ease = &Z_Easing::normal;
    platform::Function onFrame;
    std::int64_t delay = 0;
    Links link;
    bool active = false;
    double lastTime = 0;
    bool isPaused = false;
    double timePaused = 0;
    std::int64_t mininumDt = OFF_STAGE_DT;

private:
    friend class Z_Animator;
    void naturalEnd();
    void callEnd();

    platform::Object* object_ = nullptr;
    std::weak_ptr<const void> objectLife_;
    std::weak_ptr<Z_Animator> animator_;
    bool enlisted_ = false;
    std::int64_t givenDelay_ = 0;
};

}  // namespace more_games

#pragma once
// One run of the millisecond animator: numeric properties of an object moved from the values
// they had at enlist to targets over animationTime ms, after a delay, along an easing curve,
// with a per-frame hook, an end function and follow-on links (which may form cycles).
//
// Options records are copied onto the animation key by key: the known fields are typed, any
// other key lands in the object's extra table. The animated object is held weakly: once it is
// gone its properties are simply no longer written.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/events/Event.h"
#include "trelk/wit/Easing.h"

namespace trelk::wit {

class Animator;

class AnimationObject : public platform::Object {
public:
    using EaseFunction = std::function<double(double origin, double dt, double animationTime, double ratioValue,
                                              double factor)>;
    using Links = std::vector<std::shared_ptr<AnimationObject>>;

    static constexpr std::string_view TEST_PREFIX = "<<<";

    // targets: a record of property name to number. Without options, the record under the
    // target key "extra" serves as the options (and is not animated).
    AnimationObject(platform::Object* object, double ms, const platform::Value& targets,
                    const platform::Value& options = platform::Value());
    AnimationObject(const std::shared_ptr<platform::Object>& object, double ms, const platform::Value& targets,
                    const platform::Value& options = platform::Value())
        : AnimationObject(object.get(), ms, targets, options) {}

    [[nodiscard]] std::string className() const override { return "AnimationObject"; }

    // The animated object, or null once it is gone.
    [[nodiscard]] platform::Object* object() const;
    // The animator in which it was last enlisted, or null.
    [[nodiscard]] std::shared_ptr<Animator> animator() const { return animator_.lock(); }
    // The delay as given, restored at every enlist.
    [[nodiscard]] std::int64_t givenDelay() const { return givenDelay_; }

    void enlist(Animator& animator);
    void compute(std::int64_t time);
    void doStep(double dt);
    bool checkDelay(std::int64_t time);
    void lastCompute();
    void kill(bool doEndFunction = false, bool doLink = false);
    void pause();
    void resume();
    void reset();
    void test(platform::Event& event);

    // Links: none, one, or several started in order when this one ends.
    void setLink(const std::shared_ptr<AnimationObject>& next);
    void setLink(Links next) { link = std::move(next); }

    // Fields by name, for options records and callers that hold the animation as a value.
    [[nodiscard]] std::optional<platform::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const platform::Value& value) override;

    std::string id;
    std::map<std::string, double, std::less<>> targetProperties;
    std::map<std::string, double, std::less<>> initialProperties;
    std::map<std::string, double, std::less<>> ratioData;
    std::int64_t animationTime = 0;
    std::int64_t timeStarted = 0;
    bool hasStarted = false;
    double ratioGrow = 0.001;
    std::int64_t ratioSize = 1000;
    platform::Function endFunction;
    platform::List endParameters;
    EaseFunction ease = &Easing::normal;
    platform::Function onFrame;
    std::int64_t delay = 0;
    Links link;
    bool active = false;
    double lastTime = 0;
    bool isPaused = false;
    double timePaused = 0;

private:
    friend class Animator;
    void naturalEnd();
    void callEnd();
    bool setField(std::string_view name, const platform::Value& value);
    void setTarget(platform::Object* object);

    platform::Object* object_ = nullptr;
    std::weak_ptr<const void> objectLife_;
    std::weak_ptr<Animator> animator_;
    bool enlisted_ = false;
    std::int64_t givenDelay_ = 0;
    platform::Value easeValue_;  // the options' ease as given, answered by getProperty
};

}  // namespace trelk::wit

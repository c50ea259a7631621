#pragma once
// What a tween does: target values by property name, delay, easing and callbacks.
// TweenOptions().set("x", 100).set("alpha", 0).delay(0.2).ease("Elastic.easeInOut").onComplete(fn)

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "platform/tween/Ease.h"

namespace platform {

struct TweenOptions {
    std::vector<std::pair<std::string, double>> targets;
    double delaySeconds = 0.0;
    std::string easeName{Ease::DEFAULT};
    Function completeFn;
    List completeArgs;
    Function updateFn;
    List updateArgs;

    TweenOptions& set(std::string property, double value) {
        for (auto& t : targets) {
            if (t.first == property) {
                t.second = value;
                return *this;
            }
        }
        targets.emplace_back(std::move(property), value);
        return *this;
    }
    TweenOptions& delay(double seconds) { delaySeconds = seconds; return *this; }
    TweenOptions& ease(std::string name) { easeName = std::move(name); return *this; }
    TweenOptions& onComplete(std::function<void()> fn) {
        completeFn = [fn = std::move(fn)](const List&) { if (fn) fn(); return Value(); };
        return *this;
    }
    TweenOptions& onComplete(Function fn, List args) { completeFn = std::move(fn); completeArgs = std::move(args); return *this; }
    TweenOptions& onUpdate(std::function<void()> fn) {
        updateFn = [fn = std::move(fn)](const List&) { if (fn) fn(); return Value(); };
        return *this;
    }
    TweenOptions& onUpdate(Function fn, List args) { updateFn = std::move(fn); updateArgs = std::move(args); return *this; }

    // From a free record: numeric keys are targets; "delay", "ease", "onComplete",
    // "onCompleteParams", "onUpdate", "onUpdateParams" are the known keys.
    [[nodiscard]] static TweenOptions fromRecord(const Value& record);
};

}  // namespace platform

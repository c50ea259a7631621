#pragma once
// The seconds-based property-tweening library. A tween moves named numeric properties of
// one object from their values at its start to targets, after a delay, along a named easing.
// Overwrite is per property: when a tween starts it takes its properties from the running
// tweens of the same object; a running tween left with none ends without its completion.
// Targets are held weakly: a tween whose object is gone ends quietly. Kills never call
// completions. The runtime steps all tweens once per frame on its clock.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/TweenOptions.h"

namespace platform {

class DisplayObject;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Starts a tween of target over the given seconds. A null target makes no tween.
    static std::shared_ptr<Tween> to(Object* target, double seconds, TweenOptions options);
    static std::shared_ptr<Tween> to(const std::shared_ptr<Object>& target, double seconds, TweenOptions options) {
        return to(target.get(), seconds, std::move(options));
    }

    static void killTweensOf(const Object* target);
    // Every tween whose target is root or lies inside root's display subtree.
    static void killTweensOfSubtree(const DisplayObject& root);
    static void killAll();
    [[nodiscard]] static bool isTweening(const Object* target);
    [[nodiscard]] static std::size_t activeCount();

    // The engine's clock: advance every tween to this time in milliseconds.
    static void update(double nowMs);
    // Forgets every tween and sets the engine's time (a new runtime).
    static void reset(double nowMs = 0.0);

    void kill();
    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] const Object* target() const { return target_; }

    struct Track {
        std::string property;
        double from = 0.0;
        double to = 0.0;
        bool live = true;
    };

private:
    Tween() = default;
    bool step(double nowMs);  // answers false once finished
    bool targetAlive() const { return !life_.expired(); }

    Object* target_ = nullptr;
    std::weak_ptr<const void> life_;
    double startMs_ = 0.0;
    double durationMs_ = 0.0;
    double delayMs_ = 0.0;
    bool started_ = false;
    bool active_ = true;
    EaseFunction ease_;
    std::vector<Track> tracks_;
    TweenOptions options_;
};

}  // namespace platform

/*
 * Animates numeric properties by stepping one process-wide list of tweens, held by engine()
 * together with the current time. Tween::to appends a tween stamped with that time; Tween::update
 * moves the time on, steps the tweens and then erases the inactive ones. The kill functions only
 * clear active_, so a killed tween stays in the list until the next update, and a kill may be
 * called from inside a callback. All times come from the clock passed to update and reset, so both
 * must be given the same one.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

namespace {
struct Engine {
    std::vector<std::shared_ptr<Tween>> tweens;
    double now = 0.0;
};
Engine& engine() {
    static Engine e;
    return e;
}
}  // namespace

// The known keys are tested before the numeric case, so a numeric "delay" sets the delay and does
// not become a property to move.
TweenOptions TweenOptions::fromRecord(const Value& record) {
    TweenOptions o;
    for (const auto& entry : record.asRecord()) {
        const auto& key = entry.first;
        const Value& v = entry.second;
        if (key == "delay") o.delay(v.toNumber());
        else if (key == "ease") o.ease(v.toString());
        else if (key == "onComplete" && v.isFunction()) o.completeFn = [v](const List& a) { return v.call(a); };
        else if (key == "onCompleteParams") o.completeArgs = v.asList();
        else if (key == "onUpdate" && v.isFunction()) o.updateFn = [v](const List& a) { return v.call(a); };
        else if (key == "onUpdateParams") o.updateArgs = v.asList();
        else if (v.isNumber()) o.set(key, v.toNumber());
    }
    return o;
}

std::shared_ptr<Tween> Tween::to(Object* target, double seconds, TweenOptions options) {
    if (!target) return nullptr;
    std::shared_ptr<Tween> t(new Tween());
    // A bare pointer: targetAlive() must be asked before it is dereferenced. Comparing the address
    // alone needs no such check.
    t->target_ = target;
    t->life_ = target->lifeToken();
    // The time of the last update, not of this call. With now at 1000, a delay of 0.2 s and a
    // duration of 0.5 s, an update at 1300 gives 100 ms elapsed and a progress of 0.2.
    t->startMs_ = engine().now;
    t->durationMs_ = std::max(0.0, seconds * 1000.0);
    t->delayMs_ = std::max(0.0, options.delaySeconds * 1000.0);
    t->ease_ = Ease::byName(options.easeName);
    // The start value 0.0 is a placeholder that the first step after the delay overwrites. The
    // targets must be read before options is moved away below.
    for (const auto& [prop, value] : options.targets) t->tracks_.push_back({prop, 0.0, value, true});
    t->options_ = std::move(options);
    engine().tweens.push_back(t);
    return t;
}

bool Tween::step(double nowMs) {
    if (!active_) return false;
    if (!targetAlive()) {
        active_ = false;
        return false;
    }
    double elapsed = nowMs - startMs_ - delayMs_;
    if (elapsed < 0) return true;
    // Keeps a shared target alive for the rest of the step, even if a callback drops the last
    // other reference to it.
    auto keep = target_->weak_from_this().lock();
    if (!started_) {
        started_ = true;
        // Take our properties from every other running tween of the same object.
        for (auto& other : engine().tweens) {
            // A tween still waiting out its delay is left alone; it takes the properties back when
            // its own first step comes.
            if (other.get() == this || !other->active_ || !other->started_ || other->target_ != target_) continue;
            bool touched = false;
            for (auto& tr : other->tracks_) {
                if (!tr.live) continue;
                for (const auto& mine : tracks_) {
                    if (mine.property == tr.property) {
                        tr.live = false;
                        touched = true;
                    }
                }
            }
            // Without touched, a tween that has no tracks at all, used only for its callbacks,
            // would be ended here, since none_of is true for an empty list.
            if (touched && std::none_of(other->tracks_.begin(), other->tracks_.end(), [](const Track& x) { return x.live; })) {
                other->active_ = false;  // nothing left to move: ends without its completion
            }
        }
        // Read now and not in to(), so that changes made during the delay count. A property that
        // gives no number starts from 0.
        for (auto& tr : tracks_) tr.from = target_->getNumber(tr.property).value_or(0.0);
    }
    // A zero duration finishes on its first step and avoids dividing by zero.
    double t = durationMs_ <= 0.0 ? 1.0 : std::min(1.0, elapsed / durationMs_);
    double k = t >= 1.0 ? 1.0 : ease_(t);
    for (const auto& tr : tracks_) {
        // The end value is written as given, free of rounding error. Before that, 10 to 20 at k =
        // 0.25 gives 12.5.
        if (tr.live) target_->setNumber(tr.property, k == 1.0 ? tr.to : tr.from + (tr.to - tr.from) * k);
    }
    if (options_.updateFn && active_) options_.updateFn(options_.updateArgs);
    if (t >= 1.0 && active_) {
        // Cleared before the completion runs, so the callback already sees this tween as finished.
        // The test above stops a tween killed by its own onUpdate from completing.
        active_ = false;
        if (options_.completeFn && targetAlive()) options_.completeFn(options_.completeArgs);
        return false;
    }
    return active_;
}

void Tween::update(double nowMs) {
    auto& e = engine();
    e.now = nowMs;
    // Tweens made by callbacks during this pass start at this time and first move next frame.
    std::vector<std::shared_ptr<Tween>> snapshot = e.tweens;
    // Callbacks may add to or clear the engine's list, which would break a loop over it. The copy
    // also holds tweens killed earlier in this pass; step returns at once for those.
    for (auto& t : snapshot) t->step(nowMs);
    e.tweens.erase(std::remove_if(e.tweens.begin(), e.tweens.end(), [](const auto& t) { return !t->active_; }),
                   e.tweens.end());
}

void Tween::reset(double nowMs) {
    // Callers may still hold these tweens, so they are marked inactive before the list lets go of
    // them.
    for (auto& t : engine().tweens) t->active_ = false;
    engine().tweens.clear();
    engine().now = nowMs;
}

void Tween::kill() { active_ = false; }

void Tween::killTweensOf(const Object* target) {
    for (auto& t : engine().tweens)
        if (t->target_ == target) t->active_ = false;
}

void Tween::killTweensOfSubtree(const DisplayObject& root) {
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&root);
    for (auto& t : engine().tweens) {
        // The liveness test must come before the dynamic_cast below, which reads the target object
        // itself.
        if (!t->active_ || !t->targetAlive()) continue;
        if (t->target_ == &root) {
            t->active_ = false;
            continue;
        }
        const auto* asDisplay = dynamic_cast<const DisplayObject*>(t->target_);
        if (container && asDisplay && container->contains(asDisplay)) t->active_ = false;
    }
}

void Tween::killAll() {
    for (auto& t : engine().tweens) t->active_ = false;
}

bool Tween::isTweening(const Object* target) {
    // Liveness is tested as well as the address, because a new object can be given the address of
    // a dead one.
    return std::any_of(engine().tweens.begin(), engine().tweens.end(),
                       [&](const auto& t) { return t->active_ && t->target_ == target && t->targetAlive(); });
}

std::size_t Tween::activeCount() {
    return static_cast<std::size_t>(
        std::count_if(engine().tweens.begin(), engine().tweens.end(), [](const auto& t) { return t->active_; }));
}

}  // namespace platform

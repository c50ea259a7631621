/*
 * Moves an object's numeric properties along a curve, driven from outside by time stamps. The
 * constructor takes in options, targets and duration; enlist() must follow, since it records the
 * start values and step sizes that the easing reads. From then on compute() waits out the delay
 * through checkDelay(), eases through doStep() and, past the duration, hands over to naturalEnd(),
 * which writes the targets, leaves the animator and calls the end function. The rest maps field
 * names to typed fields and back. The animator reads and writes the same flags and times, so both
 * sides must keep them in agreement.
 */
#include "trelk/wit/AnimationObject.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/time/Clock.h"
#include "trelk/wit/Animator.h"

namespace trelk::wit {

using platform::Value;

namespace {

constexpr std::string_view EXTRA = "extra";

// A function value called with exactly the given entries.
platform::Function wrap(const Value& fn) {
    // Anything but a function gives an empty one, which the callers test before calling.
    if (!fn.isFunction()) return {};
    return [fn](const platform::List& args) { return fn.call(args); };
}

// Keeps number and boolean entries and drops the rest, so a text or list among the targets is not
// animated. A value that is not a record gives an empty map.
std::map<std::string, double, std::less<>> numbersOf(const Value& record, bool skipExtra) {
    std::map<std::string, double, std::less<>> out;
    if (!record.isRecord()) return out;
    for (const auto& [key, v] : record.asRecord()) {
        if (skipExtra && key == EXTRA) continue;
        if (v.isNumber() || v.isBool()) out[key] = v.toNumber();
    }
    return out;
}

Value recordOf(const std::map<std::string, double, std::less<>>& numbers) {
    platform::Record r;
    for (const auto& [key, v] : numbers) r[key] = v;
    return Value(std::move(r));
}

}  // namespace

AnimationObject::AnimationObject(platform::Object* object, double ms, const Value& targets, const Value& options) {
    // Null options count as absent too. Only then is the "extra" target read as options and left
    // out of the animation; with options given, a numeric "extra" is animated like other targets.
    const bool optionsFromTargets = options.isNullish();
    const Value& applied = optionsFromTargets ? targets.get(EXTRA) : options;
    if (applied.isRecord()) {
        // Copy first: a key may be the record itself, or a callback may keep the record.
        platform::Record entries = applied.asRecord();
        for (const auto& [key, v] : entries) setProperty(key, v);
    }
    // These assignments come after the options, so the constructor's own arguments win over option
    // keys such as object, targetProperties or animationTime.
    setTarget(object);
    targetProperties = numbersOf(targets, optionsFromTargets);
    animationTime = platform::truncateToInt(ms);
    // Taken after the options are applied, because the countdown uses up delay itself.
    givenDelay_ = delay;
    if (!(ratioGrow > 0) || !std::isfinite(ratioGrow)) ratioGrow = 0.001;  // a step of nothing would never move
    // The number of steps follows from the step size, replacing a ratioSize given in the options:
    // a ratioGrow of 0.25 gives 4.
    ratioSize = static_cast<std::int64_t>(Easing::wholePart(1.0 / ratioGrow));
}

// The raw pointer is handed out only while the object's life token exists, so a destroyed target
// reads as null.
platform::Object* AnimationObject::object() const { return objectLife_.expired() ? nullptr : object_; }

void AnimationObject::setTarget(platform::Object* object) {
    object_ = object;
    objectLife_ = object ? object->lifeToken() : std::weak_ptr<const void>();
}

void AnimationObject::setLink(const std::shared_ptr<AnimationObject>& next) {
    link.clear();
    if (next) link.push_back(next);
}

void AnimationObject::enlist(Animator& animator) {
    const auto now = platform::Clock::now();
    lastTime = static_cast<double>(now);
    compute(now);  // a running animation catches up, or ends with its links, before restarting
    // An earlier run may have counted delay down. With lastTime already at now, the checkDelay()
    // below subtracts nothing from the restored value; a delay of 0 starts the run at once.
    delay = givenDelay_;
    active = true;
    hasStarted = false;
    checkDelay(now);
    animator_ = std::static_pointer_cast<Animator>(animator.weak_from_this().lock());
    enlisted_ = true;
    platform::Object* target = object();
    initialProperties.clear();
    ratioData.clear();
    for (const auto& [name, to] : targetProperties) {
        // A property that is missing or has no number starts from 0, as does every property when
        // the target is gone.
        double from = 0;
        if (target) from = target->getNumber(name).value_or(0.0);
        initialProperties[name] = from;
        // The change for one step of ratioGrow: from 100 to 300 at 0.001 is 0.2 a step.
        ratioData[name] = ratioGrow * (to - from);
    }
}

// Advances the run to the given time. While it has not started, the call only works on the delay;
// the pass that starts it writes no property, and easing begins with the next one. The frame hook
// runs before the values are written and may stop that write.
void AnimationObject::compute(std::int64_t time) {
    if (!hasStarted) {
        checkDelay(time);
        return;
    }
    auto self = weak_from_this().lock();  // the hooks below may drop the last other reference
    if (onFrame) onFrame({});
    if (!hasStarted || isPaused) return;  // killed, reset or paused by the hook
    const std::int64_t dt = time - timeStarted;
    // The end needs a time strictly past the duration: with 500 ms, a dt of 500 is still eased and
    // 501 ends the run. A negative dt, from a start lying ahead of the given time, writes nothing.
    if (dt > animationTime) {
        naturalEnd();
    } else if (dt >= 0) {
        doStep(static_cast<double>(dt));
    }
}

void AnimationObject::doStep(double dt) {
    platform::Object* target = object();
    if (!target) return;
    for (const auto& [name, to] : targetProperties) {
        (void)to;
        // The maps can be replaced by name at run time, so a target without a recorded start or
        // step falls back to 0.
        const double from = initialProperties.count(name) ? initialProperties.find(name)->second : 0.0;
        const double ratio = ratioData.count(name) ? ratioData.find(name)->second : 0.0;
        target->setNumber(name, ease ? ease(from, dt, static_cast<double>(animationTime), ratio,
                                            static_cast<double>(ratioSize))
                                     : from);
    }
}

bool AnimationObject::checkDelay(std::int64_t time) {
    // Returns true while waiting. With a delay of 100 enlisted at 0 and passes at 40, 80 and 120,
    // delay becomes 60, 20 and -20; a pass at 160 then starts the run with timeStarted at 140.
    if (delay > 0) {
        delay -= static_cast<std::int64_t>(static_cast<double>(time) - lastTime);
        lastTime = static_cast<double>(time);
        return true;
    }
    timeStarted = time + delay;  // the overshoot is credited: the run is back-dated by it
    hasStarted = true;
    return false;
}

// Writes the targets themselves rather than a last eased value, so the run ends exactly on them
// whatever the curve returns.
void AnimationObject::lastCompute() {
    platform::Object* target = object();
    if (!target) return;
    for (const auto& [name, to] : targetProperties) target->setNumber(name, to);
}

// The order matters: the flags are cleared and the final values written before remove() enlists
// the links, so a link on the same property starts from the finished value. The end function comes
// last, when the links are already enlisted. The local reference keeps this object alive after the
// animator's list lets go of it.
void AnimationObject::naturalEnd() {
    auto self = std::static_pointer_cast<AnimationObject>(weak_from_this().lock());
    hasStarted = false;
    active = false;
    lastCompute();
    if (auto a = animator(); a && self) a->remove(self);
    callEnd();
}

void AnimationObject::callEnd() {
    if (!endFunction) return;
    platform::Function fn = endFunction;  // the call may replace the field
    fn(endParameters);
}

// Stops the run where it stands: the targets are not written. On an animation that was never
// enlisted it only clears hasStarted, and even a requested end function is not called. Without
// doLink the links are dropped for good, not just for this stop.
void AnimationObject::kill(bool doEndFunction, bool doLink) {
    hasStarted = false;
    if (!enlisted_) return;
    auto self = std::static_pointer_cast<AnimationObject>(weak_from_this().lock());
    active = false;
    if (!doLink) link.clear();  // a killed member of a cycle ends the cycle
    if (auto a = animator()) {
        // remove() searches only the active list, so a paused animation has to be taken out of the
        // paused one here.
        if (a->takeOutPaused(this)) isPaused = false;
        if (self) a->remove(self);
    }
    if (doEndFunction) callEnd();
}

// The flag is set even without an animator. If this animation later starts as a link,
// Animator::remove() sees the flag and pauses it again right after enlisting it.
void AnimationObject::pause() {
    isPaused = true;
    auto self = std::static_pointer_cast<AnimationObject>(weak_from_this().lock());
    if (auto a = animator(); a && self) a->pause(self);
}

void AnimationObject::resume() {
    isPaused = false;
    auto self = std::static_pointer_cast<AnimationObject>(weak_from_this().lock());
    if (auto a = animator(); a && self) a->resume(self);
}

// While enlisted, the next compute() passes through checkDelay() again and sets a new start time.
// The given delay and the start values are not renewed; that takes an enlist().
void AnimationObject::reset() { hasStarted = false; }

void AnimationObject::test(platform::Event&) {
    auto self = weak_from_this().lock();
    platform::trace(std::string(TEST_PREFIX) + (self ? Value(self).toString() : std::string("null")) + " " + id);
}

// Converts a named value to its field's type and answers false for an unknown name, which
// setProperty() then passes to the base class.
bool AnimationObject::setField(std::string_view name, const Value& v) {
    if (name == "endFunction") {
        endFunction = wrap(v);
    } else if (name == "endParameters") {
        endParameters = v.isList() ? v.asList() : platform::List{};
    } else if (name == "ease") {
        // The value is kept as given because getProperty() answers it, while ease holds what it
        // resolves to: a built-in curve, a function, a curve's name or, failing these, the normal
        // curve.
        easeValue_ = v;
        if (auto curve = Easing::fromValue(v)) {
            ease = curve;
        } else if (v.isFunction()) {
            ease = [v](double o, double dt, double t, double r, double f) { return v.call({o, dt, t, r, f}).toNumber(); };
        } else if (auto named = v.isString() ? Easing::byName(v.str()) : nullptr) {
            ease = named;
        } else {
            ease = &Easing::normal;
        }
    } else if (name == "onFrame") {
        onFrame = wrap(v);
    } else if (name == "delay") {
        // Changes only the wait in progress; enlist() restores the delay noted by the constructor.
        delay = platform::truncateToInt(v.toNumber());
    } else if (name == "link") {
        link.clear();
        if (auto one = v.as<AnimationObject>()) {
            link.push_back(one);
        } else if (v.isList()) {
            // Entries that are not animations are skipped, and the order of the rest is the order
            // in which they start.
            for (const auto& item : v.asList())
                if (auto next = item.as<AnimationObject>()) link.push_back(next);
        }
    } else if (name == "id") {
        id = v.isNullish() ? std::string() : v.toString();
    } else if (name == "ratioGrow") {
        ratioGrow = v.toNumber();
    } else if (name == "ratioSize") {
        ratioSize = platform::truncateToInt(v.toNumber());
    } else if (name == "animationTime") {
        animationTime = platform::truncateToInt(v.toNumber());
    } else if (name == "timeStarted") {
        timeStarted = platform::truncateToInt(v.toNumber());
    } else if (name == "hasStarted") {
        hasStarted = v.toBool();
    } else if (name == "active") {
        active = v.toBool();
    } else if (name == "isPaused") {
        isPaused = v.toBool();
    } else if (name == "lastTime") {
        lastTime = v.toNumber();
    } else if (name == "timePaused") {
        timePaused = v.toNumber();
    } else if (name == "targetProperties") {
        targetProperties = numbersOf(v, false);
    } else if (name == "initialProperties") {
        initialProperties = numbersOf(v, false);
    } else if (name == "ratioData") {
        ratioData = numbersOf(v, false);
    } else if (name == "object") {
        setTarget(v.asObject().get());
    } else if (name == "animator") {
        animator_ = v.as<Animator>();
    } else {
        return false;
    }
    return true;
}

bool AnimationObject::setProperty(std::string_view name, const Value& value) {
    if (setField(name, value)) return true;
    return Object::setProperty(name, value);
}

std::optional<Value> AnimationObject::getProperty(std::string_view name) const {
    if (name == "id") return Value(id);
    if (name == "animationTime") return Value(animationTime);
    if (name == "timeStarted") return Value(timeStarted);
    if (name == "hasStarted") return Value(hasStarted);
    if (name == "ratioGrow") return Value(ratioGrow);
    if (name == "ratioSize") return Value(ratioSize);
    if (name == "delay") return Value(delay);
    if (name == "active") return Value(active);
    if (name == "lastTime") return Value(lastTime);
    if (name == "isPaused") return Value(isPaused);
    if (name == "timePaused") return Value(timePaused);
    if (name == "endParameters") return Value(endParameters);
    if (name == "targetProperties") return recordOf(targetProperties);
    if (name == "initialProperties") return recordOf(initialProperties);
    if (name == "ratioData") return recordOf(ratioData);
    if (name == "ease") return easeValue_.isUndefined() ? Easing::value(&Easing::normal) : easeValue_;
    if (name == "endFunction") return endFunction ? Value(endFunction) : Value(nullptr);
    if (name == "onFrame") return onFrame ? Value(onFrame) : Value(nullptr);
    // The shape follows the count: null for none, the animation itself for one, a list for
    // several. setField() accepts each of these back.
    if (name == "link") {
        if (link.empty()) return Value(nullptr);
        if (link.size() == 1) return Value(link.front());
        platform::List items;
        for (const auto& l : link) items.emplace_back(l);
        return Value(std::move(items));
    }
    if (name == "animator") {
        if (auto a = animator()) return Value(a);
        return Value(nullptr);
    }
    if (name == "object") {
        if (auto* o = object()) {
            // A target that no shared pointer owns can be animated but reads as null here, since a
            // value needs shared ownership.
            if (auto shared = o->weak_from_this().lock()) return Value(shared);
        }
        return Value(nullptr);
    }
    return Object::getProperty(name);
}

}  // namespace trelk::wit

#pragma once
// Drag-and-flick scrolling of one display object along one axis, the one copy of it that the
// game's strips and lists share. While pressed the object follows the finger exactly, with no
// limit; at the release it carries on by `flingFactor` times the distance it moved since the
// last position sample, over `flingSeconds`, and then springs back inside its limits over
// `returnSeconds`. Released outside its limits it springs back at once, without the fling.
//
// Using it:
// - Own it as a member of the object it moves (`FlickScroller flick_{*this, settings};`), so it
//   lives exactly as long as its target. It never owns the target.
// - Settings: the axis ("x" or "y"), the fling and return times in seconds, the sampling period
//   in milliseconds, the fling factor and the entry time. They are read at each use, so an
//   owner may change them at any time (`settings()`).
// - Limits: `limits` answers {max, min} along the axis. `max` is the resting place, the largest
//   coordinate (a strip scrolled back to its start); `min` is where the far end stops. It is
//   asked at every check, so the owner may keep them where it likes; keep min <= max, or a
//   release above max goes to max and any other release goes to min.
// - `onPress` runs at the start of every press, before the drag begins (a strip whose length may
//   have changed computes its limits there).
// - `start()` begins hearing presses on the target (call it when the target reaches the stage);
//   `stop()` ends a drag in progress and stops hearing presses, the release and frames, stops
//   and drops the sample timer and ends the scroller's own tween. Both are safe to call twice,
//   and `start()` after `stop()` works again.
// - `enter(from)` puts the target at `from` and moves it to its resting place over
//   `entrySeconds`: the slide-in of a strip or list.
// - `enabled = false` ignores presses (a list that fits its window).
// - The release is heard on the stage through a listener attached at each press, so stage
//   release handlers attached earlier by others run before it.
// - Taps: the scroller never tells a tap from a drag. Its users accept a tap on something
//   inside it only when the pointer moved at most TAP_DISTANCE design pixels along the axis
//   between press and release: `isTap()` from a click handler (after the stage heard the
//   release), or `isTapDistance(moved)` for a distance measured elsewhere.
//
// Positions move by tweens of the tweening library with its default easing. A press takes over
// from the scroller's own running tween (the entry, a fling or a spring); tweens that others
// start on the target are left alone.
//
// Not for a swipe that steps between pages, nor for a follow that amplifies the finger: those
// are other gestures.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class DisplayObject;
class Event;
class Timer;
class Tween;

class FlickScroller : public Object {
public:
    enum class Axis { X, Y };

    struct Settings {
        Axis axis = Axis::Y;
        double flingSeconds = 0.3;   // duration of the fling after a release
        double returnSeconds = 0.5;  // duration of the spring back inside the limits
        double sampleMs = 130.0;     // sampling period of the position while pressed
        double flingFactor = 1.5;    // fling distance per distance moved since the last sample
        double entrySeconds = 1.0;   // duration of enter()'s slide to the resting place
    };

    struct Limits {
        double max = 0.0;  // the resting place: the largest coordinate along the axis
        double min = 0.0;  // the far end: the smallest coordinate
    };

    // At most this many design pixels along the axis between press and release make a tap.
    static constexpr double TAP_DISTANCE = 10.0;

    FlickScroller(DisplayObject& target, Settings settings);
    ~FlickScroller() override;
    [[nodiscard]] std::string className() const override { return "FlickScroller"; }

    std::function<Limits()> limits;
    std::function<void()> onPress;
    bool enabled = true;

    void start();
    void stop();
    void enter(double from);

    [[nodiscard]] Settings& settings() { return settings_; }
    [[nodiscard]] const Settings& settings() const { return settings_; }
    [[nodiscard]] double position() const;
    [[nodiscard]] bool dragging() const { return dragging_; }
    [[nodiscard]] bool sampling() const;
    // Stage coordinate along the axis of the pointer at the last press and the last release.
    [[nodiscard]] double pressPointer() const { return pressPointer_; }
    [[nodiscard]] double releasePointer() const { return releasePointer_; }
    [[nodiscard]] bool isTap() const { return isTapDistance(releasePointer_ - pressPointer_); }
    [[nodiscard]] static bool isTapDistance(double moved);

private:
    void onPressed(Event& event);
    void onFrame(Event& event);
    void onSample(Event& event);
    void onReleased(Event& event);
    void checkLimits();
    void moveTo(double target, double seconds, bool thenCheck);
    void endOwnTween();
    void stopHearingRelease();
    void setPosition(double value);
    [[nodiscard]] double pointerInParent() const;
    [[nodiscard]] double stagePointer(const Event& event) const;
    [[nodiscard]] const char* property() const { return settings_.axis == Axis::X ? "x" : "y"; }

    DisplayObject& target_;
    Settings settings_;
    std::shared_ptr<Timer> sampleTimer_;
    std::weak_ptr<Tween> tween_;
    // The stage of the press, kept since the target may have left it by the release.
    std::weak_ptr<DisplayObject> releaseStage_;
    double offset_ = 0.0;
    double sample_ = 0.0;
    double pressPointer_ = 0.0;
    double releasePointer_ = 0.0;
    bool listening_ = false;
    bool dragging_ = false;
};

}  // namespace platform

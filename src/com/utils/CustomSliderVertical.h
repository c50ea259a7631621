#pragma once
// The base of the editor's vertical flick strips (the salon's item strip): the player drags it
// up and down with a finger, it carries on a little after the release in the direction of the
// last movement, and springs back between its limits. It follows every press; telling a tap
// on something inside it from a drag is its users' business, with the axis movement of the
// last press and release that the strip keeps (isTap). The drag, fling and spring are the
// runtime's FlickScroller; this class gives it the strip's numbers and its shared limits.
//
// A strip shorter than the view between its limits has no room to scroll: it always springs
// back to its resting place, topLimit.

#include <string>

#include "platform/display/MovieClip.h"
#include "platform/scroll/FlickScroller.h"

namespace platform {
class Event;
}

namespace com::utils {

class CustomSliderVertical : public platform::MovieClip {
public:
    // Largest y of the strip's origin: its resting place, shared by every vertical strip.
    static double topLimit;
    // Smallest y, from the strip's height at its last set-up or press; never above topLimit.
    static double botLimit;
    static constexpr double TOP_LIMIT = 344.0;
    static constexpr double ENTRANCE_SECONDS = 1.0;
    // At most this many design pixels along the axis between press and release make a tap.
    static constexpr double TAP_DISTANCE = platform::FlickScroller::TAP_DISTANCE;

    static constexpr double SWIPE_SPEED = 0.3;            // seconds of the fling
    static constexpr double SWIPE_RETURN_SPEED = 0.5;     // seconds of the spring back
    static constexpr double SWIPE_DETECT_INTERVAL = 130;  // ms between position samples
    static constexpr double SPEED_MODIFIER = 1.5;         // fling distance per distance moved since the last sample

    CustomSliderVertical();
    [[nodiscard]] std::string className() const override { return "CustomSliderVertical"; }

    // stage height - strip height - topLimit: where the strip's end meets the view's end.
    [[nodiscard]] double farLimit() const;
    [[nodiscard]] bool dragging() const { return flick_.dragging(); }
    // Stage y of the pointer at the last press and at the last release.
    [[nodiscard]] double pressPointer() const { return flick_.pressPointer(); }
    [[nodiscard]] double releasePointer() const { return flick_.releasePointer(); }
    // True when the last press and release were at most TAP_DISTANCE apart along y.
    // Read in a click handler, after the stage has heard the release; a handler of the release
    // itself tests isTapDistance(its stage y - pressPointer()).
    [[nodiscard]] bool isTap() const { return flick_.isTap(); }
    [[nodiscard]] static bool isTapDistance(double moved) { return platform::FlickScroller::isTapDistance(moved); }
    // The strip's scroller, for its per-strip numbers (the swipe speeds, the sampling period).
    [[nodiscard]] platform::FlickScroller& flick() { return flick_; }

    // Binds the class to a library symbol, so created and nested instances are vertical strips.
    static void registerSymbol(const std::string& symbolName);
    // Launch values of the class-wide limits (a new run).
    static void resetStatics();

protected:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);

private:
    void computeLimits();

    platform::FlickScroller flick_;
};

}  // namespace com::utils

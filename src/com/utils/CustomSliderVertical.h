#pragma once
// The base of the editor's vertical flick strips (the salon's item strip): the player drags it
// up and down with a finger, it carries on a little after the release in the direction of the
// last movement, and springs back between its limits. It follows every press; telling a tap
// on something inside it from a drag is its users' business, with the axis movement of the
// last press and release that the strip keeps (isTap).
//
// A strip shorter than the view between its limits has no room to scroll: it always springs
// back to its resting place, topLimit.

#include <memory>
#include <string>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
class Timer;
class Tween;
}  // namespace platform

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
    static constexpr double TAP_DISTANCE = 10.0;

    double swipeSpeed = 0.3;          // seconds of the fling
    double swipeReturnSpeed = 0.5;    // seconds of the spring back
    double swipeDetectInterval = 130; // ms between position samples
    double speedModifier = 1.5;       // fling distance per distance moved since the last sample

    CustomSliderVertical();
    ~CustomSliderVertical() override;
    [[nodiscard]] std::string className() const override { return "CustomSliderVertical"; }

    // stage height - strip height - topLimit: where the strip's end meets the view's end.
    [[nodiscard]] double farLimit() const;
    [[nodiscard]] bool dragging() const { return dragging_; }
    // Stage y of the pointer at the last press and at the last release.
    [[nodiscard]] double pressPointer() const { return pressPointer_; }
    [[nodiscard]] double releasePointer() const { return releasePointer_; }
    // True when the last press and release were at most TAP_DISTANCE apart along y.
    // Read in a click handler, after the stage has heard the release; a handler of the release
    // itself tests isTapDistance(its stage y - pressPointer()).
    [[nodiscard]] bool isTap() const;
    [[nodiscard]] static bool isTapDistance(double moved);

    // Binds the class to a library symbol, so created and nested instances are vertical strips.
    static void registerSymbol(const std::string& symbolName);
    // Launch values of the class-wide limits (a new run).
    static void resetStatics();

protected:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onPressed(platform::Event& event);
    void onReleased(platform::Event& event);
    void onFrame(platform::Event& event);
    void onSample(platform::Event& event);

private:
    void computeLimits();
    void checkLimits();
    void springTo(double limit);
    void stopListening();

    std::shared_ptr<platform::Timer> sampleTimer_;
    std::weak_ptr<platform::Tween> fling_;
    double offset_ = 0.0;
    double sample_ = 0.0;
    double releasePosition_ = 0.0;
    double pressPointer_ = 0.0;
    double releasePointer_ = 0.0;
    bool dragging_ = false;
};

}  // namespace com::utils

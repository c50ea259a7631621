#pragma once
// The step carousel of the step-activity screens: one group of tools per step (children grup1,
// grup2, ...), the current group at x 396 and the others 800 px to its right (later steps) or
// left (earlier steps) at alpha 0.1. A swipe of more than 100 px moves one step on or back with
// a 0.3 s slide, anything shorter snaps back; a point panel shows the current step.
//
// "changedStep" goes out at the release that changes the step, "event_new_step" when its slide
// has ended and stepNumber holds the new step. While a step slide runs the carousel takes no
// press (sliding() tells its owner to ignore presses too). stopSlider() turns a swipe that
// became a tool lift back into a snap-back; deconstruct() ends everything the carousel started.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
}  // namespace platform

namespace com::utils {

class specialSlider : public platform::MovieClip {
public:
    static constexpr std::string_view GRUP = "grup";
    static constexpr std::string_view POINT = "point";
    static constexpr std::string_view POINT_PANEL = "pointPanel";
    static constexpr std::string_view CHANGED_STEP = "changedStep";
    static constexpr std::string_view EVENT_NEW_STEP = "event_new_step";
    static constexpr double REST_X = 396.0;
    static constexpr double NEIGHBOUR_OFFSET = 800.0;
    static constexpr double NEIGHBOUR_ALPHA = 0.1;
    static constexpr double SWIPE_THRESHOLD = 100.0;
    static constexpr double PANEL_X = 262.0;
    static constexpr double PANEL_Y = 1228.0;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr int CURRENT_POINT_FRAME = 1;
    static constexpr int OTHER_POINT_FRAME = 2;

    specialSlider();
    ~specialSlider() override;
    [[nodiscard]] std::string className() const override { return "specialSlider"; }

    // Set by the owner before the carousel reaches the stage.
    int maxSteps = 0;
    // The current step, from 1.
    int stepNumber = 1;

    // The set-up, once, when the carousel first reaches the stage (then the press is armed).
    void init();
    // Ends a swipe in progress and sends the groups back to their places.
    void stopSlider();
    // Stops the swipe, the stage listener, the press and every slide; safe to call twice.
    void deconstruct();

    // Group n (1-based), or null.
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> grup(int n) const;
    // The point panel, or null (maxSteps other than 3, 4 or 5).
    [[nodiscard]] std::shared_ptr<platform::MovieClip> pointPanel() const { return pointPanel_; }
    // True while a step slide runs (from the release that changes the step to "event_new_step").
    [[nodiscard]] bool sliding() const { return sliding_; }
    [[nodiscard]] bool swiping() const { return swiping_; }
    [[nodiscard]] bool armed() const { return armed_; }

    static void registerSymbol(const std::string& symbolName);

private:
    void onAddedToStage(platform::Event& event);
    void onPressed(platform::MouseEvent& event);
    void onSwipeFrame(platform::Event& event);
    void onReleased(platform::Event& event);
    void arm();
    void disarm();
    void endSwipe();
    void slide(const std::shared_ptr<platform::DisplayObjectContainer>& group, double x, double alpha,
               std::function<void()> done = nullptr);
    void snapBack();
    void stepTo(int step);
    void showPoint(int step, int frame);
    [[nodiscard]] double pointerX() const;

    std::shared_ptr<platform::MovieClip> pointPanel_;
    std::shared_ptr<platform::DisplayObject> releaseStage_;
    double offsets_[3] = {0.0, 0.0, 0.0};  // previous, current, next group to the pointer
    bool started_ = false;
    bool armed_ = false;
    bool swiping_ = false;
    bool sliding_ = false;
    bool tornDown_ = false;
};

}  // namespace com::utils

#pragma once
// The task panel's swipe list: a column of items that the player drags up and down by finger
// when it is taller than its window. After a release it carries on in the direction of the
// last movement and springs back between its two limits; a list that fits its area never moves.
// The drag, fling and spring are the runtime's FlickScroller; the list is never reused once
// it has left the stage or been stopped.

#include <string>

#include "platform/display/Sprite.h"
#include "platform/scroll/FlickScroller.h"

namespace gift_system::ui {

class CustomSliderVertical : public platform::Sprite {
public:
    static constexpr double TOP_LIMIT = 329.0;
    static constexpr double FLING_SECONDS = 0.3;
    static constexpr double RETURN_SECONDS = 0.5;
    static constexpr double ENTRY_SECONDS = 1.0;
    static constexpr double SAMPLE_MS = 130.0;
    static constexpr double FLING_FACTOR = 1.5;

    // The resting y when scrolled down fully: the largest y it may rest at.
    double topLimit = TOP_LIMIT;
    // The y when scrolled up fully: the smallest y it may rest at.
    double botLimit = 0.0;

    CustomSliderVertical();
    [[nodiscard]] std::string className() const override { return "CustomSliderVertical"; }

    // Call once both limits are set. A list no taller than the area rests at topLimit for good;
    // a taller one slides in from botLimit to topLimit.
    void initAssets(double areaHeight);
    // Ends a drag and stops every handler and the sample timer; safe to call twice.
    void stop();

    [[nodiscard]] bool scrollable() const { return scrollable_; }
    [[nodiscard]] bool dragging() const { return flick_.dragging(); }
    [[nodiscard]] bool sampling() const { return flick_.sampling(); }

private:
    void onAddedToStage();
    void onRemovedFromStage();

    platform::FlickScroller flick_;
    bool scrollable_ = false;
    bool stopped_ = false;
};

}  // namespace gift_system::ui

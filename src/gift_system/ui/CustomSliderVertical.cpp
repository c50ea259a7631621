/*
 * Scrolls a column vertically by leaving drag, fling and return to flick_. The owner fills the
 * list, sets both limits and calls initAssets() with the window's height. Entering the stage
 * starts the scroller, and leaving it stops the list for good through stopped_.
 */
#include "gift_system/ui/CustomSliderVertical.h"

#include "platform/events/Event.h"

namespace gift_system::ui {

using platform::Event;
using platform::FlickScroller;

CustomSliderVertical::CustomSliderVertical()
    : flick_(*this, FlickScroller::Settings{.axis = FlickScroller::Axis::Y,
                                            .flingSeconds = FLING_SECONDS,
                                            .returnSeconds = RETURN_SECONDS,
                                            .sampleMs = SAMPLE_MS,
                                            .flingFactor = FLING_FACTOR,
                                            .entrySeconds = ENTRY_SECONDS}) {
    // Read through the lambda so that limits set after construction still count.
    flick_.limits = [this] { return FlickScroller::Limits{.max = topLimit, .min = botLimit}; };
    flick_.enabled = false;
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderVertical::onAddedToStage));
}

void CustomSliderVertical::initAssets(double areaHeight) {
    if (stopped_) return;
    // The items must be in place by now, as their height is measured here. In an area of 400, a
    // list of 400 rests and one of 401 scrolls.
    scrollable_ = height() > areaHeight;
    flick_.enabled = scrollable_;
    if (!scrollable_) {
        setY(topLimit);
        return;
    }
    flick_.enter(botLimit);
}

void CustomSliderVertical::onAddedToStage() {
    if (stopped_) return;
    flick_.start();
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
}

void CustomSliderVertical::onRemovedFromStage() { stop(); }

void CustomSliderVertical::stop() {
    // From here on a late initAssets() or a return to the stage does nothing.
    stopped_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderVertical::onAddedToStage));
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
    flick_.stop();
}

}  // namespace gift_system::ui

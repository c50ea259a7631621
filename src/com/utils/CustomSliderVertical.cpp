#include "com/utils/CustomSliderVertical.h"

#include <algorithm>

#include "platform/core/StaticReset.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/library/Library.h"

namespace {
const bool staticsRegistered = platform::StaticReset::add("com::utils::CustomSliderVertical", &com::utils::CustomSliderVertical::resetStatics);
}  // namespace

namespace com::utils {

using platform::Event;
using platform::FlickScroller;

double CustomSliderVertical::topLimit = CustomSliderVertical::TOP_LIMIT;
double CustomSliderVertical::botLimit = 0.0;

CustomSliderVertical::CustomSliderVertical()
    : flick_(*this, FlickScroller::Settings{.axis = FlickScroller::Axis::Y,
                                            .flingSeconds = SWIPE_SPEED,
                                            .returnSeconds = SWIPE_RETURN_SPEED,
                                            .sampleMs = SWIPE_DETECT_INTERVAL,
                                            .flingFactor = SPEED_MODIFIER,
                                            .entrySeconds = ENTRANCE_SECONDS}) {
    flick_.limits = [] { return FlickScroller::Limits{.max = topLimit, .min = botLimit}; };
    // The strip may have been rebuilt taller or shorter since the last press.
    flick_.onPress = [this] { computeLimits(); };
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderVertical::onAddedToStage));
}

double CustomSliderVertical::farLimit() const { return platform::Stage::DESIGN_HEIGHT - height() - topLimit; }

void CustomSliderVertical::registerSymbol(const std::string& symbolName) {
    platform::Library::registerClass<CustomSliderVertical>(symbolName);
}

void CustomSliderVertical::resetStatics() {
    topLimit = TOP_LIMIT;
    botLimit = 0.0;
}

// A strip too short to scroll would get its far limit below its resting place; it keeps the
// resting place as both limits instead, so a tap never sends it off.
void CustomSliderVertical::computeLimits() { botLimit = std::min(farLimit(), topLimit); }

void CustomSliderVertical::onAddedToStage(Event&) {
    computeLimits();
    flick_.start();
    // A short strip slides in from its far end all the same, below its resting place.
    flick_.enter(farLimit());
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
}

void CustomSliderVertical::onRemovedFromStage(Event&) {
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderVertical::onRemovedFromStage));
    flick_.stop();
}

}  // namespace com::utils

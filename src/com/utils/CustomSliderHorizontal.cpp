#include "com/utils/CustomSliderHorizontal.h"

#include <algorithm>

#include "com/data/Repository.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/library/Library.h"

namespace com::utils {

using platform::Event;
using platform::FlickScroller;

CustomSliderHorizontal::CustomSliderHorizontal()
    : flick_(*this, FlickScroller::Settings{.axis = FlickScroller::Axis::X,
                                            .flingSeconds = SWIPE_SPEED,
                                            .returnSeconds = SWIPE_RETURN_SPEED,
                                            .sampleMs = SWIPE_DETECT_INTERVAL,
                                            .flingFactor = SPEED_MODIFIER,
                                            .entrySeconds = ENTRANCE_SECONDS}) {
    // rightLimit never lies right of leftLimit, so the two limit checks never both apply.
    flick_.limits = [this] { return FlickScroller::Limits{.max = leftLimit, .min = rightLimit}; };
    flick_.onPress = [this] { computeLimits(); };
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &CustomSliderHorizontal::onAddedToStage));
}

double CustomSliderHorizontal::farLimit() const { return platform::Stage::DESIGN_WIDTH - width() - leftLimit; }

void CustomSliderHorizontal::registerSymbol(const std::string& symbolName) {
    platform::Library::registerClass<CustomSliderHorizontal>(symbolName);
}

// A strip too narrow to scroll keeps its resting place as both limits, so a tap never sends it off.
void CustomSliderHorizontal::computeLimits() { rightLimit = std::min(farLimit(), leftLimit); }

void CustomSliderHorizontal::onAddedToStage(Event&) {
    if (com::data::Repository::GAME_STATE == PHOTO_SCREEN) leftLimit = PHOTO_LEFT_LIMIT;
    computeLimits();
    flick_.start();
    // A narrow strip sweeps in from its far end all the same, right of its resting place.
    flick_.enter(farLimit());
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderHorizontal::onRemovedFromStage));
}

void CustomSliderHorizontal::onRemovedFromStage(Event&) {
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &CustomSliderHorizontal::onRemovedFromStage));
    flick_.stop();
}

}  // namespace com::utils

/*
 * Lays out its loader once it reaches the stage; destroy removes that listener before stopping, so
 * adding the screen to a stage again lays out nothing.
 */
#include "gift_system/ui/LoadingScreen.h"

#include "platform/events/Event.h"

namespace gift_system::ui {

LoadingScreen::LoadingScreen(platform::Stage* stageRef) : CoverScreen(SYMBOL, stageRef) {
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &LoadingScreen::onAddedToStage));
}

void LoadingScreen::onAddedToStage() { layOut({LOADER}); }

void LoadingScreen::destroy() {
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &LoadingScreen::onAddedToStage));
    stop();
}

}  // namespace gift_system::ui

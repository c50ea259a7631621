#include "com/screens/photoScreen.h"

#include "com/data/Repository.h"

namespace com::screens {

photoScreen::photoScreen(std::function<void()> addVillage, std::function<void()> destroyParent)
    : screenStandIn("PHOTO STUDIO", 0x5E35B1, std::move(addVillage), std::move(destroyParent), Order::DestroyFirst) {
    com::data::Repository::GAME_STATE = std::string(PHOTO_SCREEN);
    addLine(std::string(PHOTO_SCREEN), 720, 30);
}

}  // namespace com::screens

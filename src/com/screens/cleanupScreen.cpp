#include "com/screens/cleanupScreen.h"

#include "com/data/Repository.h"

namespace com::screens {

cleanupScreen::cleanupScreen(std::function<void()> addVillage, std::function<void()> destroyParent)
    : screenStandIn("HAIR SALON", 0x00897B, std::move(addVillage), std::move(destroyParent), Order::VillageFirst) {
    com::data::Repository::GAME_STATE = std::string(CLEANUP_SCREEN);
    addLine(std::string(CLEANUP_SCREEN), 720, 30);
}

}  // namespace com::screens

#include "com/screens/simonGameScreen.h"

#include "com/data/Repository.h"

namespace com::screens {

simonGameScreen::simonGameScreen(std::function<void()> destroyParent, std::function<void()> addVillage)
    : screenStandIn("MUSIC FLOOR", 0xF57C00, std::move(addVillage), std::move(destroyParent), Order::VillageFirst) {
    com::data::Repository::GAME_STATE = std::string(MINI_GAME_SCREEN);
    addLine(std::string(MINI_GAME_SCREEN), 720, 30);
}

}  // namespace com::screens

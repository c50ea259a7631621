#include "com/screens/dressupScreen.h"

#include "com/data/Repository.h"

namespace com::screens {

using com::data::Repository;

namespace {
bool inMakeupMode() {
    if (Repository::GAME_STATE != dressupScreen::MAKEUP_SCREEN && Repository::GAME_STATE != dressupScreen::DRESSUP_SCREEN) {
        Repository::GAME_STATE = std::string(dressupScreen::DRESSUP_SCREEN);
    }
    return Repository::GAME_STATE == dressupScreen::MAKEUP_SCREEN;
}
}  // namespace

dressupScreen::dressupScreen(std::function<void()> destroyParent, std::function<void()> addVillage)
    : screenStandIn(inMakeupMode() ? "MAKE-UP SALON" : "DRESS-UP SALON", inMakeupMode() ? 0xB0408A : 0xC2185B,
                    std::move(addVillage), std::move(destroyParent), Order::VillageFirst),
      makeupMode_(inMakeupMode()) {
    addLine(std::string(makeupMode_ ? MAKEUP_SCREEN : DRESSUP_SCREEN), 720, 30);
}

}  // namespace com::screens

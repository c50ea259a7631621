#pragma once
// The music-floor memory game until its own issue builds it: a labelled stand-in that sets
// "MiniGameScreen" when built. Its end panel never shows here.

#include <functional>
#include <string_view>

#include "com/screens/screenStandIn.h"

namespace com::screens {

class simonGameScreen : public screenStandIn {
public:
    static constexpr std::string_view MINI_GAME_SCREEN = "MiniGameScreen";

    simonGameScreen(std::function<void()> destroyParent, std::function<void()> addVillage);
    [[nodiscard]] std::string className() const override { return "simonGameScreen"; }

    void destroyGame() { teardown(); }

    // The end panel is up (the More Games panel's close then shows no banner).
    static inline bool endPannelIsOn = false;
    static void resetForTests() { endPannelIsOn = false; }
};

}  // namespace com::screens

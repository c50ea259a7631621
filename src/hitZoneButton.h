#pragma once
// A prize clip that is only a hit area: invisible on frame 1; its "flip" (frame 2) plays
// "liliacMp3" once and reveals the prize at once.

#include <string>
#include <string_view>

#include "vorra_store/RouletteClip.h"

class hitZoneButton : public vorra_store::RouletteClip {
public:
    static constexpr std::string_view SYMBOL = "hitZoneButton";
    static constexpr std::string_view PRIZE_SOUND = "liliacMp3";

    hitZoneButton();
    [[nodiscard]] std::string className() const override { return "hitZoneButton"; }

    // Library symbol "hitZoneButton" builds this class.
    static void registerSymbol();
};

#pragma once
// A prize box: closed on frame 1; its "flip" starts on frame 2, which plays "liliacMp3" once and
// reveals the prize, while the box's lid flies open.

#include <string>
#include <string_view>

#include "vorra_store/RouletteClip.h"

class myBoxRulette : public vorra_store::RouletteClip {
public:
    static constexpr std::string_view SYMBOL = "myBoxRulette";
    static constexpr std::string_view PRIZE_SOUND = "liliacMp3";

    myBoxRulette();
    [[nodiscard]] std::string className() const override { return "myBoxRulette"; }

    // Library symbol "myBoxRulette" builds this class.
    static void registerSymbol();
};

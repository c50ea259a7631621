/*
 * Draws the backdrop once, at construction; w and h are not kept for later.
 */
#include "more_games/GameBoxBackground.h"

namespace more_games {

GameBoxBackground::GameBoxBackground(double w, double h) {
    graphics().lineStyle(LINE_WIDTH, LINE);
    graphics().beginFill(FILL);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
}

}  // namespace more_games

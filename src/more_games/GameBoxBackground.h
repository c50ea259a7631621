#pragma once
// A tile's backdrop: a light grey rectangle from (0, 0) with a 2-pixel outline.

#include <cstdint>

#include "platform/display/Shape.h"

namespace more_games {

class GameBoxBackground : public platform::Shape {
public:
    static constexpr std::uint32_t FILL = 0xEEEEEE;
    static constexpr std::uint32_t LINE = 0xD7D7D7;
    static constexpr double LINE_WIDTH = 2;

    explicit GameBoxBackground(double w = 350, double h = 150);
    [[nodiscard]] std::string className() const override { return "GameBoxBackground"; }
};

}  // namespace more_games

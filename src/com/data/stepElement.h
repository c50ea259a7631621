#pragma once
// One tool of a step activity: its name, by which every child of the tool is found, how it
// animates while pressed and dragged, and what it does (animation type 1..8).

#include <string>

namespace com::data {

struct stepElement {
    std::string nume;
    bool flip = false;
    bool animBtn = false;
    bool animDown = false;
    double dragRotation = 0.0;
    bool animDraged = false;
    std::string specialAnimation = "none";
    int animationType = 1;
};

}  // namespace com::data

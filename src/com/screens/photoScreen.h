#pragma once
// The photo studio until its own issue builds it: a labelled stand-in that sets
// "photoScreen" when built and, as the studio does, calls the destroy callback first.

#include <functional>
#include <string_view>

#include "com/screens/screenStandIn.h"

namespace com::screens {

class photoScreen : public screenStandIn {
public:
    static constexpr std::string_view PHOTO_SCREEN = "photoScreen";

    photoScreen(std::function<void()> addVillage, std::function<void()> destroyParent);
    [[nodiscard]] std::string className() const override { return "photoScreen"; }

    void destroyPhoto() { teardown(); }

    // Set while a question of the studio's own is up; the back key answers it instead.
    std::function<void()> backFunction;
};

}  // namespace com::screens

#pragma once
// The hair salon until its own issue builds it: a labelled stand-in that sets
// "cleanupScreen" when built.

#include <functional>
#include <string_view>

#include "com/screens/screenStandIn.h"

namespace com::screens {

class cleanupScreen : public screenStandIn {
public:
    static constexpr std::string_view CLEANUP_SCREEN = "cleanupScreen";

    cleanupScreen(std::function<void()> addVillage, std::function<void()> destroyParent);
    [[nodiscard]] std::string className() const override { return "cleanupScreen"; }

    void deconstructAnim() { teardown(); }
};

}  // namespace com::screens

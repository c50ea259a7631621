#pragma once
// The dress-up and make-up salon until its own issue builds it: a labelled stand-in whose
// mode comes from GAME_STATE ("makeupScreen" or "dressupScreen").

#include <functional>
#include <string_view>

#include "com/screens/screenStandIn.h"

namespace com::screens {

class dressupScreen : public screenStandIn {
public:
    static constexpr std::string_view DRESSUP_SCREEN = "dressupScreen";
    static constexpr std::string_view MAKEUP_SCREEN = "makeupScreen";

    dressupScreen(std::function<void()> destroyParent, std::function<void()> addVillage);
    [[nodiscard]] std::string className() const override { return "dressupScreen"; }

    void destroyDressup() { teardown(); }
    [[nodiscard]] bool makeupMode() const { return makeupMode_; }

private:
    bool makeupMode_ = false;
};

}  // namespace com::screens

#pragma once
// The base of the editor's button clips: every button shrinks to 0.9 with "buttonSound" on a
// press and comes back to full size on release or when the pointer leaves, and moves outward
// once, by the edge shift |720 - wr| / 2, when it first reaches the stage, so that buttons near
// the design's edges stay near the real screen's edges. What a tap does is the owner's business.
//
// Library symbols take this class through registerSymbol, or all at once by name through
// registerButtonSymbols (every symbol named ...Btn, ...Button or ...Buton).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace com::utils {

class BasicButon : public platform::MovieClip {
public:
    static constexpr std::string_view BUTTON_SOUND = "buttonSound";
    static constexpr double PRESSED_SCALE = 0.9;
    // Buttons that never move sideways.
    static constexpr std::array<std::string_view, 6> FIXED_NAMES{"yesBtn",   "noBtn",    "playBtnnn",
                                                                 "pers1Btn", "pers2Btn", "pers3Btn"};
    static constexpr std::array<std::string_view, 3> SYMBOL_SUFFIXES{"Btn", "Button", "Buton"};

    BasicButon();
    [[nodiscard]] std::string className() const override { return "BasicButon"; }

    // The one-time set-up when the button first reaches the stage.
    virtual void onAddedToStage(platform::Event& event);
    // Release over the button: back to full size. Subclasses may extend it.
    virtual void onButtonClicked(platform::Event& event);

    // |720 - wr| / 2: how far controls near the edges move outward.
    [[nodiscard]] static double edgeShift();
    [[nodiscard]] static bool isFixedName(std::string_view instanceName);

    // Binds the class to a library symbol, so created and nested instances are buttons.
    static void registerSymbol(const std::string& symbolName);
    // Binds every symbol of the current library whose name ends in a button suffix and that no
    // other class has claimed; answers how many it bound.
    static std::size_t registerButtonSymbols();

protected:
    void onPressed(platform::Event& event);
    void onPointerOut(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
};

}  // namespace com::utils

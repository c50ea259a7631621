/*
 * Builds a two-frame clip from its library symbol, or pads a bare one to two frames, then attaches
 * a script to each frame.
 */
#include "hitZoneButton.h"

#include "com/sounds/FxSound.h"
#include "platform/library/Library.h"

hitZoneButton::hitZoneButton() {
    auto& library = platform::Library::current();
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    if (totalFrames() < 2) setTotalFrames(2);
    if (frameOfLabel(FLIP) == 0) addFrameLabel(std::string(FLIP), 2);
    addFrameScript(0, [this] {
        setAlpha(0);
        stop();
    });
    // Script indexes start at 0, so index 1 is frame 2, the flip.
    addFrameScript(1, [this] {
        com::sounds::FxSound::PlaySound(std::string(PRIZE_SOUND), 1);
        showPrize();
    });
}

void hitZoneButton::registerSymbol() { platform::Library::registerClass<hitZoneButton>(std::string(SYMBOL)); }

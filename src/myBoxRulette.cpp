/*
 * Builds the prize box from its library symbol, halts it on the first frame, and plays the sound
 * and shows the prize on the second.
 */
#include "myBoxRulette.h"

#include "com/sounds/FxSound.h"
#include "platform/library/Library.h"

myBoxRulette::myBoxRulette() {
    auto& library = platform::Library::current();
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    // Script index 1 is frame 2, so that frame must exist.
    if (totalFrames() < 2) setTotalFrames(2);
    if (frameOfLabel(FLIP) == 0) addFrameLabel(std::string(FLIP), 2);
    addFrameScript(0, [this] { stop(); });
    addFrameScript(1, [this] {
        com::sounds::FxSound::PlaySound(std::string(PRIZE_SOUND), 1);
        showPrize();
    });
}

void myBoxRulette::registerSymbol() { platform::Library::registerClass<myBoxRulette>(std::string(SYMBOL)); }

#include "tranzitionAnim.h"

#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "platform/display/ScreenCover.h"
#include "platform/library/Library.h"

using com::data::Repository;

tranzitionAnim::tranzitionAnim() {
    auto& library = platform::Library::current();
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    else if (library.has(DUMMY_SYMBOL)) library.buildInto(*this, DUMMY_SYMBOL);
    // The protocol needs the frames and labels even when the art lacks them.
    if (totalFrames() < TOTAL_FRAMES) setTotalFrames(TOTAL_FRAMES);
    if (frameOfLabel(CLOSE) == 0) addFrameLabel(std::string(CLOSE), CLOSE_FRAME);
    if (frameOfLabel(OPEN) == 0) addFrameLabel(std::string(OPEN), OPEN_FRAME);
    addFrameScript(0, [this] { stop(); });
    addFrameScript(CLOSE_FRAME - 1, [this] { onStart(); });
    addFrameScript(frameOfLabel(OPEN) - 1, [this] { takePresses(true); });
    addFrameScript(COVERED_FRAME - 1, [this] { onCovered(); });
    addFrameScript(BANNER_FRAME - 1, [this] { onLate(); });
    addFrameScript(TOTAL_FRAMES - 1, [this] { onEnd(); });
}

void tranzitionAnim::takePresses(bool take) {
    if (take) {
        if (!pressCover_) pressCover_ = platform::make<platform::ScreenCover>(0x000000, 0.0);
        if (pressCover_->parent() != this) addChildAt(pressCover_, 0);
    } else if (pressCover_ && pressCover_->parent() == this) {
        removeChild(pressCover_.get());
    }
}

void tranzitionAnim::onStart() {
    takePresses(true);
    Repository::transitionIsOpen = true;
    codeIgniter::hideBanner();
}

void tranzitionAnim::onCovered() {
    stop();
    platform::Event closed{std::string(CLOSED)};
    dispatchEvent(closed);
}

void tranzitionAnim::onLate() {
    if (Repository::GAME_STATE == PHOTO_SCREEN || Repository::GAME_STATE == MINI_GAME_SCREEN) codeIgniter::hideBanner();
}

void tranzitionAnim::onEnd() {
    platform::Event opened{std::string(OPENED)};
    dispatchEvent(opened);
    Repository::transitionIsOpen = false;
    takePresses(false);
}

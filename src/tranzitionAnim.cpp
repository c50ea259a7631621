/*
 * Drives a screen transition from scripts attached to fixed frames of a movie clip. The close half
 * raises the transition flag, hides the banner and stops at the covered frame with a "closed"
 * event; something outside must then play the open half, which ends with "opened" and lowers the
 * flag. takePresses switches the press cover and the curtain fitting together, and the cover's
 * presence in this clip serves as the mark that a transition is running.
 */
#include "tranzitionAnim.h"

#include <algorithm>
#include <cmath>

#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/Listener.h"
#include "platform/library/Library.h"

using com::data::Repository;

tranzitionAnim::tranzitionAnim() {
    // The real art is preferred to the dummy. With neither, the clip is empty but still gets its
    // frames, labels and events below.
    auto& library = platform::Library::current();
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    else if (library.has(DUMMY_SYMBOL)) library.buildInto(*this, DUMMY_SYMBOL);
    // The protocol needs the frames and labels even when the art lacks them.
    if (totalFrames() < TOTAL_FRAMES) setTotalFrames(TOTAL_FRAMES);
    if (frameOfLabel(CLOSE) == 0) addFrameLabel(std::string(CLOSE), CLOSE_FRAME);
    if (frameOfLabel(OPEN) == 0) addFrameLabel(std::string(OPEN), OPEN_FRAME);
    // Script indexes count from 0 while frames count from 1, so frame 2 is index 1.
    addFrameScript(0, [this] { stop(); });
    addFrameScript(CLOSE_FRAME - 1, [this] { onStart(); });
    // The library may put "open" on another frame, so the label is looked up. It must exist by
    // now: a missing one answers 0 and would give index -1.
    addFrameScript(frameOfLabel(OPEN) - 1, [this] { takePresses(true); });
    addFrameScript(COVERED_FRAME - 1, [this] { onCovered(); });
    addFrameScript(BANNER_FRAME - 1, [this] { onLate(); });
    addFrameScript(TOTAL_FRAMES - 1, [this] { onEnd(); });
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &tranzitionAnim::onAddedToStage));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &tranzitionAnim::onRemovedFromStage));
}

void tranzitionAnim::takePresses(bool take) {
    if (take) {
        if (!pressCover_) pressCover_ = platform::make<platform::ScreenCover>(0x000000, 0.0);
        // The parent test lets both the close and the open script ask for the cover without adding
        // it twice. Index 0 puts it behind the clip's other children.
        if (pressCover_->parent() != this) addChildAt(pressCover_, 0);
    } else if (pressCover_ && pressCover_->parent() == this) {
        removeChild(pressCover_.get());
    }
    // The curtains follow the frame and the screen's shape while the transition runs.
    follow(take);
}

void tranzitionAnim::follow(bool on) {
    // Off the stage there is no visible area to fit, so a request to follow counts as off.
    // following_ keeps the listener from being added twice.
    on = on && stage();
    if (on && !following_) {
        following_ = true;
        addEventListener(platform::Event::EXIT_FRAME, platform::listener(this, &tranzitionAnim::onExitFrame));
    } else if (!on && following_) {
        following_ = false;
        removeEventListener(platform::Event::EXIT_FRAME, platform::listener(this, &tranzitionAnim::onExitFrame));
    }
    // Fits at once, so the curtains are not drawn misplaced before the next exit-frame event.
    if (on) fitCurtains();
}

void tranzitionAnim::fitCurtains() {
    auto curtains = std::dynamic_pointer_cast<platform::MovieClip>(getChildByName(CURTAINS));
    platform::Stage* s = stage();
    if (!curtains || !s) return;
    if (curtains->currentFrame() != currentFrame()) curtains->gotoAndStop(currentFrame());
    const platform::Matrix toHere = concatenatedMatrix();
    // Written as a negation so that a NaN determinant is turned away too, not only zero.
    if (!(std::abs(toHere.determinant()) > 0.0)) return;  // scaled to nothing
    const platform::Matrix fromStage = toHere.inverted();
    const platform::Rectangle area = s->visibleArea();
    const double a = fromStage.apply({area.x, area.y}).x;
    const double b = fromStage.apply({area.right(), area.y}).x;
    // A mirrored parent swaps the two edges, so they are put in order before use.
    const double left = std::min(a, b), right = std::max(a, b);
    // The art spans the canvas's width; stretched, it spans the visible width.
    curtains->setX(left);
    // For an unscaled clip, a visible width of 1.25 times the design width gives a scale of 1.25.
    curtains->setScaleX((right - left) / platform::Stage::DESIGN_WIDTH);
}

void tranzitionAnim::onExitFrame(platform::Event&) { fitCurtains(); }

// Moved to another parent while running (the salon puts its clip on the stage), it goes on following.
void tranzitionAnim::onAddedToStage(platform::Event&) { follow(pressCover_ && pressCover_->parent() == this); }

// Only the following stops. The cover stays in the clip, which is how onAddedToStage knows to
// resume.
void tranzitionAnim::onRemovedFromStage(platform::Event&) { follow(false); }

void tranzitionAnim::onStart() {
    takePresses(true);
    Repository::transitionIsOpen = true;
    codeIgniter::hideBanner();
}

void tranzitionAnim::onCovered() {
    // Stops before dispatching, so a listener that plays the clip on to "open" is not halted again
    // afterwards.
    stop();
    platform::Event closed{std::string(CLOSED)};
    dispatchEvent(closed);
}

void tranzitionAnim::onLate() {
    // The state is read at this frame, so a screen change made while covered is taken into
    // account.
    if (Repository::GAME_STATE == PHOTO_SCREEN || Repository::GAME_STATE == MINI_GAME_SCREEN) codeIgniter::hideBanner();
}

void tranzitionAnim::onEnd() {
    platform::Event opened{std::string(OPENED)};
    // Listeners of "opened" run while transitionIsOpen is still true and the cover still takes
    // presses; both are released only afterwards.
    dispatchEvent(opened);
    Repository::transitionIsOpen = false;
    takePresses(false);
}

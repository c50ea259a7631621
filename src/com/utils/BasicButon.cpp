/*
 * Gives a button clip its press feedback and its place on screens of other widths. The constructor
 * only waits for the stage; on arrival the clip takes its pointer listeners and moves outward, and
 * on removal it drops them. Symbols are bound to the class singly or by a scan of the current
 * library's names.
 */
#include "com/utils/BasicButon.h"

#include <algorithm>
#include <cmath>

#include "com/data/Repository.h"
#include "com/sounds/FxSound.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "screenServices.h"

namespace com::utils {

using platform::Event;
using platform::MouseEvent;

BasicButon::BasicButon() { addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &BasicButon::onAddedToStage)); }

void BasicButon::onAddedToStage(Event&) {
    // Dropped at once, so that a second arrival on the stage cannot shift the button again.
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &BasicButon::onAddedToStage));
    setButtonMode(true);
    addEventListener(MouseEvent::CLICK, platform::listener(this, &BasicButon::onButtonClicked));
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &BasicButon::onPressed));
    addEventListener(MouseEvent::MOUSE_OUT, platform::listener(this, &BasicButon::onPointerOut));
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &BasicButon::onRemovedFromStage));

    if (isFixedName(name())) return;
    const double half = stage() ? stage()->stageWidth() / 2.0 : platform::Stage::DESIGN_WIDTH / 2.0;
    const double shift = edgeShift();
    // With wr = 800 the shift is 40: on a stage 720 wide, x = 100 goes to 60 and x = 600 to 640. A
    // button exactly at the middle goes right.
    setX(x() < half ? x() - shift : x() + shift);
}

void BasicButon::onButtonClicked(Event&) { setScale(1.0); }

void BasicButon::onPressed(Event&) {
    setScale(PRESSED_SCALE);
    com::sounds::FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
}

void BasicButon::onPointerOut(Event&) { setScale(1.0); }

void BasicButon::onRemovedFromStage(Event&) {
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &BasicButon::onRemovedFromStage));
    removeEventListener(MouseEvent::CLICK, platform::listener(this, &BasicButon::onButtonClicked));
    removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &BasicButon::onPressed));
    removeEventListener(MouseEvent::MOUSE_OUT, platform::listener(this, &BasicButon::onPointerOut));
}

double BasicButon::edgeShift() {
    const double wr = screenServices::wr();
    // An infinite or NaN width would carry over into x, so the button stays where it is.
    if (!std::isfinite(wr)) return 0.0;
    return std::abs(platform::Stage::DESIGN_WIDTH - wr) / 2.0;
}

bool BasicButon::isFixedName(std::string_view instanceName) {
    return std::find(FIXED_NAMES.begin(), FIXED_NAMES.end(), instanceName) != FIXED_NAMES.end();
}

void BasicButon::registerSymbol(const std::string& symbolName) { platform::Library::registerClass<BasicButon>(symbolName); }

std::size_t BasicButon::registerButtonSymbols() {
    std::size_t bound = 0;
    for (const auto& symbol : platform::Library::current().symbolNames()) {
        const bool buttonName = std::any_of(SYMBOL_SUFFIXES.begin(), SYMBOL_SUFFIXES.end(), [&](std::string_view s) {
            // The name must be longer than the suffix, which keeps the subtraction from wrapping
            // and leaves out a symbol named just "Btn".
            return symbol.size() > s.size() && symbol.compare(symbol.size() - s.size(), s.size(), s) == 0;
        });
        // A symbol that already has a class keeps it, so an earlier registration wins over the
        // name match.
        if (!buttonName || platform::Library::classFactory(symbol)) continue;
        registerSymbol(symbol);
        ++bound;
    }
    return bound;
}

}  // namespace com::utils

/*
 * Runs the doll choice from one click handler on the screen itself, which tells the buttons apart
 * by the name of the click's target. Going on stage records how each doll is placed and only then
 * starts listening for clicks, because closing the zoom sends the doll back to that record.
 * Leaving goes through the transition clip: its closing event leads to the handler that passes the
 * teardown and both callbacks to the shared closing service. One flag blocks taps and a second
 * leave once leaving has begun, and another marks the screen as torn down.
 */
#include "com/screens/playerSelectScreen.h"

#include "com/data/Repository.h"
#include "com/sounds/FxSound.h"
#include "platform/core/Log.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"

namespace com::screens {

using com::data::Repository;
using platform::Event;
using platform::MouseEvent;
using platform::TweenOptions;

playerSelectScreen::playerSelectScreen(Callback addNext, Callback destroy)
    : addNextScreen(std::move(addNext)), destroyParent(std::move(destroy)) {
    // Made by another library than the current one, that library builds the content.
    if (platform::Library::current().has(SYMBOL)) platform::Library::current().buildInto(*this, SYMBOL);
    Repository::GAME_STATE = PLAYER_SELECT_SCREEN;
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &playerSelectScreen::onAddedToStage));
}

playerSelectScreen::~playerSelectScreen() = default;

std::shared_ptr<platform::DisplayObject> playerSelectScreen::doll(unsigned n) const {
    // Dolls count from 1, so 0, the value of persSelected before any tap, gives null just as a
    // number past the last button does.
    if (n < 1 || n > PERS_BTNS.size()) return nullptr;
    return platform::child<platform::DisplayObject>(*this, PERS_BTNS[n - 1]);
}

void playerSelectScreen::onAddedToStage(Event&) {
    if (gone_) return;
    for (unsigned n = 1; n <= PERS_BTNS.size(); ++n) {
        if (auto b = doll(n)) {
            // Doll n is kept at index n - 1, so pers2Btn fills placed[1]; zoomOut reads it back
            // with the same shift.
            placed[n - 1] = Placed{b->x(), b->y(), b->scaleX(), b->scaleY()};
            // A doll is tapped as a whole, whatever its artwork holds.
            if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(b.get())) c->setMouseChildren(false);
        }
    }
    if (auto p = platform::child<platform::DisplayObject>(*this, PANOU_PERS)) p->setVisible(false);
    if (auto d = platform::child<platform::DisplayObject>(*this, BLACK_SCREEN)) d->setVisible(false);
    addEventListener(MouseEvent::CLICK, platform::listener(this, &playerSelectScreen::onTap));
}

void playerSelectScreen::onTap(MouseEvent& event) {
    auto* target = event.targetAs<platform::DisplayObject>();
    if (!target || leaving_ || gone_) return;
    const std::string& name = target->name();
    for (unsigned n = 1; n <= PERS_BTNS.size(); ++n) {
        // The name matches wherever the doll is touched, because its children take no mouse and
        // the button itself is the target.
        if (name == PERS_BTNS[n - 1]) {
            voiceLine();
            zoomIn(n);
            persSelected = n;
            return;
        }
    }
    if (name == SELECT_BTN) {
        // With no doll chosen persSelected is still 0 and the stored choice stays as it was. Both
        // Repository writes come before leaving, since without a transition clip the leave runs on
        // to onClosed inside that call.
        if (persSelected >= 1 && persSelected <= 3) Repository::persSelected = static_cast<int>(persSelected);
        Repository::currentCharacter = platform::Library::current().createAs<platform::MovieClip>(CHARACTER);
        destroyPlayerSelectScreen();
    } else if (name == CLOSE_BTN) {
        zoomOut();
    } else if (name == BACK_BTN) {
        destroyPlayerSelectScreen();
    } else if (name == MORE_GAMES_BTN) {
        screenServices::showMoreGames();
    }
}

void playerSelectScreen::voiceLine() {
    // The returned number is kept and passed in as the starting point for the next tap.
    nextVoice = static_cast<int>(com::sounds::FxSound::playSeries(std::string(VOICE), static_cast<unsigned>(nextVoice)));
}

void playerSelectScreen::zoomIn(unsigned n) {
    if (auto d = platform::child<platform::DisplayObject>(*this, BLACK_SCREEN)) d->setVisible(true);
    if (auto p = platform::child<platform::DisplayObject>(*this, PANOU_PERS)) {
        p->setVisible(true);
        // Frames count from 1 like the dolls, so doll 2 shows frame 2 of the name clip.
        if (auto nume = platform::child<platform::MovieClip>(*p, NUME_PERS)) nume->gotoAndStop(static_cast<int>(n));
    }
    for (unsigned k = 1; k <= PERS_BTNS.size(); ++k) {
        auto b = doll(k);
        if (!b) continue;
        if (k == n) {
            platform::Tween::to(b, ZOOM_SECONDS,
                                TweenOptions().set("x", ZOOM_X).set("y", ZOOM_Y).set("scaleX", ZOOM_SCALE).set("scaleY", ZOOM_SCALE));
            // The zoomed doll ignores the mouse and the others are hidden, so no other doll can be
            // tapped until zoomOut undoes both.
            b->setMouseEnabled(false);
        } else {
            b->setVisible(false);
        }
    }
}

void playerSelectScreen::zoomOut() {
    for (unsigned k = 1; k <= PERS_BTNS.size(); ++k) {
        if (auto b = doll(k)) b->setVisible(true);
    }
    if (auto d = platform::child<platform::DisplayObject>(*this, BLACK_SCREEN)) d->setVisible(false);
    if (auto p = platform::child<platform::DisplayObject>(*this, PANOU_PERS)) p->setVisible(false);
    // Only the chosen doll was moved, so only it is tweened back. The null for 0 also keeps the
    // index persSelected - 1 from wrapping round.
    if (auto b = doll(persSelected)) {
        const Placed& at = placed[persSelected - 1];
        platform::Tween::to(b, ZOOM_SECONDS,
                            TweenOptions().set("x", at.ix).set("y", at.iy).set("scaleX", at.iscaleX).set("scaleY", at.iscaleY));
        b->setMouseEnabled(true);
    }
}

void playerSelectScreen::destroyPlayerSelectScreen() {
    if (leaving_ || gone_) return;
    leaving_ = true;
    Repository::showMG = true;
    transition_ = platform::child<platform::MovieClip>(*this, TRANZITION_MC);
    // The event is made by hand so that both ways out share onClosed; here it runs before this
    // method returns.
    if (!transition_) {
        // Nothing to cover the screen with: leave at once.
        Event closed{std::string(CLOSED)};
        onClosed(closed);
        return;
    }
    // Adding a clip that is already a child moves it to the top, so it covers the dolls and the
    // panel.
    addChild(transition_);
    transition_->addEventListener(CLOSED, platform::listener(this, &playerSelectScreen::onClosed));
    transition_->gotoAndPlay(platform::Value(CLOSE));
}

void playerSelectScreen::onClosed(Event&) {
    // Teardown can also come from outside while the transition plays; a closing event after that
    // must not run the callbacks.
    if (gone_) return;
    screenServices::closed(*this, addNextScreen, destroyParent, screenServices::Order::VillageFirst, [this] { teardown(); });
}

void playerSelectScreen::teardown() {
    if (gone_) return;
    gone_ = true;
    if (transition_) {
        transition_->removeEventListener(CLOSED, platform::listener(this, &playerSelectScreen::onClosed));
        transition_.reset();
    }
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &playerSelectScreen::onAddedToStage));
    // Tweens are stopped while the dolls are still children, because the subtree no longer holds
    // them after removeChildren.
    platform::Tween::killTweensOfSubtree(*this);
    removeChildren();
    removeEventListener(MouseEvent::CLICK, platform::listener(this, &playerSelectScreen::onTap));
}

}  // namespace com::screens

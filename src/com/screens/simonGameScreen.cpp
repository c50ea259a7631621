/*
 * Drives the game with delayed calls and click events. Each run of move either replays one stored
 * cube or, at the end of the pattern, adds a random one and hands the turn to onCubeTap, which
 * checks taps in order and schedules the next move or the end. Both share position_: it counts
 * cubes shown during the replay and cubes tapped during the player's turn, so it returns to 0 at
 * each handover. Leaving goes from backClicked through the cover's "closed" event to destroyGame,
 * and leaving_ and tornDown_ keep late events from moving the game on.
 */
#include "com/screens/simonGameScreen.h"

#include <algorithm>

#include "com/data/Repository.h"
#include "com/sounds/FxSound.h"
#include "com/utils/menuButtons.h"
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"
#include "tranzitionAnim.h"

namespace {
// The variable exists for its initialiser, which registers the reset at start-up: endPannelIsOn is
// static and would otherwise carry over from one test to the next.
const bool staticsRegistered = platform::StaticReset::add("com::screens::simonGameScreen", &com::screens::simonGameScreen::resetForTests);
}  // namespace

namespace com::screens {

using com::data::Repository;
using platform::DisplayObject;
using platform::Event;
using platform::MouseEvent;
using platform::MovieClip;
using platform::TweenOptions;

namespace {

// The ads service may be absent; the request is then dropped.
void hideAdBanner() {
    if (auto& ads = screenServices::myAds()) ads->hideBanner();
}

void showAdBanner() {
    if (auto& ads = screenServices::myAds()) ads->showBanner();
}

}  // namespace

// ---- construction -------------------------------------------------------------------------

simonGameScreen::simonGameScreen(Callback destroyParent, Callback addVillage)
    : destroyParent_(std::move(destroyParent)), addVillage_(std::move(addVillage)) {
    auto& library = platform::Library::current();
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    // The order of CUBE_NAMES fixes each cube's index and so its sound number. A cube missing from
    // the symbol is skipped and the later ones move up: without "Purple", "Yellow" takes index 2
    // and plays cube_3.
    for (auto name : CUBE_NAMES) {
        if (auto cube = platform::child<MovieClip>(*this, name)) buttons_.push_back(cube);
    }
    startGame_ = platform::child<DisplayObject>(*this, START_GAME_MC);
    if (startGame_) startBtn_ = platform::child<DisplayObject>(*startGame_, START_BTN);
    endGame_ = platform::child<DisplayObject>(*this, END_GAME_MC);
    blackMask_ = platform::child<DisplayObject>(*this, BLACK_MASK_MC);
    output_ = platform::child<platform::TextField>(*this, OUTPUT_TXT);
    score_txt_ = platform::child<platform::TextField>(*this, SCORE_TXT);
    moreGamesBtn_ = platform::child<DisplayObject>(*this, MORE_GAMES_BTN);
    if (auto menu = platform::child<com::utils::menuButtons>(*this, MENU)) menuBack_ = menu->backBtn();
    tranzition_mc = std::dynamic_pointer_cast<tranzitionAnim>(getChildByName(TRANZITION_MC));
    // Guarantees a cover whatever the symbol holds; backClicked uses tranzition_mc without a null
    // check.
    if (!tranzition_mc) {
        tranzition_mc = platform::make<tranzitionAnim>();
        tranzition_mc->setName(std::string(TRANZITION_MC));
        addChild(tranzition_mc);
    }
    hideAdBanner();
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &simonGameScreen::onAddedToStage));
}

// Covers a screen released without destroyGame: its pending calls are dropped here.
simonGameScreen::~simonGameScreen() { cancelTimers(); }

std::shared_ptr<DisplayObject> simonGameScreen::endChild(std::string_view name) const {
    return endGame_ ? platform::child<DisplayObject>(*endGame_, name) : nullptr;
}

void simonGameScreen::setStatus(std::string_view text) {
    if (output_) output_->setText(std::string(text));
}

void simonGameScreen::setScoreText(const std::string& text) {
    if (score_txt_) score_txt_->setText(text);
}

// Scale and alpha move together, so 0 makes the panel vanish while its visible flag stays as it
// was; callers set that flag themselves.
void simonGameScreen::growPanel(const std::shared_ptr<DisplayObject>& panel, double to) {
    if (!panel) return;
    platform::Tween::to(panel, PANEL_SECONDS,
                        TweenOptions().set("scaleX", to).set("scaleY", to).set("alpha", to).ease(std::string(PANEL_EASE)));
}

// ---- going on stage -----------------------------------------------------------------------

void simonGameScreen::onAddedToStage(Event&) {
    // Works for the first arrival only, so being added to the stage again neither doubles the
    // listeners nor disturbs a running game.
    if (started_ || tornDown_) return;
    started_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &simonGameScreen::onAddedToStage));

    Repository::GAME_STATE = std::string(MINI_GAME_SCREEN);
    growPanel(startGame_, 1.0);
    if (moreGamesBtn_) moreGamesBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onMoreGames));
    if (menuBack_) menuBack_->addEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::backClicked));
    if (startBtn_) startBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onStart));
    for (auto& cube : buttons_) cube->addEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onCubeTap));

    if (endGame_) endGame_->setVisible(false);
    if (blackMask_) blackMask_->setVisible(true);
    setStatus(WATCH);
    setScoreText(std::to_string(score_));
    // The cover on top, so the hub's "open" is seen.
    addChild(tranzition_mc);
}

void simonGameScreen::onMoreGames() {
    if (!leaving_ && !tornDown_) screenServices::showMoreGames();
}

// ---- a game -------------------------------------------------------------------------------

void simonGameScreen::onStart() {
    if (leaving_ || tornDown_) return;
    screenServices::showBanner();
    growPanel(startGame_, 0.0);
    // Without this, another tap during the 2.5 seconds before the first move would restart that
    // wait, because scheduleMove replaces the pending call.
    if (startBtn_) startBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onStart));
    if (blackMask_) blackMask_->setVisible(false);
    scheduleMove(START_MOVE_MS);
}

void simonGameScreen::scheduleMove(int ms) {
    // Keeps at most one move pending. Two running side by side would both advance position_ and
    // garble the replay.
    platform::DelayedCall::cancel(moveCall_);
    std::weak_ptr<DisplayObject> weak = self();
    moveCall_ = platform::DelayedCall::schedule(ms, [weak] {
        if (auto me = std::static_pointer_cast<simonGameScreen>(weak.lock())) me->move();
    });
}

// One step of the show, which reschedules itself. With two cubes stored, the first two runs light
// them and raise position_ to 2; the third finds the end, adds and lights a new cube and gives the
// player the turn. An empty pattern goes straight to adding its first cube.
void simonGameScreen::move() {
    moveCall_ = 0;
    if (tornDown_) return;
    // The first move comes 2500 ms after the start tap, when the 1.25-second shrink is over, so
    // hiding the panel cuts nothing off.
    if (startGame_) startGame_->setVisible(false);
    if (position_ < static_cast<int>(pattern_.size())) {
        pattern_[static_cast<std::size_t>(position_)]->play();
        ++position_;
        scheduleMove(delayTime_);
        return;
    }
    if (buttons_.empty()) return;
    const int last = static_cast<int>(buttons_.size()) - 1;
    // Each pick is independent of the earlier ones, so the same cube may come up twice in a row.
    auto cube = buttons_[static_cast<std::size_t>(platform::Random::between(0, last))];
    pattern_.push_back(cube);
    cube->gotoAndPlay(LIGHT_FRAME);
    playersTurn_ = true;
    setStatus(REPEAT);
    position_ = 0;
}

void simonGameScreen::onCubeTap(MouseEvent& event) {
    auto* tapped = event.currentTargetAs<MovieClip>();
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [tapped](const Cube& c) { return c.get() == tapped; });
    if (it == buttons_.end()) return;
    const auto index = static_cast<int>(it - buttons_.begin());
    // Comes before the turn check, so a cube sounds even while the sequence is being shown. Index
    // 0 plays cube_1.
    com::sounds::FxSound::PlaySound(std::string(CUBE_SOUND) + std::to_string(index + 1), 1);
    if (!playersTurn_ || tornDown_) return;

    // The index is in range: playersTurn_ becomes true only after a cube was added and position_
    // is set to 0 in the same step, and a completed pattern ends the turn before another tap can
    // read past it.
    auto expected = pattern_[static_cast<std::size_t>(position_)];
    if (*it == expected) {
        setStatus(YEAH);
        ++position_;
        // With 3 cubes, the third right tap makes position_ 3, which adds 10 points and ends the
        // turn. Clearing playersTurn_ makes taps during the pause and the replay count for
        // nothing.
        if (position_ == static_cast<int>(pattern_.size())) {
            score_ += POINTS;
            setScoreText(std::to_string(score_));
            position_ = 0;
            playersTurn_ = false;
            setStatus(WATCH);
            scheduleMove(NEXT_MOVE_MS);
        }
        (*it)->gotoAndPlay(LIGHT_FRAME);
        return;
    }
    setStatus(GAME_OVER);
    playersTurn_ = false;
    // Lights the cube that was due, not the one tapped, so the player sees the right answer during
    // the 1200 ms before the end panel.
    expected->gotoAndPlay(LIGHT_FRAME);
    platform::DelayedCall::cancel(endCall_);
    std::weak_ptr<DisplayObject> weak = self();
    endCall_ = platform::DelayedCall::schedule(END_MS, [weak] {
        if (auto me = std::static_pointer_cast<simonGameScreen>(weak.lock())) me->end();
    });
}

void simonGameScreen::end() {
    endCall_ = 0;
    if (tornDown_) return;
    // At 10 points a sequence, 70 takes seven full repeats, of lengths 1 to 7, or 28 right taps;
    // 60 asks for nothing. The threshold stays fixed and does not follow the player's best score.
    if (score_ >= highScoreNumber) {
        Repository::showAwardFor = std::string(MUSICFLOOR);
        if (auto& gifts = screenServices::myGifts()) gifts->showAwardPanel(std::string(MUSICFLOOR));
    }
    hideAdBanner();
    endPannelIsOn = true;
    if (blackMask_) blackMask_->setVisible(true);
    if (endGame_) endGame_->setVisible(true);
    if (auto t = std::dynamic_pointer_cast<platform::TextField>(endChild(FINAL_SCORE_TXT))) t->setText(std::to_string(score_));
    // Repeats the status line, which the wrong tap has set to GAME_OVER; without an output field
    // it becomes empty.
    if (auto t = std::dynamic_pointer_cast<platform::TextField>(endChild(FINAL_OUTPUT_TXT))) t->setText(output_ ? output_->text() : "");
    growPanel(endGame_, 1.0);
    wireEndPanel(true);
}

// Both branches must name the same buttons and handlers, or a listener would outlive the panel's
// use. Switching off also runs from destroyGame when the end panel never appeared.
void simonGameScreen::wireEndPanel(bool on) {
    auto restart = endChild(RESTART_BTN);
    auto more = endChild(MORE_GAMES_BTN);
    auto back = endChild(BACK_BTN);
    if (on) {
        if (restart) restart->addEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onRestart));
        if (more) more->addEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onMoreGames));
        if (back) back->addEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::backClicked));
    } else {
        if (restart) restart->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onRestart));
        if (more) more->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onMoreGames));
        if (back) back->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::backClicked));
    }
}

void simonGameScreen::onRestart() {
    if (leaving_ || tornDown_) return;
    showAdBanner();
    endPannelIsOn = false;
    wireEndPanel(false);
    growPanel(endGame_, 0.0);
    if (blackMask_) blackMask_->setVisible(false);
    // Clearing the pattern makes the next move pick a first cube instead of replaying the old
    // game. Later replays use 500 ms between cubes, where the first game used 520.
    pattern_.clear();
    position_ = 0;
    playersTurn_ = false;
    score_ = 0;
    delayTime_ = RESTART_DELAY_MS;
    scheduleMove(RESTART_MOVE_MS);
    setStatus(WATCH);
    setScoreText(std::string(SCORE_PREFIX) + std::to_string(score_));
}

// ---- leaving ------------------------------------------------------------------------------

void simonGameScreen::backClicked() {
    if (leaving_ || tornDown_) return;
    leaving_ = true;
    // The game stops under the cover: no end panel, award or banner call after this.
    cancelTimers();
    // Cancelling the calls is not enough: during the player's turn a further tap could schedule a
    // new move or end.
    playersTurn_ = false;
    Repository::GAME_STATE = std::string(QUIT_SCREEN);
    hideAdBanner();
    addChild(tranzition_mc);
    // Added before the clip starts, so the "closed" event cannot pass unheard. The teardown waits
    // for that event, which keeps the screen intact until it is covered.
    tranzition_mc->addEventListener(CLOSED, platform::listener(this, &simonGameScreen::onClosed));
    tranzition_mc->gotoAndPlay(std::string(CLOSE));
    Repository::showMG = true;
}

void simonGameScreen::onClosed(Event&) {
    if (tornDown_) return;
    // The village callback goes before the parent's here, the reverse of the constructor's order.
    // Both have the same type, so swapping them would still compile.
    screenServices::closed(*this, addVillage_, destroyParent_, screenServices::Order::VillageFirst,
                           [this] { destroyGame(); });
}

void simonGameScreen::cancelTimers() {
    platform::DelayedCall::cancel(moveCall_);
    platform::DelayedCall::cancel(endCall_);
    // Zero stands for no pending call, so a later cancel does not act on an old handle.
    moveCall_ = 0;
    endCall_ = 0;
}

void simonGameScreen::destroyGame() {
    if (tornDown_) return;
    // Set before the rest, so a call that comes back in during the teardown returns at once.
    tornDown_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &simonGameScreen::onAddedToStage));
    if (moreGamesBtn_) moreGamesBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onMoreGames));
    for (auto& cube : buttons_) cube->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onCubeTap));
    if (menuBack_) menuBack_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::backClicked));
    if (startBtn_) startBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &simonGameScreen::onStart));
    wireEndPanel(false);
    // The tweens of this screen's own subtree, as every screen's teardown does: a gift panel
    // opening over it keeps its opening effect.
    platform::Tween::killTweensOfSubtree(*this);
    // Named separately because tranzition_mc is a public member and need not still be a child of
    // this screen.
    if (tranzition_mc) platform::Tween::killTweensOfSubtree(*tranzition_mc);
    score_ = 0;
    playersTurn_ = false;
    pattern_.clear();
    // The flag is static and would stay true after this screen is gone.
    endPannelIsOn = false;
    cancelTimers();
    if (tranzition_mc) {
        tranzition_mc->removeEventListener(CLOSED, platform::listener(this, &simonGameScreen::onClosed));
        tranzition_mc->stop();
    }
    auto menu = Repository::CURRENT_MENU.lock();
    // The shared menu is cleared only when it sits inside this screen, so a menu that another
    // screen has registered is kept.
    if (menu && contains(menu.get())) Repository::CURRENT_MENU.reset();
}

}  // namespace com::screens

/*
 * Runs the photo studio, where three dressed dolls and the player's stickers share one layer,
 * stickerHolder_, over a changeable background and can be saved as a JPEG. The constructor only
 * finds the placed children and makes the cover; dolls, handlers and the hint wait for
 * onAddedToStage, which does its work once. Both kinds of drag pass through startDrag, onDragFrame
 * and endDrag, and a sticker is recognised by dragging_ being equal to stickSelected. Saving is a
 * chain in which each stage starts the next: flash, picture, notice, countdown, fade, award.
 * Leaving runs from the quit question through the closing cover to onClosed, and destroyPhoto then
 * undoes the setup once.
 */
#include "com/screens/photoScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "com/data/Repository.h"
#include "com/screens/dressupScreen.h"
#include "com/sounds/FxSound.h"
#include "com/utils/CustomSliderHorizontal.h"
#include "com/utils/menuButtons.h"
#include "com/utils/publicMethods.h"
#include "com/utils/saveJpg.h"
#include "platform/display/Multitouch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TransformGestureEvent.h"
#include "platform/library/Library.h"
#include "platform/scroll/FlickScroller.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"
#include "tranzitionAnim.h"

namespace com::screens {

using com::data::Repository;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Event;
using platform::FlickScroller;
using platform::MouseEvent;
using platform::MovieClip;
using platform::TransformGestureEvent;
using platform::TweenOptions;
using platform::Value;

namespace {

// Does nothing while no ads service is set, so callers need not test for one.
void hideAdBanner() {
    if (auto& ads = screenServices::myAds()) ads->hideBanner();
}

void playOnce(std::string_view sound) { com::sounds::FxSound::PlaySound(std::string(sound), 1); }

// The stem of one doll's names: the doll bears it as it is, its box adds CONTAINER and its toggle
// button adds BTN. Doll numbers start at 1 while the arrays start at 0, hence the n - 1 elsewhere.
std::string persName(int n) { return std::string(photoScreen::PERS) + std::to_string(n); }

}  // namespace

// ---- construction -------------------------------------------------------------------------

photoScreen::photoScreen(Callback addVillage, Callback destroyParent)
    : addVillage_(std::move(addVillage)), destroyParent_(std::move(destroyParent)) {
    // The strip reads the state when it reaches the stage, which may be before this screen hears it.
    Repository::GAME_STATE = std::string(PHOTO_SCREEN);
    // Done before buildInto, so the strip's symbol is already registered when the placed children
    // are made.
    com::utils::CustomSliderHorizontal::registerSymbol(std::string(STRIP_SYMBOL));
    auto& library = platform::Library::current();
    // Without the symbol the screen has no placed children, which is why the parts looked up below
    // are tested for null wherever they are used.
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);

    stickerHolder_ = platform::child<DisplayObjectContainer>(*this, STICKER_HOLDER);
    // The layer is the one part later code uses without a test (buildDolls, startDrag,
    // onStripTap), so a missing one is replaced here.
    if (!stickerHolder_) {
        stickerHolder_ = platform::make<platform::Sprite>();
        stickerHolder_->setName(std::string(STICKER_HOLDER));
        // Index 1 puts the layer just above the lowest child; on an empty screen the index falls
        // to 0, the only valid place.
        addChildAt(stickerHolder_, std::min(1, numChildren()));
    }
    myBg_ = platform::child<MovieClip>(*this, MY_BG);
    bgBtn_ = part(BG_BTN);
    strip_ = part(STICKER_SLIDER);
    recicle_ = platform::child<DisplayObjectContainer>(*this, RECICLE);
    // The drop zone and the lid are children of the bin, so both stay null when the bin is
    // missing.
    if (recicle_) {
        hitZone_ = platform::child<DisplayObject>(*recicle_, HIT_ZONE);
        topRecicle_ = platform::child<DisplayObject>(*recicle_, TOP_RECICLE);
    }
    confirmPannel_ = platform::child<DisplayObjectContainer>(*this, CONFIRM_PANNEL);
    saveBtn_ = part(SAVE_BTN);
    blitzEfect_ = platform::child<MovieClip>(*this, BLITZ_EFECT);
    border_ = part(BORDER);
    tutorialScreen_ = part(TUTORIAL_SCREEN);
    moreGamesBtn_ = part(MORE_GAMES_BTN);
    for (int n = 1; n <= 3; ++n) persBtns_[n - 1] = part(persName(n) + std::string(BTN));
    if (auto menu = platform::child<com::utils::menuButtons>(*this, MENU)) backButton_ = menu->backBtn();

    // Made here but not yet a child: onAddedToStage adds it last, after the dolls.
    tranzition_mc = platform::make<tranzitionAnim>();
    tranzition_mc->setName(std::string(TRANZITION_MC));
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &photoScreen::onAddedToStage));
}

// Stops a countdown still running if the screen goes without destroyPhoto having been called.
photoScreen::~photoScreen() {
    if (myTimer) myTimer->stop();
}

std::shared_ptr<DisplayObject> photoScreen::part(std::string_view name) const {
    return platform::child<DisplayObject>(*this, name);
}

// Takes the doll number, 1 to 3. Null comes back for any other number, and also for a doll the
// library could not make.
std::shared_ptr<MovieClip> photoScreen::pers(int n) const { return n >= 1 && n <= 3 ? dolls_[n - 1] : nullptr; }

std::shared_ptr<DisplayObjectContainer> photoScreen::persContainer(int n) const {
    return n >= 1 && n <= 3 ? containers_[n - 1] : nullptr;
}

// Reads the stage's current pointer rather than an event's position, so the frame handler can use
// it too. False while off stage or when the zone is missing.
bool photoScreen::overStage(const std::shared_ptr<DisplayObject>& zone) const {
    const auto* s = stage();
    return zone && s && zone->hitTestPoint(s->pointerX(), s->pointerY(), true);
}

// ---- going on stage -----------------------------------------------------------------------

void photoScreen::onAddedToStage(Event&) {
    // A second arrival on stage, or one after teardown, must not build the dolls or hook the
    // handlers again.
    if (started_ || tornDown_) return;
    started_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &photoScreen::onAddedToStage));

    // 1.
    if (moreGamesBtn_) {
        moreGamesBtn_->setVisible(true);
        moreGamesBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onMoreGames));
    }
    // 2. Pinch and rotate from here on; single touches still arrive as presses.
    platform::Multitouch::setInputMode(platform::Multitouch::GESTURE);
    // 3.
    Repository::GAME_STATE = std::string(PHOTO_SCREEN);
    // The border takes no mouse input, so it cannot catch presses meant for what lies beneath it.
    // onDragFrame still finds it, because it tests by position.
    if (border_) {
        border_->setMouseEnabled(false);
        // Switching off the object itself does not cover its children, and only a container has
        // that second switch.
        if (auto* box = dynamic_cast<DisplayObjectContainer*>(border_.get())) box->setMouseChildren(false);
    }
    if (blitzEfect_) {
        blitzEfect_->setMouseEnabled(false);
        blitzEfect_->setMouseChildren(false);
    }
    // 4.
    if (backButton_) backButton_->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::backClicked));
    if (saveBtn_) saveBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onSaveTap));
    // 5.
    if (confirmPannel_) confirmPannel_->setVisible(false);
    // 6.
    buildDolls();
    // 7.
    for (int i = 0; i < 3; ++i) {
        // Needs buildDolls to have run. A box is null when its doll could not be made, and that
        // number then gets no handlers.
        if (auto& box = containers_[i]) {
            box->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &photoScreen::onDollPress));
            box->addEventListener(TransformGestureEvent::GESTURE_ZOOM, platform::listener(this, &photoScreen::onZoom));
            box->addEventListener(TransformGestureEvent::GESTURE_ROTATE, platform::listener(this, &photoScreen::onRotate));
        }
        if (auto& btn = persBtns_[i]) btn->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onDollToggle));
    }
    if (bgBtn_) bgBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onBgTap));
    if (strip_) {
        // The pair works together: the press notes where the finger went down, and the click
        // compares against it to tell a tap from a flick.
        strip_->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &photoScreen::onStripPress));
        strip_->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onStripTap));
    }
    if (recicle_) recicle_->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRecicleTap));
    // 8. The hint only on the first visit of a run.
    if (Repository::tutorialAvailable && tutorialScreen_) {
        tutorialScreen_->setVisible(true);
        tutorialScreen_->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onTutorialTap));
        // Remembers that this screen set the banner block below; onTutorialTap lifts it, or
        // destroyPhoto if the hint is still up by then.
        tutorialUp_ = true;
        Repository::tutorialAvailable = false;
        hideAdBanner();
        Repository::blockBanner = true;
    } else {
        if (tutorialScreen_) tutorialScreen_->setVisible(false);
        screenServices::showBanner();
    }
    // The cover on top, so the hub's "open" is seen.
    addChild(tranzition_mc);
}

// Puts each doll in a box of its own. The box is what the player drags, zooms and rotates, while
// the doll inside is what the toggle button shows and hides. A doll that cannot be made leaves its
// two array slots null and the others go on.
void photoScreen::buildDolls() {
    auto& library = platform::Library::current();
    for (int n = 1; n <= 3; ++n) {
        auto doll = library.createAs<MovieClip>(CHARACTER);
        if (!doll) continue;
        doll->setName(persName(n));
        auto box = platform::make<platform::Sprite>();
        box->setName(persName(n) + std::string(CONTAINER));
        box->addChild(doll);
        // Measured as made, before the rebuild hides what the doll does not wear.
        const double w = doll->width();
        const double h = doll->height();
        // Centres the doll on the box's origin, so zoom and rotation of the box turn about the
        // doll's middle. A doll measuring 200 by 400 goes to (-100, -200).
        doll->moveTo(-w / 2, -h / 2);
        box->setScale(DOLL_SCALE);
        // The box's origin is the doll's middle, so half the scaled height is added to bring the
        // top edge to DOLL_TOP. With a height of 400 and a scale of 0.5, the box sits 100 below
        // DOLL_TOP.
        box->moveTo(DOLL_X[n - 1], DOLL_TOP + DOLL_SCALE * h / 2);
        // This shared list is overwritten on each pass, common elements first and then the doll's
        // own, before rebuildDoll runs. After the loop it still holds the list of the last doll
        // made.
        Repository::TOTAL_ELEMENTS_ARRAY = Repository::COMMON_ELEMENTS;
        const auto& own = Repository::persArray(n);
        Repository::TOTAL_ELEMENTS_ARRAY.insert(Repository::TOTAL_ELEMENTS_ARRAY.end(), own.begin(), own.end());
        dressupScreen::rebuildDoll(*doll, n, Repository::persRecord(n));
        stickerHolder_->addChild(box);
        // The layer's extras hold doll and box under their display names, so both can be found
        // through the layer.
        stickerHolder_->extras()[persName(n)] = Value(doll);
        stickerHolder_->extras()[persName(n) + std::string(CONTAINER)] = Value(box);
        dolls_[n - 1] = doll;
        containers_[n - 1] = box;
    }
}

void photoScreen::onMoreGames() {
    if (!busy()) screenServices::showMoreGames();
}

// ---- dolls --------------------------------------------------------------------------------

void photoScreen::onDollPress(MouseEvent& event) {
    // One drag at a time: a second press while something is held is ignored, or dragging_ would
    // switch to another object in mid-drag.
    if (busy() || dragging_) return;
    auto* box = event.currentTargetAs<DisplayObject>();
    if (box) startDrag(box->self());
}

void photoScreen::onZoom(TransformGestureEvent& event) {
    auto* box = event.currentTargetAs<DisplayObject>();
    if (!box || busy()) return;
    // The gesture's vertical factor alone sets the new scale, so width and height change together
    // and the doll keeps its proportions.
    const double to = box->scaleX() * event.scaleY();
    // The step is dropped, not clamped: if MAX_SCALE were 1.4, a doll at 1.2 given a factor of 1.5
    // would stay at 1.2.
    if (to < MIN_SCALE || to > MAX_SCALE) return;  // this step would leave the limits
    box->setScale(to);
}

void photoScreen::onRotate(TransformGestureEvent& event) {
    auto* box = event.currentTargetAs<DisplayObject>();
    if (!box || busy()) return;
    // The gesture's angle is a change, added to the rotation the box already has: 30 degrees
    // followed by a step of 5 gives 35.
    box->setRotation(box->rotation() + event.rotation());
}

void photoScreen::onDollToggle(MouseEvent& event) {
    if (busy()) return;
    auto* btn = event.currentTargetAs<DisplayObject>();
    for (int i = 0; i < 3; ++i) {
        // The button is matched by identity to find its index. One whose doll was never made stays
        // silent and keeps its look.
        if (!btn || persBtns_[i].get() != btn || !dolls_[i]) continue;
        playOnce(BUTTON_SOUND);
        const bool show = !dolls_[i]->visible();
        dolls_[i]->setVisible(show);
        btn->setAlpha(show ? 1.0 : HIDDEN_ALPHA);
        // A doll hidden while held would go on following the pointer unseen, so its drag ends
        // here.
        if (!show && dragging_ == containers_[i]) endDrag();
    }
}

void photoScreen::onBgTap(MouseEvent&) {
    if (busy() || !myBg_) return;
    playOnce(BUTTON_SOUND);
    // Wraps after the last frame: with 5 backgrounds, frame 4 leads to 5 and frame 5 leads back to
    // 1.
    const int next = myBg_->currentFrame() >= myBg_->totalFrames() ? 1 : myBg_->currentFrame() + 1;
    myBg_->gotoAndStop(Value(next));
}

// ---- stickers and the bin -----------------------------------------------------------------

void photoScreen::onStripPress(MouseEvent& event) { myY = globalToLocal({event.stageX(), event.stageY()}).x; }

void photoScreen::onStripTap(MouseEvent& event) {
    if (busy() || !strip_) return;
    // myY holds the x of the press in this screen's coordinates, set by onStripPress. Only
    // sideways travel counts, since the strip slides that way.
    if (!FlickScroller::isTapDistance(globalToLocal({event.stageX(), event.stageY()}).x - myY)) return;  // a flick
    // The strip's child under the finger names the sticker: s7 gives sticker7.
    auto* tapped = event.targetAs<DisplayObject>();
    while (tapped && tapped->parent() != strip_.get()) tapped = tapped->parent();
    // The sound answers the tap even when no sticker was hit: a tap on the strip itself climbs
    // past it to null, and the next line returns.
    playOnce(STICKER_SOUND);
    if (!tapped) return;
    auto sticker = platform::Library::current().create(std::string(STICKER) +
                                                       std::to_string(com::utils::publicMethods::getNumber(tapped->name())));
    // A number with no matching sticker symbol adds nothing.
    if (!sticker) return;
    stickerHolder_->addChild(sticker);
    // New stickers all start at this one spot, each on top of the layer, until the player drags
    // them away.
    sticker->moveTo(stickX, stickY);
    sticker->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &photoScreen::onStickerPress));
}

void photoScreen::onStickerPress(MouseEvent& event) {
    if (busy() || dragging_) return;
    auto* sticker = event.currentTargetAs<DisplayObject>();
    if (!sticker) return;
    // Must be set before the drag starts, because the drag code knows a sticker by comparing it
    // with dragging_. It stays set after a drop, until another sticker is pressed or this one is
    // removed.
    stickSelected = sticker->self();
    startDrag(stickSelected);
}

// One follow serves both kinds of drag: a doll container, or the sticker in stickSelected.
void photoScreen::startDrag(const std::shared_ptr<DisplayObject>& target) {
    auto* s = stage();
    if (!s || !target) return;
    dragging_ = target;
    stickerHolder_->addChild(target);  // on top of the layer
    const auto pointer = stickerHolder_->globalToLocal({s->pointerX(), s->pointerY()});
    // Keeps the grip point, so the target does not jump to the pointer. A target at x 100 grabbed
    // at 120 gives -20; with the pointer at 150 it moves to 130.
    diffX = target->x() - pointer.x;
    diffY = target->y() - pointer.y;
    // The release is heard on the stage, so letting go away from the target still counts. The
    // stage is kept because endDrag must unhook from the same one even if this screen has left it.
    releaseStage_ = s->self();
    releaseStage_->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &photoScreen::onDragRelease));
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &photoScreen::onDragFrame));
}

void photoScreen::onDragFrame(Event&) {
    auto* s = stage();
    if (!dragging_ || !s) return;
    const auto pointer = stickerHolder_->globalToLocal({s->pointerX(), s->pointerY()});
    // Positions are cut to whole numbers, towards zero: 130.7 becomes 130 and -3.7 becomes -3.
    dragging_->moveTo(std::trunc(pointer.x + diffX), std::trunc(pointer.y + diffY));
    // The bin reacts to stickers only. The lid is moved just when the pointer enters or leaves the
    // zone; otherwise its tween would restart on each frame.
    if (dragging_ == stickSelected) {
        const bool over = overStage(hitZone_);
        if (over && !recicleOpened) moveLid(true);
        else if (!over && recicleOpened) moveLid(false);
    }
    // Touching the border ends the drag while the finger is still down. A sticker goes through the
    // normal release, so the bin is still checked; a doll is simply let go.
    if (overStage(border_)) {
        if (dragging_ == stickSelected) {
            Event release{std::string(MouseEvent::MOUSE_UP)};
            onDragRelease(release);
        } else {
            endDrag();
        }
    }
}

void photoScreen::onDragRelease(Event&) {
    // Read before endDrag, which clears dragging_ and with it the way to tell a sticker from a
    // doll.
    const bool sticker = dragging_ && dragging_ == stickSelected;
    endDrag();
    if (!sticker) return;
    if (overStage(hitZone_)) {
        playOnce(GUNOI_SOUND);
        // The local reference keeps the sticker alive until removeSticker has unhooked it and
        // taken it off the layer.
        auto gone = std::move(stickSelected);
        stickSelected.reset();
        removeSticker(gone);
        // The lid may still be shut here, if the release came before a frame saw the pointer over
        // the zone.
        if (recicleOpened) moveLid(false);
    }
}

// Also called when nothing is being dragged; there is then simply nothing to unhook or clear.
void photoScreen::endDrag() {
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &photoScreen::onDragFrame));
    if (releaseStage_) releaseStage_->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &photoScreen::onDragRelease));
    releaseStage_.reset();
    dragging_.reset();
}

void photoScreen::moveLid(bool open) {
    // The flag changes at once, not when the tween finishes, so the next frame already sees the
    // new state and starts no second tween.
    recicleOpened = open;
    if (topRecicle_) platform::Tween::to(topRecicle_, LID_SECONDS, TweenOptions().set("y", open ? LID_OPEN_Y : LID_CLOSED_Y));
}

// Besides leaving the layer, the sticker must be dropped from dragging_ and stickSelected, or a
// later frame would go on moving an object no longer shown.
void photoScreen::removeSticker(const std::shared_ptr<DisplayObject>& sticker) {
    if (!sticker) return;
    sticker->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &photoScreen::onStickerPress));
    if (dragging_ == sticker) endDrag();
    if (stickSelected == sticker) stickSelected.reset();
    if (auto* p = sticker->parent()) p->removeChild(sticker);
}

void photoScreen::onRecicleTap(MouseEvent&) {
    // A set backFunction means the question is already up, so a second tap on the bin neither
    // reopens it nor hooks its buttons again.
    if (busy() || !confirmPannel_ || backFunction) return;
    hideAdBanner();
    addChild(confirmPannel_);  // over everything the player may have piled up
    // Raising the panel put it above the cover, so the cover is raised again to stay on top.
    if (tranzition_mc && tranzition_mc->parent() == this) addChild(tranzition_mc);
    confirmPannel_->setVisible(true);
    std::weak_ptr<DisplayObject> weak = self();
    // Calling backFunction counts as answering No. It captures the screen weakly because the
    // screen itself stores it; a strong reference would form a cycle and keep the screen alive.
    backFunction = [weak] {
        if (auto me = std::static_pointer_cast<photoScreen>(weak.lock())) me->answerRemoveAll(false);
    };
    if (auto yes = platform::child<DisplayObject>(*confirmPannel_, YES_BTN))
        yes->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRemoveAllYes));
    if (auto no = platform::child<DisplayObject>(*confirmPannel_, NO_BTN))
        no->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRemoveAllNo));
}

void photoScreen::onRemoveAllYes(MouseEvent&) { answerRemoveAll(true); }
void photoScreen::onRemoveAllNo(MouseEvent&) { answerRemoveAll(false); }

void photoScreen::answerRemoveAll(bool yes) {
    if (!confirmPannel_) return;
    // Empty again, this lets the next tap on the bin open the question.
    backFunction = nullptr;
    screenServices::showBanner();
    confirmPannel_->setVisible(false);
    if (auto y = confirmPannel_->getChildByName(YES_BTN))
        y->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRemoveAllYes));
    if (auto n = confirmPannel_->getChildByName(NO_BTN))
        n->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRemoveAllNo));
    if (yes) removeAllStickers();
}

void photoScreen::removeAllStickers() {
    if (!stickerHolder_) return;
    // Collected first and removed afterwards: taking children out while counting through them by
    // index would skip the one after each removal.
    std::vector<std::shared_ptr<DisplayObject>> stickers;
    for (int i = 0; i < stickerHolder_->numChildren(); ++i) {
        auto c = stickerHolder_->getChildAt(i);
        bool isContainer = false;
        // The doll boxes live in the same layer and are told from stickers by identity. An empty
        // slot matches no child.
        for (const auto& box : containers_) isContainer = isContainer || c == box;
        if (!isContainer) stickers.push_back(c);
    }
    for (auto& sticker : stickers) removeSticker(sticker);
}

void photoScreen::onTutorialTap(MouseEvent&) {
    if (!tutorialUp_) return;
    tutorialUp_ = false;
    if (tutorialScreen_) {
        tutorialScreen_->setVisible(false);
        tutorialScreen_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onTutorialTap));
    }
    // The block is lifted before the banner is asked for again.
    Repository::blockBanner = false;
    screenServices::showBanner();
}

// ---- the picture --------------------------------------------------------------------------

void photoScreen::onSaveTap(MouseEvent&) {
    if (busy()) return;
    playOnce(SAVE_SOUND);
    hideAdBanner();
    // With no flash clip nothing would ever send BLITZ_DONE, so the picture is taken at once
    // through the same handler.
    if (!blitzEfect_) {
        Event done{std::string(BLITZ_DONE)};
        onBlitzDone(done);
        return;
    }
    blitzEfect_->addEventListener(BLITZ_DONE, platform::listener(this, &photoScreen::onBlitzDone));
    blitzEfect_->gotoAndPlay(Value(BLITZ_START_FRAME));
}

void photoScreen::onBlitzDone(Event&) {
    // Unhooked before the busy() test, so the handler goes even when the picture is not taken.
    if (blitzEfect_) blitzEfect_->removeEventListener(BLITZ_DONE, platform::listener(this, &photoScreen::onBlitzDone));
    if (busy()) return;
    // Hidden and shown again within this one step: only the picture lacks them.
    std::vector<std::shared_ptr<DisplayObject>> hidden;
    auto hide = [&hidden](const std::shared_ptr<DisplayObject>& control) {
        // Only controls visible now are noted, so the loop at the end does not reveal one that was
        // already hidden.
        if (!control || !control->visible()) return;
        control->setVisible(false);
        hidden.push_back(control);
    };
    hide(part(MENU));
    for (const auto& name : com::utils::menuButtons::controlsHiddenFor(PHOTO_SCREEN)) hide(getChildByName(name));
    (void)com::utils::saveJpg::createJPG(PICTURE_QUALITY, PICTURE_WIDTH, PICTURE_HEIGHT, this, Repository::gameId);
    // One notice at a time: a new picture replaces the earlier notice and its countdown.
    dropNotice();
    // Made after the picture is taken, so this notice is not in it.
    savingScreen = platform::Library::current().createAs<MovieClip>(PICTURE_SAVED_SCREEN);
    if (savingScreen) {
        addChild(savingScreen);
        savingScreen->gotoAndStop(Value(NOTICE_FRAME));
        savingScreen->setMouseEnabled(false);
        savingScreen->setMouseChildren(false);
    }
    // Starts even when the notice symbol is missing, because the award hangs on this countdown and
    // not on the notice.
    myTimer = platform::make<platform::Timer>(NOTICE_MS, 1);
    myTimer->addEventListener(platform::TimerEvent::TIMER, platform::listener(this, &photoScreen::onNoticeTimer));
    myTimer->start();
    for (auto& control : hidden) control->setVisible(true);
}

void photoScreen::onNoticeTimer(Event&) {
    if (myTimer) {
        myTimer->stop();
        myTimer.reset();
    }
    if (busy()) return;
    std::weak_ptr<DisplayObject> weak = self();
    if (savingScreen) {
        // The callback holds the screen weakly, so a fade still running does not keep it alive and
        // does nothing once it is gone.
        platform::Tween::to(savingScreen, NOTICE_FADE_SECONDS, TweenOptions().set("alpha", 0.0).onComplete([weak] {
            if (auto me = std::static_pointer_cast<photoScreen>(weak.lock())) me->onNoticeFaded();
        }));
    }
    screenServices::showBanner();
    // Without a notice there is no fade to wait for, so the award follows directly.
    if (!savingScreen) onNoticeFaded();
}

void photoScreen::onNoticeFaded() {
    if (busy()) return;
    Repository::showAwardFor = std::string(AWARD);
    if (auto& gifts = screenServices::myGifts()) gifts->showAwardPanel(std::string(AWARD));
    // The fade only made the notice transparent; it is still a child and has to be taken off.
    dropNotice();
}

// Also cancels the pending award: stopping the timer and killing the fade means neither can reach
// onNoticeFaded for a notice that has been replaced. A second save during the countdown therefore
// leads to one award, not two.
void photoScreen::dropNotice() {
    if (myTimer) {
        myTimer->stop();
        myTimer.reset();
    }
    if (!savingScreen) return;
    auto notice = std::move(savingScreen);
    savingScreen.reset();
    platform::Tween::killTweensOf(notice.get());
    if (auto* p = notice->parent()) p->removeChild(notice);
}

// ---- leaving ------------------------------------------------------------------------------

void photoScreen::backClicked() {
    // An open quit question blocks a second one, which would replace the first in myConfirmScreen
    // and leave it on screen.
    if (busy() || myConfirmScreen) return;
    Repository::GAME_STATE = std::string(QUIT_SCREEN);
    hideAdBanner();
    myConfirmScreen = platform::Library::current().createAs<MovieClip>(CONFIRM_QUIT_SCREEN);
    if (!myConfirmScreen) return;
    addChild(myConfirmScreen);
    if (auto yes = platform::child<DisplayObject>(*myConfirmScreen, YES_BTN))
        yes->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onQuitYes));
    if (auto no = platform::child<DisplayObject>(*myConfirmScreen, NO_BTN))
        no->addEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onQuitNo));
}

void photoScreen::unhookQuit() {
    if (!myConfirmScreen) return;
    if (auto yes = myConfirmScreen->getChildByName(YES_BTN))
        yes->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onQuitYes));
    if (auto no = myConfirmScreen->getChildByName(NO_BTN))
        no->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onQuitNo));
}

void photoScreen::onQuitNo(MouseEvent&) {
    if (busy()) return;
    screenServices::showBanner();
    // Undoes the state backClicked set, as the player stays in the studio.
    Repository::GAME_STATE = std::string(PHOTO_SCREEN);
    unhookQuit();
    // Clearing myConfirmScreen is what allows the back button to ask again.
    auto confirm = std::move(myConfirmScreen);
    myConfirmScreen.reset();
    if (confirm && confirm->parent()) confirm->parent()->removeChild(confirm);
}

void photoScreen::onQuitYes(MouseEvent&) {
    if (busy()) return;
    // Set first, before the cover starts to close. The quit question stays in place under the
    // cover and is removed in onClosed, out of sight.
    leaving_ = true;
    endDrag();
    addChild(tranzition_mc);
    // Hooked before the closing starts, so its end cannot be missed.
    tranzition_mc->addEventListener(CLOSED, platform::listener(this, &photoScreen::onClosed));
    tranzition_mc->gotoAndPlay(Value(std::string(CLOSE)));
    Repository::showMG = true;
}

// The photo studio drops itself before the village comes.
void photoScreen::onClosed(Event&) {
    if (tornDown_) return;
    screenServices::closed(*this, addVillage_, destroyParent_, screenServices::Order::DestroyFirst, [this] {
        // The buttons are looked up through myConfirmScreen, so they are unhooked before it is
        // reset.
        unhookQuit();
        if (myConfirmScreen && myConfirmScreen->parent()) myConfirmScreen->parent()->removeChild(myConfirmScreen);
        myConfirmScreen.reset();
        destroyPhoto();
    });
}

void photoScreen::destroyPhoto() {
    if (tornDown_) return;
    // Set before anything is undone, so a repeated call returns at once and a late arrival on
    // stage sets nothing up. A listener added in onAddedToStage needs its match removed below.
    tornDown_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &photoScreen::onAddedToStage));
    // 1. Handlers.
    if (moreGamesBtn_) moreGamesBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onMoreGames));
    for (int i = 0; i < 3; ++i) {
        if (auto& box = containers_[i]) {
            box->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &photoScreen::onDollPress));
            box->removeEventListener(TransformGestureEvent::GESTURE_ZOOM, platform::listener(this, &photoScreen::onZoom));
            box->removeEventListener(TransformGestureEvent::GESTURE_ROTATE, platform::listener(this, &photoScreen::onRotate));
        }
        if (auto& btn = persBtns_[i]) btn->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onDollToggle));
    }
    if (bgBtn_) bgBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onBgTap));
    if (strip_) {
        strip_->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &photoScreen::onStripPress));
        strip_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onStripTap));
    }
    if (recicle_) recicle_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRecicleTap));
    if (saveBtn_) saveBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onSaveTap));
    if (backButton_) backButton_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::backClicked));
    if (tutorialScreen_) tutorialScreen_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onTutorialTap));
    // A hint still up had blocked the banner: that block goes with the studio.
    if (tutorialUp_) Repository::blockBanner = false;
    tutorialUp_ = false;
    // The remove-all question may still be open, with its buttons hooked.
    if (confirmPannel_) {
        if (auto y = confirmPannel_->getChildByName(YES_BTN))
            y->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRemoveAllYes));
        if (auto n = confirmPannel_->getChildByName(NO_BTN))
            n->removeEventListener(MouseEvent::CLICK, platform::listener(this, &photoScreen::onRemoveAllNo));
    }
    backFunction = nullptr;
    unhookQuit();
    // 5. A drag in progress, the flash, the notice's timer.
    endDrag();
    if (blitzEfect_) {
        blitzEfect_->removeEventListener(BLITZ_DONE, platform::listener(this, &photoScreen::onBlitzDone));
        blitzEfect_->stop();
    }
    if (myTimer) {
        myTimer->stop();
        myTimer.reset();
    }
    // 3. The tweens of this screen's own subtree (while the stickers are still in it), as every
    // screen's teardown does: a gift panel opening over it keeps its opening effect.
    platform::Tween::killTweensOfSubtree(*this);
    // The cover joins this screen's children only in onAddedToStage, so it is named separately for
    // a studio torn down before that.
    if (tranzition_mc) platform::Tween::killTweensOfSubtree(*tranzition_mc);
    // 2. Stickers with their press handlers; the containers stay until the end.
    removeAllStickers();
    // 4.
    if (tranzition_mc) {
        tranzition_mc->removeEventListener(CLOSED, platform::listener(this, &photoScreen::onClosed));
        tranzition_mc->stop();
    }
    auto menu = Repository::CURRENT_MENU.lock();
    // The current menu is shared between screens and is cleared only if it lies inside this one.
    // The test has to come before removeChildren, after which contains would no longer find it.
    if (menu && contains(menu.get())) Repository::CURRENT_MENU.reset();
    savingScreen.reset();
    stickSelected.reset();
    myConfirmScreen.reset();
    removeChildren();
}

}  // namespace com::screens

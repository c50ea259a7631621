/*
 * Builds the hair screen and supplies the hooks that animEngine calls while tools are dragged,
 * released or changed by step. A curler released over the head advances a strand counter; the last
 * strand starts the hood, and the hood's end event curls the strands and asks the engine for the
 * curler tick. The award starts an endless pulse on the back button. Leaving runs the other way
 * round: the cover plays its closing, its end event calls the hub's callbacks, and the teardown
 * runs from there. The flags leaving_ and tornDown_ keep late clicks and events from acting twice.
 */
#include "com/screens/cleanupScreen.h"

#include <algorithm>

#include "com/data/Repository.h"
#include "com/utils/menuButtons.h"
#include "com/utils/specialSlider.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/FrameScriptRegistry.h"
#include "platform/library/Library.h"
#include "platform/time/Clock.h"
#include "screenServices.h"
#include "tranzitionAnim.h"
#include "trelk/wit/AnimationObject.h"
#include "trelk/wit/Animator.h"

namespace com::screens {

using com::data::Repository;
using com::utils::specialSlider;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Event;
using platform::MouseEvent;
using platform::MovieClip;
using platform::Value;

namespace {

// The art's own frame scripts: the sparkle's random size, and the spray puff that runs its
// inner animation once per lift and then loops its frames 2 to 7 until the release.
constexpr std::string_view SPARKLE_SCALE_SCRIPT = "sparkleStarScale";
constexpr std::string_view PUFF_ARM_SCRIPT = "sprayPuffArm";
constexpr std::string_view PUFF_PLAY_SCRIPT = "sprayPuffPlay";
constexpr std::string_view PUFF_LOOP_SCRIPT = "sprayPuffLoop";
constexpr std::string_view PUFF_FLAG = "doAnimationOnActivate";
constexpr std::string_view PUFF_INNER = "animObject";
constexpr double SPARKLE_MIN_SCALE = 1.0;
constexpr double SPARKLE_MAX_SCALE = 3.0;

void bindArtScripts() {
    auto& scripts = platform::FrameScriptRegistry::instance();
    scripts.bind(std::string(SPARKLE_SCALE_SCRIPT), [](MovieClip& clip) {
        // The draw is stretched linearly over the range: 0.25 gives 1 + 2 * 0.25 = 1.5.
        clip.setScale(SPARKLE_MIN_SCALE + (SPARKLE_MAX_SCALE - SPARKLE_MIN_SCALE) * platform::Random::next());
    });
    scripts.bind(std::string(PUFF_ARM_SCRIPT), [](MovieClip& clip) {
        clip.extras()[std::string(PUFF_FLAG)] = Value(true);
        if (auto inner = std::dynamic_pointer_cast<MovieClip>(clip.getChildByName(PUFF_INNER))) inner->gotoAndStop(Value(1));
    });
    scripts.bind(std::string(PUFF_PLAY_SCRIPT), [](MovieClip& clip) {
        auto flag = clip.extras().find(PUFF_FLAG);
        // A clip that was never armed has no flag and counts as disarmed, so its inner animation
        // stays still.
        if (flag == clip.extras().end() || !flag->second.toBool()) return;
        if (auto inner = std::dynamic_pointer_cast<MovieClip>(clip.getChildByName(PUFF_INNER))) inner->gotoAndPlay(Value(2));
    });
    scripts.bind(std::string(PUFF_LOOP_SCRIPT), [](MovieClip& clip) {
        // The flag falls before the jump back, so when the loop passes the play script again the
        // inner animation is not restarted.
        clip.extras()[std::string(PUFF_FLAG)] = Value(false);
        clip.gotoAndPlay(Value(2));
    });
}

// A null holder, a holder that is no container and a child that is no MovieClip all give null, so
// callers need a single test.
std::shared_ptr<MovieClip> clipIn(const std::shared_ptr<DisplayObject>& holder, const std::string& name) {
    auto box = std::dynamic_pointer_cast<DisplayObjectContainer>(holder);
    return box ? std::dynamic_pointer_cast<MovieClip>(box->getChildByName(name)) : nullptr;
}

bool isCurler(const std::string& tool) {
    return tool == cleanupScreen::BIGUDIU1 || tool == cleanupScreen::BIGUDIU2 || tool == cleanupScreen::BIGUDIU3;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------

cleanupScreen::cleanupScreen(Callback addVillage, Callback destroyParent)
    : animEngine(std::string(CLEANUP_SCREEN)), addVillage_(std::move(addVillage)), destroyParent_(std::move(destroyParent)) {
    // 1.
    Repository::GAME_STATE = std::string(CLEANUP_SCREEN);
    animator_ = platform::make<trelk::wit::Animator>();
    bindArtScripts();
    // Registered before setupScreen asks the library for this symbol as a specialSlider.
    specialSlider::registerSymbol(std::string(SLIDER_SYMBOL));
    auto& library = platform::Library::current();
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    tranzition_mc = platform::child<tranzitionAnim>(*this, TRANZITION_MC);
    // The fallback keeps tranzition_mc non-null, which backClicked relies on without a test.
    if (!tranzition_mc) {
        tranzition_mc = platform::make<tranzitionAnim>();
        tranzition_mc->setName(std::string(TRANZITION_MC));
    }
    addChild(tranzition_mc);  // the cover on top, so the hub's "open" is seen
    // The engine's addOnTop puts new objects below this clip, so sparkles do not cover it.
    topCover_ = tranzition_mc;
    // 2.
    setupScreen();
}

// Covers a screen destroyed without deconstructAnim; after a teardown the links are already empty.
cleanupScreen::~cleanupScreen() {
    // The pulse's two legs link to each other.
    if (pulseGrow_) pulseGrow_->link.clear();
    if (pulseShrink_) pulseShrink_->link.clear();
}

std::shared_ptr<MovieClip> cleanupScreen::strand(int n) const {
    return clipIn(part(SUVITE_PAR), std::string(SUVITA) + std::to_string(n));
}

std::shared_ptr<MovieClip> cleanupScreen::puff(int n) const {
    return clipIn(part(SUVITE_PAR), std::string(PUFF_ANIM) + std::to_string(n));
}

void cleanupScreen::strandsTo(int frame) {
    for (int n = 1; n <= STRANDS; ++n) {
        if (auto s = strand(n)) s->gotoAndStop(Value(frame));
    }
}

void cleanupScreen::setupScreen() {
    Repository::GAME_STATE = std::string(CLEANUP_SCREEN);
    myElementsArray = Repository::cleanupSteps;
    // A selection outside the three dolls is pulled to the nearest one: 0 becomes 1 and 7 becomes
    // 3.
    const Value doll(std::clamp(Repository::persSelected, 1, 3));
    for (auto name : {PERS, SUVITE_PAR, PAR_INITIAL, PAR_BAZA, PLEOAPE}) {
        if (auto clip = clipPart(name)) clip->gotoAndStop(doll);
    }
    // The strands are looked up inside the SUVITE_PAR clip, so they are posed only after that clip
    // has gone to the doll's frame.
    strandsTo(STRAIGHT_FRAME);
    if (auto initial = part(PAR_INITIAL)) initial->setVisible(false);
    if (auto hood = clipPart(CASCA_ANIM)) hood->gotoAndStop(Value(1));

    myCleanupSlider_ = platform::Library::current().createAs<specialSlider>(SLIDER_SYMBOL);
    if (!myCleanupSlider_) myCleanupSlider_ = platform::make<specialSlider>();
    myCleanupSlider_->setName(std::string(SLIDER_SYMBOL));
    myCleanupSlider_->maxSteps = MAX_STEPS;
    // The engine and this class hold the same carousel through two pointers; both have to be reset
    // before it can be freed.
    mySlider = myCleanupSlider_;

    if (auto menu = platform::child<com::utils::menuButtons>(*this, MENU)) backButton_ = menu->backBtn();
    if (backButton_) backButton_->addEventListener(MouseEvent::CLICK, platform::listener(this, &cleanupScreen::backClicked));
    moreGamesBtn_ = part(MORE_GAMES_BTN);
    if (moreGamesBtn_) moreGamesBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &cleanupScreen::onMoreGames));
    // No single curler earns this tick. It starts hidden and is shown from onHoodFinished, under
    // the name BIGUDIURI plus the engine's "Bifa" suffix.
    if (auto group4 = myCleanupSlider_->grup(CURLER_STEP)) {
        if (auto tick = group4->getChildByName(BIGUDIURI_BIFA)) tick->setVisible(false);
    }
}

void cleanupScreen::onMoreGames() {
    if (!leaving_ && !tornDown_) screenServices::showMoreGames();
}

// ---- steps ----------------------------------------------------------------------------------

void cleanupScreen::onNewStep(Event&) {
    if (!mySlider) return;
    // Entering this step takes back what onHoodFinished did: the strands are straight again and
    // the PLEOAPE clip is visible.
    if (mySlider->stepNumber == STRANDS_STEP) {
        strandsTo(STRAIGHT_FRAME);
        if (auto lids = part(PLEOAPE)) lids->setVisible(true);
    } else if (mySlider->stepNumber == CURLER_STEP) {
        if (auto group = mySlider->grup(CURLER_STEP)) {
            for (auto name : {BIGUDIU1, BIGUDIU2, BIGUDIU3}) {
                if (auto curler = group->getChildByName(std::string(name) + std::string(BTN))) curler->setVisible(true);
            }
        }
        // The counter must restart together with the curlers. Left at 3 from an earlier round, the
        // next curler would make it 4 and suviteProgress would ignore it.
        suviteCounter_ = 0;
    }
}

// ---- curlers and the hood -------------------------------------------------------------------

void cleanupScreen::onReleaseObject() {
    if (!isCurler(myObject)) return;
    auto tool = currentTool();
    // A curler dropped off the head stays visible and does not count; a missing hit zone or head
    // zone has the same result, since overlaps is then false.
    if (!tool || !overlaps(tool->getChildByName(HIT_ZONE), part(SOUND_HOLDER))) return;
    suviteProgress();
    tool->setVisible(false);
}

void cleanupScreen::suviteProgress() {
    // 1.
    ++suviteCounter_;
    // With bigudiu3 released first, the counter becomes 1 and strand 1 gets the curler; the third
    // release makes it 3 and starts the hood. Higher counts change nothing, so the hood is not
    // started again.
    if (suviteCounter_ > STRANDS) return;
    // 2. Strands fill in order, whichever curler came.
    if (auto s = strand(suviteCounter_)) s->gotoAndStop(Value(CURLER_FRAME));
    if (auto p = puff(suviteCounter_)) p->gotoAndPlay(Value(2));
    // 3.
    if (suviteCounter_ == STRANDS) startHood();
}

void cleanupScreen::startHood() {
    auto hood = clipPart(CASCA_ANIM);
    if (!hood || tornDown_) return;
    hoodRunning_ = true;
    // Listening begins before the clip plays, so its end cannot be missed. The curling and the
    // tick hang on this event alone.
    hood->addEventListener(FINISHED, platform::listener(this, &cleanupScreen::onHoodFinished));
    hood->gotoAndPlay(Value(HOOD_START_FRAME));
}

void cleanupScreen::onHoodFinished(Event&) {
    // Taken off after each run, so that every startHood is paired with one listener.
    if (auto hood = clipPart(CASCA_ANIM)) hood->removeEventListener(FINISHED, platform::listener(this, &cleanupScreen::onHoodFinished));
    hoodRunning_ = false;
    if (tornDown_) return;
    strandsTo(CURLED_FRAME);
    if (auto lids = part(PLEOAPE)) lids->setVisible(false);
    // The curls are on the doll whatever step is showing: the tick goes to the curlers' group.
    if (mySlider) showTick(mySlider->grup(CURLER_STEP), std::string(BIGUDIURI));
}

// ---- the shine spray ------------------------------------------------------------------------

void cleanupScreen::onCustomDrag() {
    if (myObject.empty()) return;
    const std::int64_t now = platform::Clock::now();
    // The gap must be exceeded, not just reached: after a sparkle at 1000 ms, a frame at 1200 is
    // held back and one at 1201 passes.
    if (sparkled_ && now - lastTime_ <= SPARKLE_GAP_MS) return;
    auto zone = toolPart(HIT_ZONE);
    if (!overlaps(zone, part(SOUND_HOLDER))) return;
    auto sparkle = platform::Library::current().create(SPARKLE_STAR);
    if (!sparkle) return;
    // The zone is not null here, because overlaps has already refused a missing one. Its origin
    // goes through stage coordinates into the screen's own, where the sparkle is placed.
    const auto at = globalToLocal(zone->localToGlobal({0.0, 0.0}));
    const int dx = platform::Random::between(-SPARKLE_JITTER, SPARKLE_JITTER - 1);
    const int dy = platform::Random::between(-SPARKLE_JITTER, SPARKLE_JITTER - 1);
    sparkle->moveTo(at.x + dx, at.y + dy);
    // The sparkle lies over the head under the pointer, so it must not take the mouse from the
    // tool or the buttons.
    sparkle->setMouseEnabled(false);
    if (auto* box = dynamic_cast<DisplayObjectContainer*>(sparkle.get())) box->setMouseChildren(false);
    addOnTop(sparkle);
    // The time is stamped only once a sparkle is really added; a frame off the head does not start
    // the gap.
    lastTime_ = now;
    sparkled_ = true;
}

// ---- award ----------------------------------------------------------------------------------

void cleanupScreen::giveAward() {
    // Set first: an award answered at once reports this name.
    Repository::showAwardFor = std::string(AWARD);
    // Without a gift system the panel is skipped, but the button still pulses.
    if (auto& gifts = screenServices::myGifts()) gifts->showAwardPanel(std::string(AWARD));
    pulseBack();
}

void cleanupScreen::pulseBack() {
    // The pulse is made once. A second call would read the scale in mid-pulse and take it for the
    // resting size.
    if (!backButton_ || pulseGrow_ || tornDown_) return;
    // The legs are relative to the button's own scale: a button at 0.8 grows to 0.96 and shrinks
    // back to 0.8.
    const double sx = backButton_->scaleX();
    const double sy = backButton_->scaleY();
    pulseGrow_ = animator_->create(backButton_, PULSE_MS,
                                   Value::record({{"scaleX", Value(sx * PULSE_SCALE)}, {"scaleY", Value(sy * PULSE_SCALE)}}));
    pulseShrink_ = animator_->create(backButton_, PULSE_MS, Value::record({{"scaleX", Value(sx)}, {"scaleY", Value(sy)}}));
    pulseGrow_->setLink(pulseShrink_);
    pulseShrink_->setLink(pulseGrow_);
    // Only the growing leg is enlisted; the links hand over from one leg to the other until the
    // animator is flushed.
    animator_->enlist(pulseGrow_);
}

// ---- leaving --------------------------------------------------------------------------------

void cleanupScreen::backClicked() {
    if (leaving_ || tornDown_) return;
    // Set before the cover starts to close, so a second press during the closing does nothing.
    leaving_ = true;
    // 1.
    addChild(tranzition_mc);
    tranzition_mc->addEventListener(CLOSED, platform::listener(this, &cleanupScreen::onClosed));
    tranzition_mc->gotoAndPlay(Value(std::string(CLOSE)));
    Repository::showMG = true;
}

void cleanupScreen::onClosed(Event&) {
    if (tornDown_) return;
    // 2.
    screenServices::closed(*this, addVillage_, destroyParent_, screenServices::Order::VillageFirst, [this] {
        deconstructAnim();
        mySlider.reset();
        myCleanupSlider_.reset();
        myElementsArray.clear();
    });
}

void cleanupScreen::deconstructAnim() {
    if (tornDown_) return;
    // Set before anything is undone, so a repeated call returns at once and handlers that test the
    // flag stay idle.
    tornDown_ = true;
    if (backButton_) backButton_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &cleanupScreen::backClicked));
    if (moreGamesBtn_) moreGamesBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &cleanupScreen::onMoreGames));
    // The pulse ends with the animator's list; its legs link to each other.
    animator_->flush();
    if (pulseGrow_) pulseGrow_->link.clear();
    if (pulseShrink_) pulseShrink_->link.clear();
    if (auto hood = clipPart(CASCA_ANIM)) {
        hood->removeEventListener(FINISHED, platform::listener(this, &cleanupScreen::onHoodFinished));
        // A hood stopped in mid-run sends no end event to this screen, so hoodRunning_ is lowered
        // here by hand.
        hood->gotoAndStop(Value(1));
    }
    hoodRunning_ = false;
    if (tranzition_mc) {
        tranzition_mc->removeEventListener(CLOSED, platform::listener(this, &cleanupScreen::onClosed));
        tranzition_mc->stop();
    }
    auto menu = Repository::CURRENT_MENU.lock();
    // The shared menu reference is dropped only if that menu sits in this screen; another screen's
    // menu is left alone. The test has to come before the engine's teardown, which empties the
    // screen.
    if (menu && contains(menu.get())) Repository::CURRENT_MENU.reset();
    // Comes last, since the lookups by name above need the children still in place.
    animEngine::deconstructAnim();
}

}  // namespace com::screens

/*
 * Drives the village hub: a wide panorama that is dragged sideways and whose buildings lead to the
 * other screens. The slide controller reports a tap, onSliderClick matches the pointer against a
 * table of targets, and the row found either starts leaving, calls a hub operation or opens a
 * panel. Leaving stores the destination in Repository::GAME_STATE, plays the closing transition,
 * and on its end asks the hub for the next screen before tearing this one down. The hub is held
 * weakly and called by operation name, so the village works without one; destroyed_ and leaving_
 * stop late callbacks and repeated exits.
 */
#include "com/screens/mainScreen.h"

#include <algorithm>
#include <array>

#include "com/data/Repository.h"
#include "com/screens/AlertPannel.h"
#include "com/screens/shopScreen.h"
#include "com/sounds/FxSound.h"
#include "com/utils/elementsCookie.h"
#include "com/utils/menuButtons.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"
#include "tranzitionAnim.h"
#include "trelk/wit/Animator.h"
#include "trelk/wit/Easing.h"
#include "trelk/wit/SlideController.h"

namespace com::screens {

using com::data::Repository;
using com::sounds::FxSound;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::MouseEvent;
using platform::Value;

namespace {

// What a tap on a table row does; Leave is the one route that uses the row's state.
enum class Route { Leave, Store, Promo, TaskBar, Info };

// One tappable child. inTaskBar chooses the parent it is looked up in, the task bar or the
// panorama, and state stays empty for rows that do not leave.
struct Target {
    std::string_view name;
    bool inTaskBar;
    std::string_view state;  // the state a leaving row sets
    Route route;
};

// Hit-test order: the first row the pointer hits wins.
constexpr std::array<Target, 10> TARGETS{{
    {mainScreen::STYLING_SALON, false, mainScreen::MAKEUP_SCREEN, Route::Leave},
    {mainScreen::STORE_BUTTON, false, "", Route::Store},
    {mainScreen::PROMO_BUTTON, false, "", Route::Promo},
    {mainScreen::HAIR_SALON, false, mainScreen::CLEANUP_SCREEN, Route::Leave},
    {mainScreen::DRESS_SALON, false, mainScreen::DRESSUP_SCREEN, Route::Leave},
    {mainScreen::PHOTO_SALON, false, mainScreen::PHOTO_SCREEN, Route::Leave},
    {mainScreen::CHARACTER_SELECT, false, mainScreen::PLAYER_SELECT_SCREEN, Route::Leave},
    {mainScreen::MUSIC_FLOOR, false, mainScreen::MINI_GAME_SCREEN, Route::Leave},
    {mainScreen::HIT_BARA_BTN, true, "", Route::TaskBar},
    {mainScreen::INFO_BTN, true, "", Route::Info},
}};

// The hub operation that builds the screen a state leaves to.
std::string_view hubOperation(std::string_view state) {
    // An empty result means the state is not a destination, and onClosed relies on that to fall
    // back. The dress and make-up states share one operation because the salon picks its mode from
    // GAME_STATE.
    if (state == mainScreen::PLAYER_SELECT_SCREEN) return mainScreen::ADD_PLAYER_SELECT;
    if (state == mainScreen::CLEANUP_SCREEN) return mainScreen::ADD_CLEANUP_SCREEN;
    if (state == mainScreen::DRESSUP_SCREEN || state == mainScreen::MAKEUP_SCREEN) return mainScreen::ADD_DRESSUP_SCREEN;
    if (state == mainScreen::PHOTO_SCREEN) return mainScreen::ADD_PHOTO_SCREEN;
    if (state == mainScreen::MINI_GAME_SCREEN) return mainScreen::ADD_MUSIC_FLOOR_SCREEN;
    return {};
}

template <class T>
std::shared_ptr<T> placed(const DisplayObjectContainer* parent, std::string_view name) {
    // A null parent gives a null child, so lookups can be chained through containers that the
    // library symbol may lack.
    return parent ? platform::child<T>(*parent, name) : nullptr;
}

}  // namespace

// ---- creation ----

mainScreen::mainScreen() {
    platform::Library::current().buildInto(*this, SYMBOL);
    setName(std::string(INSTANCE_NAME));
    noIgniter_ = platform::make<platform::Object>();
    noIgniter_->extras()[std::string(FIRST_TIME)] = Value(true);

    container_ = platform::child<DisplayObjectContainer>(*this, CONTAINER_MC);
    slideMask_ = platform::child<DisplayObject>(*this, SLIDE_MASK_MC);
    taskBar_ = platform::child<DisplayObjectContainer>(*this, TASK_BAR);
    infoScreen_ = platform::child<DisplayObjectContainer>(*this, INFO_SCREEN);
    giftText_ = placed<platform::TextField>(container_.get(), GIFT_TEXT);
    tasksText_ = placed<platform::TextField>(taskBar_.get(), TASKS_TXT);
    bar_ = placed<DisplayObject>(taskBar_.get(), BARA_ELEMENTE);
    taskBadge_ = placed<DisplayObject>(taskBar_.get(), TASK_NUMBER_BTN);
    if (auto badge = std::dynamic_pointer_cast<DisplayObjectContainer>(taskBadge_)) {
        tasksLeftText_ = platform::child<platform::TextField>(*badge, TASKS_LEFT_TXT);
    }

    Repository::GAME_STATE = std::string(VILLAGE_SCREEN);
    if (auto doll = placed<DisplayObjectContainer>(container_.get(), CHARACTER_SELECT)) {
        // The selected doll's number is used directly as the frame to stop on.
        if (auto fete = platform::child<platform::MovieClip>(*doll, FETE)) fete->gotoAndStop(Value(Repository::persSelected));
    }

    // The button ends up non-null either way, an empty clip replacing missing art; set-up and
    // teardown use it without a null check.
    if (auto art = platform::Library::current().create(MORE_GAMES_SYMBOL)) moreGamesBtn = art;
    else moreGamesBtn = platform::make<platform::MovieClip>();
    moreGamesBtn->setName(std::string(MORE_GAMES_BTN));
    if (platform::Library::current().has(com::utils::menuButtons::SYMBOL)) {
        menuButoane = platform::make<com::utils::menuButtons>();
        menuButoane->setName(std::string(com::utils::menuButtons::INSTANCE_NAME));
    }
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &mainScreen::onAddedToStage));
}

// Destruction does not run the teardown. Listeners placed on shared services, such as the gift
// system, are taken off by destroyVillage, which has to be called before the last reference goes.
mainScreen::~mainScreen() = default;

void mainScreen::addIgniter(std::shared_ptr<platform::Object> hub) {
    igniter_ = hub;
    if (!hub) noIgniter_ = platform::make<platform::Object>();  // an empty object: no sweep, no operations
}

std::shared_ptr<platform::Object> mainScreen::igniter() const {
    if (auto hub = igniter_.lock()) return hub;
    return noIgniter_;
}

// A hub that is gone or lacks the operation is logged and gives an empty Value, so callers carry
// on: a village without a hub can still play its transition and tear itself down.
platform::Value mainScreen::igniterCall(std::string_view name, const platform::List& args) {
    auto hub = igniter_.lock();
    if (!hub || !hub->hasMethod(name)) {
        platform::Log::write(std::string(NOT_FOUND) + std::string(name));
        return {};
    }
    return hub->callMethod(name, args);
}

// ---- set-up ----

void mainScreen::onAddedToStage() {
    // Set-up runs once. Being taken off the stage and added again must not create a second
    // controller or a second sweep.
    if (setUp_ || destroyed_) return;
    setUp_ = true;
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &mainScreen::onAddedToStage));

    // 1. The drag-to-pan controller over the panorama.
    slideControll = platform::make<trelk::wit::SlideController>(slideMask_, platform::List{Value(container_)});
    slideControll->SLIDE_LIMIT_X = MAX_X_SLIDE;
    slideControll->lock_y = true;
    slideControll->start();

    // 2. Info panel, task bar, gift counter.
    if (infoScreen_) {
        infoScreen_->setVisible(false);
        infoScreen_->setMouseEnabled(false);
        infoScreen_->setMouseChildren(false);
    }
    resetBarData();
    refreshGiftText();

    // 3. The first village of the run sweeps; every later one plays its entry sound.
    auto hub = igniter();
    const bool first = hub->getProperty(FIRST_TIME).value_or(Value(false)).toBool();
    if (first) {
        // Cleared on the hub, which outlives this screen, before the sweep starts; the next
        // village built with the same hub then takes the other branch.
        hub->setProperty(FIRST_TIME, Value(false));
        startSweep();
    } else {
        igniterCall(ENTER_VILLAGE_TIME);
    }

    // 4. Decoration takes no input; the panorama answers the controller's taps.
    if (container_) {
        if (auto stroke = platform::child<DisplayObject>(*container_, STROKE)) {
            stroke->setMouseEnabled(false);
            if (auto box = std::dynamic_pointer_cast<DisplayObjectContainer>(stroke)) box->setMouseChildren(false);
        }
        // The panorama belongs to this screen and stores the function, so capturing a strong
        // pointer would make a cycle that keeps both alive.
        std::weak_ptr<platform::Object> weak = weak_from_this();
        container_->defineMethod(std::string(trelk::wit::SlideController::ON_SLIDER_CLICK), [weak](const platform::List&) {
            if (auto self = std::dynamic_pointer_cast<mainScreen>(weak.lock())) self->onSliderClick();
            return Value();
        });
    }

    // 5. More Games button, then the menu; the panorama itself takes no input.
    if (menuButoane) menuButoane->moveTo(MENU_X, MENU_Y);
    moreGamesBtn->moveTo(MORE_GAMES_X, MORE_GAMES_Y);
    moreGamesBtn->addEventListener(MouseEvent::CLICK, platform::listener(this, &mainScreen::onMoreGames));
    addChild(moreGamesBtn);
    if (menuButoane) {
        addChild(menuButoane);
        if (auto back = menuButoane->backBtn()) back->setVisible(false);
    }
    if (container_) {
        container_->setMouseEnabled(false);
        container_->setMouseChildren(false);
    }
    // The menu's store panel is a child of this screen: its leaving refreshes the counters.
    addEventListener(platform::Event::REMOVED, platform::listener(this, &mainScreen::onChildRemoved));
    // The opening transition stays above the village's own children.
    if (transition_mc && transition_mc->parent() == this) addChild(transition_mc);
}

// Pans the panorama to MAX_X_SLIDE and back to 0 at constant speed. Dragging is switched off
// meanwhile, as the controller and the tweens would both be moving the same x.
void mainScreen::startSweep() {
    if (!slideControll || !container_) return;
    sweeping_ = true;
    slideControll->enabled = false;
    auto& animator = *slideControll->animator;
    const Value linear = trelk::wit::Easing::value(&trelk::wit::Easing::normal);
    auto out = animator.create(container_.get(), SWEEP_OUT_MS, Value::record({{"x", MAX_X_SLIDE}}),
                               Value::record({{"ease", linear}}));
    std::weak_ptr<platform::Object> weak = weak_from_this();
    const Value done(platform::Function([weak](const platform::List&) {
        if (auto self = std::dynamic_pointer_cast<mainScreen>(weak.lock())) self->endSweep();
        return Value();
    }));
    auto back = animator.create(container_.get(), SWEEP_BACK_MS, Value::record({{"x", 0.0}}),
                                Value::record({{"ease", linear}, {"endFunction", done}}));
    // Only the outward tween is enlisted; the return follows it through the link. The end function
    // sits on the return, so dragging comes back when the whole sweep is over and not at its far
    // end.
    out->setLink(back);
    animator.enlist(out);
}

void mainScreen::endSweep() {
    sweeping_ = false;
    // The end function may arrive after teardown, when the controller must not be enabled again.
    if (destroyed_ || !slideControll) return;
    slideControll->enabled = true;
}

// ---- the panorama's taps ----

bool mainScreen::hits(const std::shared_ptr<DisplayObject>& target, double x, double y) const {
    return target && target->hitTestPoint(x, y);
}

// Children of the panorama take no mouse input, so the tap is resolved here by testing stage
// coordinates against each target in table order. Taps are dropped while the village is leaving,
// which keeps a second building from changing the destination.
void mainScreen::onSliderClick() {
    if (destroyed_ || leaving_) return;
    auto* s = stage();
    if (!s) return;
    const double x = s->mouseX();
    const double y = s->mouseY();

    // The info panel is modal: while it shows, a tap on its background closes it and a tap
    // elsewhere is swallowed, so nothing behind it can be triggered.
    if (infoShown()) {
        if (hits(placed<DisplayObject>(infoScreen_.get(), BG_INFO), x, y)) closeInfo();
        return;
    }
    for (const auto& t : TARGETS) {
        auto target = placed<DisplayObject>(t.inTaskBar ? taskBar_.get() : container_.get(), t.name);
        // A target missing from the artwork is null and counts as not hit, so the search simply
        // moves to the next row.
        if (!hits(target, x, y)) continue;
        switch (t.route) {
            case Route::Leave: leaveTo(t.state); break;
            case Route::Store: igniterCall(OPEN_STORE_PANEL); break;
            case Route::Promo: igniterCall(SHOW_MORE_GAMES_FOR_ME); break;
            case Route::TaskBar: onTaskBarTap(); break;
            case Route::Info: openInfo(); break;
        }
        return;
    }
}

void mainScreen::onMoreGames() {
    if (destroyed_) return;
    igniterCall(SHOW_MORE_GAMES_FOR_ME);
}

// ---- task bar ----

void mainScreen::resetBarData() {
    const int total = screenServices::myCookieElements()
                          ? screenServices::myCookieElements()->countOf(com::utils::elementsCookie::TOTAL_UNBLOCKED_PRIZES)
                          : 0;
    if (tasksText_) tasksText_->setText(std::to_string(total) + std::string(SEPARATOR) + std::to_string(Repository::totalElements));
    // The x scale is the unlocked share: 10 of 40 gives 0.25. The cast keeps the fraction, and the
    // clamp holds the bar at full width when the count exceeds the total, as 45 of 40 would.
    if (bar_) bar_->setScaleX(std::clamp(static_cast<double>(total) / Repository::totalElements, 0.0, 1.0));
    // No gift system and a count that could not be obtained both end as an empty optional, which
    // hides the badge instead of showing a false 0.
    const auto left = screenServices::myGifts() ? screenServices::myGifts()->getTasksNumber() : std::nullopt;
    if (!taskBadge_) return;
    if (left) {
        // A failed count hid the badge: a good one brings it back.
        taskBadge_->setVisible(true);
        if (tasksLeftText_) tasksLeftText_->setText(std::to_string(*left));
    } else {
        taskBadge_->setVisible(false);
    }
}

void mainScreen::refreshGiftText() {
    if (giftText_) giftText_->setText(std::to_string(screenServices::myGifts() ? screenServices::myGifts()->getGifts() : 0));
}

// With exactly 0 tasks left, the time until the next ones is requested and shown in an alert. Any
// other count, including an unknown one, opens the task panel.
void mainScreen::onTaskBarTap() {
    resetBarData();
    auto gifts = screenServices::myGifts();
    if (!gifts) return;
    const auto left = gifts->getTasksNumber();
    if (left && *left == 0) {
        // The listener goes on before the request, so an immediate answer is not missed. The flag
        // keeps repeated taps from adding it again, though each tap still asks for the time.
        if (!waitingForTimeLeft_) {
            waitingForTimeLeft_ = true;
            gifts->addEventListener(TIME_LEFT_UPDATE, platform::listener(this, &mainScreen::onTimeLeftUpdate));
        }
        gifts->getTimeLeft();
    } else {
        gifts->showTaskPanel();
    }
}

// Handles one answer per wait: the flag and the listener are cleared first, so the next tap can
// wait again. An alert already on show is left with the figures it has.
void mainScreen::onTimeLeftUpdate() {
    if (destroyed_) return;
    screenServices::hideBanner();
    waitingForTimeLeft_ = false;
    auto gifts = screenServices::myGifts();
    if (gifts) gifts->removeEventListener(TIME_LEFT_UPDATE, platform::listener(this, &mainScreen::onTimeLeftUpdate));
    if (alertPannel || !gifts) return;
    std::weak_ptr<platform::Object> weak = weak_from_this();
    // The remaining time is passed to the panel when it is built. Its close callback holds this
    // screen weakly, because the screen owns the panel.
    alertPannel = platform::make<AlertPannel>(gifts->HOURS_LEFT, gifts->MINUTES_LEFT, gifts->SECOUNDS_LEFT, [weak] {
        if (auto self = std::dynamic_pointer_cast<mainScreen>(weak.lock())) self->closeAlert();
    });
    addChild(alertPannel);
}

void mainScreen::closeAlert() {
    if (!alertPannel) return;
    screenServices::showBanner();
    // The panel is calling back from inside itself: it stays alive until the next one.
    retiredPannel_ = std::move(alertPannel);
    // Emptying the member is what lets a later time update open a new alert.
    alertPannel.reset();
    if (retiredPannel_->parent() == this) removeChild(retiredPannel_);
}

// ---- info panel ----

bool mainScreen::infoShown() const { return infoScreen_ && infoScreen_->visible(); }

void mainScreen::openInfo() {
    if (!infoScreen_) return;
    screenServices::hideBanner();
    Repository::GAME_STATE = std::string(INFO_PANNEL);
    FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
    infoScreen_->setVisible(true);
    infoScreen_->setMouseEnabled(true);
    infoScreen_->setMouseChildren(true);
}

void mainScreen::closeInfo() {
    if (!infoScreen_) return;
    screenServices::showBanner();
    infoScreen_->setVisible(false);
    infoScreen_->setMouseEnabled(false);
    infoScreen_->setMouseChildren(false);
    // openInfo replaced the state with the panel's own, so closing has to restore the village's.
    Repository::GAME_STATE = std::string(VILLAGE_SCREEN);
    FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
}

// ---- leaving ----

void mainScreen::leaveTo(std::string_view state) {
    // The state is written before the transition starts because playTransition copies it as the
    // destination.
    Repository::GAME_STATE = std::string(state);
    playTransition();
}

void mainScreen::playTransition() {
    if (leaving_ || destroyed_) return;
    leaving_ = true;
    // Kept apart from GAME_STATE, which other panels can overwrite while the transition is still
    // closing.
    leavingTo_ = Repository::GAME_STATE;
    igniterCall(EXIT_VILLAGE_TIME);
    if (slideControll) slideControll->lockButtons = true;
    // The transition held so far may be the opening one. Its listener is removed so that its own
    // closed event cannot end the village early.
    if (transition_mc) transition_mc->removeEventListener(CLOSED, platform::listener(this, &mainScreen::onClosed));
    transition_mc = platform::make<tranzitionAnim>();
    transition_mc->setName(std::string(TRANSITION_MC));
    // Added last, the transition covers the other children, and its listener is in place before it
    // starts to play.
    addChild(transition_mc);
    transition_mc->addEventListener(CLOSED, platform::listener(this, &mainScreen::onClosed));
    transition_mc->gotoAndPlay(Value(std::string(CLOSE)));
}

void mainScreen::onClosed() {
    if (destroyed_) return;
    if (transition_mc) transition_mc->removeEventListener(CLOSED, platform::listener(this, &mainScreen::onClosed));
    // A panel opened over the closing transition (a claimed reward, the menu's store) changes
    // the state in force; the village still goes where it was leaving to.
    auto operation = hubOperation(Repository::GAME_STATE);
    // Say the village leaves for the dress salon and a panel then changes the state to one without
    // an operation: the first lookup is empty and leavingTo_ still yields ADD_DRESSUP_SCREEN. If
    // the new state is itself a destination, that one wins.
    if (operation.empty()) operation = hubOperation(leavingTo_);
    if (!operation.empty()) igniterCall(operation);
    // The next screen is requested first and the village goes second, so teardown has to leave
    // alone whatever the new screen has already set up.
    destroyVillage();
}

void mainScreen::onChildRemoved(platform::Event& event) {
    if (destroyed_) return;
    auto* panel = event.targetAs<shopScreen>();
    // The parent test limits this to a store panel placed directly on the village. It depends on
    // the event arriving while the panel is still attached.
    if (!panel || panel->parent() != this) return;
    resetBarData();
    refreshGiftText();
}

// ---- teardown ----

void mainScreen::destroyVillage() {
    if (destroyed_) return;
    // Set before the hub is called, so a hub that calls back into this method returns at once, and
    // callbacks still in flight see the village as gone.
    destroyed_ = true;
    auto keep = self();  // the hub drops its reference below
    igniterCall(DESTROY_VILLAGE);
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &mainScreen::onAddedToStage));
    removeEventListener(platform::Event::REMOVED, platform::listener(this, &mainScreen::onChildRemoved));
    if (slideControll) {
        slideControll->destroy();
        // The sweep and the pan's follow tweens end with the village, also mid-sweep.
        slideControll->animator->flush();
        sweeping_ = false;
    }
    platform::Tween::killTweensOfSubtree(*this);
    moreGamesBtn->removeEventListener(MouseEvent::CLICK, platform::listener(this, &mainScreen::onMoreGames));
    // The gift system is shared and outlives the village, so a wait that was never answered must
    // not leave its listener behind.
    if (waitingForTimeLeft_ && screenServices::myGifts()) {
        screenServices::myGifts()->removeEventListener(TIME_LEFT_UPDATE, platform::listener(this, &mainScreen::onTimeLeftUpdate));
    }
    waitingForTimeLeft_ = false;
    if (transition_mc) {
        transition_mc->removeEventListener(CLOSED, platform::listener(this, &mainScreen::onClosed));
        transition_mc->stop();
    }
    // Off the stage the panel stops its count without calling back.
    if (alertPannel) {
        // The local pointer keeps the panel alive while it is removed, with the member already
        // empty should closeAlert be called meanwhile.
        auto panel = std::move(alertPannel);
        alertPannel.reset();
        if (panel->parent() == this) removeChild(panel);
    }
    auto menu = Repository::CURRENT_MENU.lock();
    // The entry is cleared only if that menu lies inside this village. By now the next screen may
    // have registered its own menu, and that one must stay.
    if (menu && contains(menu.get())) Repository::CURRENT_MENU.reset();
}

}  // namespace com::screens

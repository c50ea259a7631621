/*
 * Runs the title screen as three overlapping waits: a one-shot timer for the loading overlay, a
 * per-frame poll for the interstitial, and the player's tap. Entering the stage starts all three;
 * the timer or the poll, whichever comes first, ends the overlay through closeLoading, and after a
 * timeout the poll goes on alone. Repository::showVorraInterstitial links the two, deciding
 * whether the banner returns with the overlay's end. Play tears the screen down before calling the
 * hub's callbacks, and left_ then turns away later taps and stage entries.
 */
#include "com/screens/introScreen.h"

#include "com/sounds/SoundSwitch.h"

#include <array>

#include "com/data/Repository.h"
#include "com/sounds/FxSound.h"
#include "com/sounds/MusicSound.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"

namespace com::screens {

using com::data::Repository;
using platform::Event;
using platform::MouseEvent;

namespace {

// One row of the default looks: the key (eyes: each doll its own key) and dolls A, B, C.
struct LookRow {
    std::array<std::string_view, 3> keys;
    std::array<int, 3> values;
};
// The same index in both arrays belongs to one doll. The third doll has rochii 0 with top 1 and
// bottom 1, so its look is made of two separate pieces where the other two dolls have a rochii
// number.
constexpr LookRow DEFAULT_LOOKS[] = {
    {{"ochiA", "ochiB", "ochiC"}, {7, 1, 1}},
    {{"sprancene", "sprancene", "sprancene"}, {3, 2, 3}},
    {{"par", "par", "par"}, {2, 1, 3}},
    {{"rochii", "rochii", "rochii"}, {3, 4, 0}},
    {{"top", "top", "top"}, {0, 0, 1}},
    {{"bottom", "bottom", "bottom"}, {0, 0, 1}},
    {{"overtop", "overtop", "overtop"}, {1, 0, 3}},
    {{"shoes", "shoes", "shoes"}, {2, 4, 3}},
    {{"ochelari", "ochelari", "ochelari"}, {0, 0, 29}},
};

}  // namespace

introScreen::introScreen(Callback addNext, Callback destroy, Callback)
    : addNextScreen(std::move(addNext)), destroyParent(std::move(destroy)) {
    // Made by another library than the current one, that library builds the content.
    if (platform::Library::current().has(SYMBOL)) platform::Library::current().buildInto(*this, SYMBOL);
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &introScreen::onAddedToStage));
}

introScreen::~introScreen() {
    if (myTimer2) myTimer2->stop();
}

// Zeroes are written first and defaults second because they share keys; the other way round the
// zeroes would wipe the looks. For doll = 2 the record is persRecord(3): ochiC ends as 1 and
// ochelari as 29, while a listed key with no row in the table stays 0.
void introScreen::writeDefaultLooks() {
    const std::vector<std::string>* own[] = {&Repository::PERS_ARRAY1, &Repository::PERS_ARRAY2, &Repository::PERS_ARRAY3};
    for (int doll = 0; doll < 3; ++doll) {
        platform::Value look = Repository::persRecord(doll + 1);
        for (const auto& key : *own[doll]) look.set(key, 0);
        for (const auto& key : Repository::COMMON_ELEMENTS) look.set(key, 0);
        for (const auto& row : DEFAULT_LOOKS) look.set(row.keys[doll], row.values[doll]);
    }
}

void introScreen::onAddedToStage(Event&) {
    if (left_) return;
    Repository::GAME_STATE = INTRO_SCREEN;
    screenServices::villageFromIntro();

    addEventListener(MouseEvent::CLICK, platform::listener(this, &introScreen::onTap));

    // The flag is cleared after the first write, so coming back to the title screen later keeps
    // the looks the player has made since.
    if (Repository::firstSetup) {
        writeDefaultLooks();
        Repository::firstSetup = false;
    }

    showSoundFrame();
    com::sounds::FxSound::PlaySound(std::string(GAME_SOUND));
    if (auto& ads = screenServices::myAds()) ads->hideBanner();

    if (!myLoadingHolder) {
        myLoadingHolder = platform::Library::current().createAs<platform::MovieClip>(LOADING_HOLDER);
        if (!myLoadingHolder) myLoadingHolder = platform::make<platform::MovieClip>();
    }
    addChild(myLoadingHolder);
    // Entering the stage again passes through here, so a timer still running is stopped before its
    // replacement starts and cannot close the new overlay early.
    if (myTimer2) myTimer2->stop();
    myTimer2 = platform::make<platform::Timer>(LOADING_MS, 1);
    myTimer2->addEventListener(platform::TimerEvent::TIMER, platform::listener(this, &introScreen::onLoadingTimer));
    myTimer2->start();

    addEventListener(Event::ENTER_FRAME, platform::listener(this, &introScreen::onPoll));
    if (auto& vorra = screenServices::myVorra(); vorra && vorra->interstitial) {
        vorra->interstitial->addEventListener(more_games::CrossPromotion::EVENT_CLOSE,
                                              platform::listener(this, &introScreen::onInterstitialClosed));
    }
}

// The frame listener is itself the polling state; no separate flag has to be kept in step with it.
bool introScreen::polling() const { return hasEventListener(Event::ENTER_FRAME); }

void introScreen::stopPoll() { removeEventListener(Event::ENTER_FRAME, platform::listener(this, &introScreen::onPoll)); }

void introScreen::onPoll(Event&) {
    auto& vorra = screenServices::myVorra();
    if (!vorra || !vorra->interstitial || !vorra->interstitial->isReady()) return;
    vorra->interstitial->showR(Repository::STAGE_REF.get());
    if (auto& ads = screenServices::myAds()) ads->hideBanner();
    // Set before closeLoading, which reads it: otherwise the banner just hidden would be shown
    // again under the interstitial.
    Repository::showVorraInterstitial = true;
    closeLoading();
    stopPoll();
}

// The timeout ends the overlay but not the poll, so an interstitial that becomes ready after 5000
// ms is still shown, until play stops the poll.
void introScreen::onLoadingTimer(Event&) { closeLoading(); }

void introScreen::closeLoading() {
    if (myTimer2) {
        myTimer2->stop();
        myTimer2.reset();
    }
    if (myLoadingHolder && myLoadingHolder->parent() == this) removeChild(myLoadingHolder);
    myLoadingHolder.reset();
    if (!Repository::showVorraInterstitial) {
        if (auto& ads = screenServices::myAds()) ads->showBanner();
    }
}

void introScreen::onInterstitialClosed(Event&) {
    // The state is put back to the title screen before the award panel is requested, and
    // showAwardFor is likewise set ahead of that call.
    Repository::GAME_STATE = INTRO_SCREEN;
    screenServices::showBanner();
    if (Repository::giftSystemLoaded) {
        Repository::showAwardFor = CLOCK;
        if (auto& gifts = screenServices::myGifts()) gifts->showAwardPanel(std::string(CLOCK_AWARD));
    }
}

void introScreen::onTap(MouseEvent& event) {
    auto* target = event.targetAs<platform::DisplayObject>();
    if (!target || left_) return;
    // The name tested is that of the event's target itself, so a click whose target is some
    // unnamed part inside a button matches no branch.
    const std::string& name = target->name();
    if (name == PLAY_BTN) onPlay();
    else if (name == SOUND_BTN) toggleSound();
    else if (name == MORE_GAMES_BTN) screenServices::showMoreGames();
}

void introScreen::onPlay() {
    com::sounds::FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
    stopPoll();
    destroyIntroScreen();
    // The hub's callbacks may drop this screen; keep it for the rest of the call.
    auto keep = shared_from_this();
    // The callbacks are copied to locals so that neither call depends on the members. The next
    // screen is added before this one is dropped.
    auto next = addNextScreen;
    auto drop = destroyParent;
    if (next) next();
    if (drop) drop();
}

void introScreen::showSoundFrame() {
    // Frame 2 stands for a volume of 0 and frame 1 for any other volume.
    if (auto s = platform::child<platform::MovieClip>(*this, SOUND_BTN)) s->gotoAndStop(Repository::FX_VOLUME == 0 ? 2 : 1);
}

void introScreen::toggleSound() {
    com::sounds::SoundSwitch::toggle();
    showSoundFrame();
}

// Setting left_ first makes the teardown final, and each later step tolerates having been done
// already. The overlay is dropped directly, without closeLoading, so leaving does not bring the
// banner back.
void introScreen::destroyIntroScreen() {
    left_ = true;
    platform::Tween::killTweensOfSubtree(*this);
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &introScreen::onAddedToStage));
    removeEventListener(MouseEvent::CLICK, platform::listener(this, &introScreen::onTap));
    if (auto& vorra = screenServices::myVorra(); vorra && vorra->interstitial) {
        vorra->interstitial->removeEventListener(more_games::CrossPromotion::EVENT_CLOSE,
                                                 platform::listener(this, &introScreen::onInterstitialClosed));
    }
    if (myTimer2) {
        myTimer2->stop();
        myTimer2.reset();
    }
    stopPoll();
    removeChildren();
    myLoadingHolder.reset();
}

}  // namespace com::screens

// The screen hub, in the order of its sections (search for "// ---- name"):
//   the banner rule and More Games   showBanner, hideBanner, showMoreGames
//   start of the hub                 the first doll, the title screen, the hooks
//   building screens                 the add operations, each screen with its two callbacks
//   dropping screens                 the destroy operations
//   village sounds and exit          enterVillageTime, exitVillageTime
//   store panel                      openStorePanel, closeStorePanel
//   device keys                      the back key per screen state
//   the quit confirmation            the title screen's and the village's questions
//   pause and resume                 deactivate mutes, activate restores
//   gift system events               the panels' show and close events, awards to analytics
//   the task jump                    tear down whatever screen exists, build the task's screen
//   coming-soon popup

#include "codeIgniter.h"

#include "com/sounds/SoundSwitch.h"


#include "DocumentClass.h"
#include "ads/adManager.h"
#include "com/data/Repository.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/dressupScreen.h"
#include "com/screens/introScreen.h"
#include "com/screens/mainScreen.h"
#include "com/screens/photoScreen.h"
#include "com/screens/playerSelectScreen.h"
#include "com/screens/shopScreen.h"
#include "com/screens/simonGameScreen.h"
#include "com/sounds/FxSound.h"
#include "com/sounds/MusicSound.h"
#include "com/utils/TrackManager.h"
#include "com/utils/menuButtons.h"
#include "gift_system/GiftEvents.h"
#include "gift_system/Gifts_Manager.h"
#include "more_games/CrossPromotion.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/Keyboard.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/host/Runtime.h"
#include "platform/library/Library.h"
#include "platform/net/LinkOpener.h"
#include "platform/tween/Tween.h"
#include "tranzitionAnim.h"

namespace {
// The constant is never read; initialising it is what registers resetForTests, during static
// initialisation.
const bool staticsRegistered = platform::StaticReset::add("codeIgniter", &codeIgniter::resetForTests);
}  // namespace

using com::data::Repository;
using com::sounds::FxSound;
using com::sounds::MusicSound;
using gift_system::GiftEvents;
using platform::Event;
using platform::Library;
using platform::listener;
using platform::MouseEvent;

namespace {

// Jumps made since start: a callback handed to a screen that a jump tore down does nothing.
unsigned jumpGeneration = 0;

// Starts the named transition clip of a screen at its open label. A screen without such a clip
// must have the flag lowered here, because onKey drops every key while transitionIsOpen is set.
void playOpen(platform::DisplayObject& screen, std::string_view name = "tranzition_mc") {
    if (auto clip = platform::child<platform::MovieClip>(screen, name)) clip->gotoAndPlay(platform::Value(std::string(codeIgniter::OPEN)));
    else Repository::transitionIsOpen = false;  // no opening transition will clear it
}

// A plain quit question, for a library without the editor's one.
std::shared_ptr<platform::MovieClip> plainConfirmation() {
    // The buttons get the names YES_BTN and NO_BTN, the ones hookConfirmation searches for, so the
    // callers treat this clip just like the library's.
    auto clip = platform::make<platform::MovieClip>();
    clip->graphics().beginFill(0x000000, 0.6);
    // The shade runs from -200 to 920 across and from -200 to 1480 down, so it reaches 200 units
    // past each side of a 720 by 1280 area.
    clip->graphics().drawRect(-200, -200, 1120, 1680);
    clip->graphics().beginFill(0xFFFFFF);
    // The panel spans 110 to 610 across and 460 to 820 down, which centres it in the same 720 by
    // 1280 area.
    clip->graphics().drawRoundRect(110, 460, 500, 360, 40);
    auto text = platform::make<platform::TextField>();
    platform::TextFormat format;
    format.size = 44;
    format.bold = true;
    format.align = platform::TextAlign::Center;
    text->setDefaultTextFormat(format);
    text->setFieldSize(500, 60);
    text->moveTo(110, 510);
    text->setText("Quit?");
    text->setMouseEnabled(false);
    clip->addChild(text);
    auto button = [&](const char* name, const char* label, double x, std::uint32_t colour) {
        auto b = platform::make<platform::Sprite>();
        b->setName(name);
        b->graphics().beginFill(colour);
        b->graphics().drawRoundRect(0, 0, 180, 100, 30);
        b->moveTo(x, 660);
        b->setButtonMode(true);
        auto t = platform::make<platform::TextField>();
        t->setDefaultTextFormat(format);
        t->setFieldSize(180, 60);
        t->moveTo(0, 20);
        t->setText(label);
        // The label lies on top of the button, so it must not take the mouse: the click listener
        // is attached to the button.
        t->setMouseEnabled(false);
        b->addChild(t);
        clip->addChild(b);
    };
    // Each button is 180 wide, so they span 150 to 330 and 390 to 570: 40 in from either edge of
    // the panel, with 60 between them.
    button(codeIgniter::YES_BTN.data(), "YES", 150, 0x66CC66);
    button(codeIgniter::NO_BTN.data(), "NO", 390, 0xEE6666);
    return clip;
}

}  // namespace

// Only the doll and the named operations are set up here. Screens wait for onAddedToStage, since
// callback() needs shared_from_this, which does not work inside a constructor.
codeIgniter::codeIgniter() {
    setName("codeIgniter");
    if (auto doll = Library::current().createAs<platform::MovieClip>(CHARACTER)) Repository::currentCharacter = doll;
    else platform::Log::write("codeIgniter: no library clip \"character\"");
    defineOperations();
    addEventListener(Event::ADDED_TO_STAGE, listener(this, &codeIgniter::onAddedToStage));
}

codeIgniter::~codeIgniter() = default;

// Wraps an operation for a screen to call later. The result works at most once, does nothing after
// a task jump, and does not keep the hub alive. The hub must already be owned by a shared_ptr.
std::function<void()> codeIgniter::callback(void (codeIgniter::*op)()) {
    std::weak_ptr<codeIgniter> weak = std::static_pointer_cast<codeIgniter>(shared_from_this());
    // The flag lives on the heap so that all copies of the returned function share it; a bool
    // captured by value would let each copy run the operation once.
    auto done = std::make_shared<bool>(false);
    // Example: a callback made at generation 3 compares 3 with the live counter; once
    // destroyCurrentScreeen has raised that to 4, the call returns without effect.
    const unsigned generation = jumpGeneration;
    return [weak, op, done, generation] {
        if (*done || generation != jumpGeneration) return;
        *done = true;
        // The flag is already set at this point, so an operation that leads back into the same
        // callback does not run twice. The locked pointer keeps the hub alive during the call.
        if (auto hub = weak.lock()) ((*hub).*op)();
    };
}

// Publishes the operations under string names, so that an object holding the hub only as a
// platform::Object, as the village does through addIgniter, can call them by name.
void codeIgniter::defineOperations() {
    struct Op {
        const char* name;
        void (codeIgniter::*fn)();
    };
    static constexpr Op ops[] = {
        {"addIntroScreen", &codeIgniter::addIntroScreen},
        {"addPlayerSelect", &codeIgniter::addPlayerSelect},
        {"addVillage", &codeIgniter::addVillage},
        {"addDressupScreen", &codeIgniter::addDressupScreen},
        {"addCleanupScreen", &codeIgniter::addCleanupScreen},
        {"addPhotoScreen", &codeIgniter::addPhotoScreen},
        {"addMusicFloorScreen", &codeIgniter::addMusicFloorScreen},
        {"destroyIntro", &codeIgniter::destroyIntro},
        {"destroyIntroPlayerSelectScreen", &codeIgniter::destroyIntroPlayerSelectScreen},
        {"destroyVillage", &codeIgniter::destroyVillage},
        {"destroyDressupScreen", &codeIgniter::destroyDressupScreen},
        {"destroyCleanupScreen", &codeIgniter::destroyCleanupScreen},
        {"destroyPhotoScreen", &codeIgniter::destroyPhotoScreen},
        {"destroyMusicFloorScreen", &codeIgniter::destroyMusicFloorScreen},
        {"openStorePanel", &codeIgniter::openStorePanel},
        {"closeStorePanel", &codeIgniter::closeStorePanel},
        {"showMoreGamesForMe", &codeIgniter::showMoreGamesForMe},
        {"enterVillageTime", &codeIgniter::enterVillageTime},
        {"exitVillageTime", &codeIgniter::exitVillageTime},
        {"addComingSoon", &codeIgniter::addComingSoon},
    };
    for (const auto& op : ops) {
        auto fn = op.fn;
        // The lambda holds a bare this, since it is registered on this very object. Arguments are
        // ignored, and the empty Value stands for no result.
        defineMethod(op.name, [this, fn](const platform::List&) {
            (this->*fn)();
            return platform::Value();
        });
    }
}

// Makes two plain fields readable by name; other names go on to Sprite.
std::optional<platform::Value> codeIgniter::getProperty(std::string_view name) const {
    if (name == "firstTimeVillageSeen") return platform::Value(firstTimeVillageSeen);
    if (name == "nextEnterVillageSound") return platform::Value(nextEnterVillageSound);
    return Sprite::getProperty(name);
}

// Only firstTimeVillageSeen can be written by name here. nextEnterVillageSound is readable, but a
// write to it goes to Sprite, because enterVillageTime keeps that number itself.
bool codeIgniter::setProperty(std::string_view name, const platform::Value& value) {
    if (name == "firstTimeVillageSeen") {
        firstTimeVillageSeen = value.toBool();
        return true;
    }
    return Sprite::setProperty(name, value);
}

// ---- the banner rule and More Games ----

void codeIgniter::hideBanner() {
    if (DocumentClass::myAds) DocumentClass::myAds->hideBanner();
}

void codeIgniter::showBanner() {
    // Any one of the three flags keeps the banner away, so callers may ask for it freely, but they
    // must lower their own flag before they ask. hideBanner has no such condition.
    if (Repository::menuActive || Repository::blockBanner || Repository::showMG) return;
    if (DocumentClass::myAds) DocumentClass::myAds->showBanner();
}

void codeIgniter::showMoreGames() {
    if (Repository::showMG) return;
    auto& promo = DocumentClass::myVorra;
    // The promotion page is used only when it is ready; otherwise the publisher's page is opened
    // as a link, and neither the banner nor showMG changes.
    if (promo && promo->moreGames->isReady()) {
        promo->showMoreGames(Repository::STAGE_REF.get());
        hideBanner();
        // From here showBanner refuses, and a key press outside the title screen closes the page
        // instead of reaching the screen below.
        Repository::showMG = true;
        return;
    }
    if (!platform::LinkOpener::current().open(Repository::publisherURL)) {
        platform::Log::write("codeIgniter: the publisher page could not be opened: " + Repository::publisherURL);
    }
}

void codeIgniter::showMoreGamesForMe() { showMoreGames(); }

// The path is appended to the game's id. Without a track manager nothing is reported.
void codeIgniter::reportScreen(std::string_view path) {
    if (DocumentClass::myTrackManager) DocumentClass::myTrackManager->trackScreen(Repository::gameId + std::string(path));
}

// ---- start of the hub ----

void codeIgniter::onAddedToStage() {
    // Being added to the stage again must not build a second title screen or hook the listeners
    // twice.
    if (started_) return;
    started_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, listener(this, &codeIgniter::onAddedToStage));
    addIntroScreen();
    if (auto& gifts = DocumentClass::myGifts) {
        gifts->addEventListener(GiftEvents::SHOW_TASK, listener(this, &codeIgniter::onShowTask));
        gifts->addEventListener(GiftEvents::CLOSE_TASK, listener(this, &codeIgniter::onCloseTask));
        gifts->addEventListener(GiftEvents::SHOW_AWARD, listener(this, &codeIgniter::onShowAward));
        gifts->addEventListener(GiftEvents::CLOSE_AWARD, listener(this, &codeIgniter::onCloseAward));
        gifts->addEventListener(GiftEvents::SHOW_TIME_PANEL, listener(this, &codeIgniter::onShowTimePanel));
        gifts->addEventListener(GiftEvents::CLOSE_TIME_SCREEN, listener(this, &codeIgniter::onCloseTimeScreen));
        gifts->addEventListener(GiftEvents::SHOW_CHOSE_REWARD, listener(this, &codeIgniter::onShowChoseReward));
        gifts->addEventListener(GiftEvents::CLOSE_REWARD, listener(this, &codeIgniter::onCloseReward));
        gifts->addEventListener(GiftEvents::CLAIM_REWARD_SELECTED, listener(this, &codeIgniter::onClaimReward));
        gifts->addEventListener(GiftEvents::TASK_SELECTED, listener(this, &codeIgniter::onTaskSelected));
    }
    // Keys are listened for on the stage, so they arrive whichever screen is up.
    if (auto* st = stage()) st->addEventListener(platform::KeyboardEvent::KEY_DOWN, listener(this, &codeIgniter::onKey));
    addEventListener(Event::DEACTIVATE, listener(this, &codeIgniter::onDeactivate));
    addEventListener(Event::ACTIVATE, listener(this, &codeIgniter::onActivate));
    // This is the value for an activate with no deactivate before it: onActivate then sets the
    // volumes to 1 and 0.3.
    soundWasOn = true;
}

// ---- building screens ----

void codeIgniter::addIntroScreen() {
    if (myIntroScreen) return;
    // Each callback() has its own one-shot flag, so using one of the two addVillage callbacks does
    // not spend the other.
    auto screen = platform::make<com::screens::introScreen>(callback(&codeIgniter::addVillage),
                                                            callback(&codeIgniter::destroyIntro),
                                                            callback(&codeIgniter::addVillage));
    myIntroScreen = screen;
    reportScreen(PATH_INTRO);
    addChild(screen);
    Repository::showMG = false;
}

void codeIgniter::addPlayerSelect() {
    if (myPlayerSelectScreen) return;
    // With this cleared, the next addVillage plays its opening transition instead of skipping it.
    fromIntro = false;
    auto screen = platform::make<com::screens::playerSelectScreen>(callback(&codeIgniter::addVillage),
                                                                   callback(&codeIgniter::destroyIntroPlayerSelectScreen));
    myPlayerSelectScreen = screen;
    reportScreen(PATH_CHARACTER_SELECT);
    addChild(screen);
    playOpen(*screen);
    Repository::showMG = false;
}

// Builds the village, replacing any that exists. Other screens are left in place: dropping them is
// the job of their own destroy callbacks or of the task jump.
void codeIgniter::addVillage() {
    // One village at a time: a stale one goes first.
    if (myVillageScreen) myVillageScreen->destroyVillage();
    // The screen has run its own teardown by now; this drops the hub's reference and its child,
    // along with a go-back question that is still open.
    destroyVillage();
    auto village = platform::make<com::screens::mainScreen>();
    myVillageScreen = village;
    // The village gets the hub itself rather than callbacks, so its calls by name are not limited
    // to one use or to one jump generation.
    village->addIgniter(std::static_pointer_cast<platform::Object>(shared_from_this()));
    auto transition = platform::make<tranzitionAnim>();
    transition->setName(std::string(TRANSITION_MC));
    // The transition is set as the village's member and added as its child before the village goes
    // on stage, so it is there from the first frame.
    village->transition_mc = transition;
    village->addChild(transition);
    reportScreen(PATH_VILLAGE);
    addChild(village);
    // A village reached straight from the title screen skips the opening animation. Then nothing
    // would end that animation, so the flag has to be lowered by hand for onKey to work.
    if (!fromIntro) transition->gotoAndPlay(platform::Value(std::string(OPEN)));
    else Repository::transitionIsOpen = false;  // no opening transition will clear it
    // The mark serves one village only; the next one opens with its transition unless the mark is
    // set again.
    fromIntro = false;
    if (DocumentClass::myAds) DocumentClass::myAds->showInterstitial();
}

void codeIgniter::addDressupScreen() {
    if (myDressupScreen) return;
    Repository::showMG = false;
    fromIntro = false;
    // The destroy callback comes first here and the village one second, the reverse of the cleanup
    // and photo screens. Both have the same type, so the compiler would not notice a swap.
    auto screen = platform::make<com::screens::dressupScreen>(callback(&codeIgniter::destroyDressupScreen),
                                                              callback(&codeIgniter::addVillage));
    myDressupScreen = screen;
    addChild(screen);
    playOpen(*screen);
    reportScreen(PATH_DRESSUP);
}

void codeIgniter::addCleanupScreen() {
    if (myCleanupScreen) return;
    Repository::showMG = false;
    fromIntro = false;
    // The village callback comes first here, unlike in addDressupScreen.
    auto screen = platform::make<com::screens::cleanupScreen>(callback(&codeIgniter::addVillage),
                                                              callback(&codeIgniter::destroyCleanupScreen));
    myCleanupScreen = screen;
    reportScreen(PATH_HAIR);
    addChild(screen);
    playOpen(*screen);
}

void codeIgniter::addPhotoScreen() {
    if (myPhotoScreen) return;
    Repository::showMG = false;
    fromIntro = false;
    auto screen = platform::make<com::screens::photoScreen>(callback(&codeIgniter::addVillage),
                                                            callback(&codeIgniter::destroyPhotoScreen));
    myPhotoScreen = screen;
    reportScreen(PATH_PHOTO);
    addChild(screen);
    playOpen(*screen);
}

void codeIgniter::addMusicFloorScreen() {
    if (gameScreen) return;
    Repository::showMG = false;
    fromIntro = false;
    // As for the dressup screen, the destroy callback comes before the village one.
    auto screen = platform::make<com::screens::simonGameScreen>(callback(&codeIgniter::destroyMusicFloorScreen),
                                                                callback(&codeIgniter::addVillage));
    gameScreen = screen;
    addChild(screen);
    playOpen(*screen);
    reportScreen(PATH_MINIGAME);
}

// ---- dropping screens ----

void codeIgniter::clearMenuOf(const platform::DisplayObject* screen) {
    // CURRENT_MENU is a weak pointer, and the menu may outlive its screen if something else holds
    // it. It is cleared so that the back key cannot reach the menu of a removed screen.
    auto menu = Repository::CURRENT_MENU.lock();
    if (!menu || !screen) return;
    const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(screen);
    // Only a menu inside this screen is forgotten. If the new screen has already set its own menu,
    // dropping the old screen leaves that one alone.
    if (container && container->contains(menu.get())) Repository::CURRENT_MENU.reset();
}

// Accepts null, so a destroy operation may be called with nothing up.
void codeIgniter::removeScreen(const std::shared_ptr<platform::DisplayObject>& screen) {
    if (!screen) return;
    clearMenuOf(screen.get());
    // The screen may have been taken out or moved elsewhere already, so it is removed only while
    // it is a direct child of the hub.
    if (screen->parent() == this) removeChild(screen);
}

void codeIgniter::destroyIntro() {
    // The member is emptied before the child is removed, so code that runs during the removal
    // already finds no screen here. The local pointer keeps the object alive until the end. The
    // other destroy operations follow the same pattern.
    auto screen = std::move(myIntroScreen);
    myIntroScreen.reset();
    removeScreen(screen);
}

void codeIgniter::destroyIntroPlayerSelectScreen() {
    auto screen = std::move(myPlayerSelectScreen);
    myPlayerSelectScreen.reset();
    removeScreen(screen);
}

// Drops only the hub's side. The callers that end a live village first call the screen's own
// destroyVillage.
void codeIgniter::destroyVillage() {
    auto screen = std::move(myVillageScreen);
    myVillageScreen.reset();
    // Its go-back question goes with it: a task jump may replace the village under the question,
    // whose yes would then bring a title screen over the new one.
    if (screen && goBackAsked_) dropGoBackQuestion();
    removeScreen(screen);
}

void codeIgniter::destroyDressupScreen() {
    auto screen = std::move(myDressupScreen);
    myDressupScreen.reset();
    removeScreen(screen);
}

void codeIgniter::destroyCleanupScreen() {
    auto screen = std::move(myCleanupScreen);
    myCleanupScreen.reset();
    removeScreen(screen);
}

void codeIgniter::destroyPhotoScreen() {
    auto screen = std::move(myPhotoScreen);
    myPhotoScreen.reset();
    removeScreen(screen);
}

void codeIgniter::destroyMusicFloorScreen() {
    auto screen = std::move(gameScreen);
    gameScreen.reset();
    removeScreen(screen);
}

// Counts the seven screen members; the store panel, the popup and the question are not included.
// The result can be above 1, because addVillage does not drop the screen it follows.
int codeIgniter::screenCount() const {
    return (myIntroScreen ? 1 : 0) + (myPlayerSelectScreen ? 1 : 0) + (myVillageScreen ? 1 : 0) +
           (myDressupScreen ? 1 : 0) + (myCleanupScreen ? 1 : 0) + (myPhotoScreen ? 1 : 0) + (gameScreen ? 1 : 0);
}

// ---- village sounds and exit ----

void codeIgniter::enterVillageTime() {
    // playSeries takes the current position and returns the one for the next visit, which is kept
    // here and can be read by name through getProperty.
    nextEnterVillageSound = FxSound::playSeries(std::string(EXIT_VILLAGE_SOUND), nextEnterVillageSound);
}

// While the village is being left, showMG holds the banner back and keeps the back key from the
// screen. The add operations of the next screens, other than addVillage, lower it again.
void codeIgniter::exitVillageTime() { Repository::showMG = true; }

// ---- store panel ----

void codeIgniter::openStorePanel() {
    if (myStorePanel) {
        addChild(myStorePanel);  // already up: only to the top
        return;
    }
    if (Repository::shopActive) return;  // the menu's panel is up
    // Remembers where to return: opened from the village, the state becomes STORE_PANEL, and
    // closing restores the village's. The early return for an open panel matters here, as a second
    // pass would save STORE_PANEL as the state to return to.
    Repository::LAST_GAME_STATE = Repository::GAME_STATE;
    Repository::GAME_STATE = std::string(STORE_PANEL);
    myStorePanel = platform::make<com::screens::shopScreen>();
    addChild(myStorePanel);
    if (auto close = myStorePanel->closeBtn) close->addEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::closeStorePanel));
    if (auto go = myStorePanel->gotoVillage()) go->addEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::onGotoVillage));
}

// Serves both as the close button's listener and as a step of the task jump; without a panel it
// does nothing.
void codeIgniter::closeStorePanel() {
    if (!myStorePanel) return;
    // Purchases may have changed what the village displays, so its bar and gift count are
    // refreshed. In a task jump the village is already gone and this part is skipped.
    if (myVillageScreen) {
        myVillageScreen->resetBarData();
        // The name is a dotted path: the text field is looked up inside the container clip. A
        // missing field or one of another type is skipped.
        if (auto text = std::dynamic_pointer_cast<platform::TextField>(myVillageScreen->findByName(std::string(CONTAINER_MC) + "." + std::string(GIFT_TEXT)))) {
            text->setText(std::to_string(DocumentClass::myGifts ? DocumentClass::myGifts->getGifts() : 0));
        }
    }
    FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
    Repository::GAME_STATE = Repository::LAST_GAME_STATE;
    // The member is emptied before the panel is removed, so a repeated call stops at the first
    // check.
    auto panel = std::move(myStorePanel);
    myStorePanel.reset();
    if (panel->parent() == this) removeChild(panel);
    if (auto close = panel->closeBtn) close->removeEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::closeStorePanel));
    if (auto go = panel->gotoVillage()) go->removeEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::onGotoVillage));
}

// This is a full task jump: the old village and the panel are torn down and a new village is
// built, even if one was there under the panel.
void codeIgniter::onGotoVillage() { taskSelectedGifts(VILLAGE_SCREEN); }

// ---- device keys ----

void codeIgniter::onKey(platform::KeyboardEvent& event) {
    // The platform's own reaction is suppressed for every key, including those the checks below
    // ignore.
    event.preventDefault();
    if (Repository::giftsActive) return;
    if (Repository::transitionIsOpen) return;
    // Outside the title screen any key, not just back, closes the More Games page. On the title
    // screen the key goes on to introBack, which handles showMG itself.
    if (Repository::showMG && Repository::GAME_STATE != INTRO_SCREEN) {
        if (DocumentClass::myVorra) DocumentClass::myVorra->moreGames->close();
        return;
    }
    if (event.keyCode() != platform::Keyboard::BACK) return;
    onBackKey();
    if (backFunction) {
        // The function is copied before the call because it may clear the member while it runs, as
        // closeComingSoon does; calling the member directly would destroy the running function.
        auto fn = backFunction;
        fn();
    }
}

void codeIgniter::onBackKey() {
    // This refers to the live state, not to a copy. A handler may change it, but no further
    // comparison follows the branch that was taken.
    const std::string& state = Repository::GAME_STATE;
    if (state == INTRO_SCREEN) introBack();
    else if (state == PLAYER_SELECT_SCREEN) {
        if (myPlayerSelectScreen) myPlayerSelectScreen->destroyPlayerSelectScreen();
    } else if (state == VILLAGE_SCREEN) askToGoBack();
    else if (state == DRESSUP_SCREEN || state == MAKEUP_SCREEN) {
        // Dressup and makeup are two states of one screen, so they share its back handler.
        if (myDressupScreen) myDressupScreen->backClicked();
    } else if (state == CLEANUP_SCREEN) {
        if (myCleanupScreen) myCleanupScreen->backClicked();
    } else if (state == PHOTO_SCREEN) {
        if (myPhotoScreen) {
            // A back function set by the photo screen takes precedence over its normal leave. It
            // is copied first, since it may replace itself while running.
            if (myPhotoScreen->backFunction) {
                auto fn = myPhotoScreen->backFunction;
                fn();
            } else myPhotoScreen->backClicked();
        }
    } else if (state == MINI_GAME_SCREEN) {
        if (gameScreen) gameScreen->backClicked();
    } else if (state == SHOP_SCREEN) {
        if (auto menu = Repository::CURRENT_MENU.lock()) menu->closeStorePanel();
    }
}

// Each press does one step: it closes an active interstitial, else shows More Games if that is
// ready, else asks to quit. With More Games ready, the first press shows the page and sets showMG,
// and the next one asks to quit.
void codeIgniter::introBack() {
    auto& promo = DocumentClass::myVorra;
    if (promo && promo->interstitial->isActive()) {
        promo->closeInterstitial();
    } else if (promo && promo->moreGames->isReady()) {
        if (!Repository::showMG) {
            promo->showMoreGames(Repository::STAGE_REF.get());
            Repository::showMG = true;
            hideBanner();
            // The page is already up at this point, so a failure to close the interstitial is
            // ignored rather than allowed to break off the key handling.
            try {
                promo->closeInterstitial();  // closeVorraInterstitial
            } catch (...) {
            }
        } else askToQuit();
    } else askToQuit();
}

// ---- the quit confirmation ----

void codeIgniter::hookConfirmation(void (codeIgniter::*yes)(), void (codeIgniter::*no)()) {
    // Both questions use the same clip, and the caller chooses which pair of handlers its buttons
    // get. A clip without one of the buttons is accepted.
    if (!confirmQuit_) return;
    if (auto y = confirmQuit_->findByName(YES_BTN)) y->addEventListener(MouseEvent::CLICK, listener(this, yes));
    if (auto n = confirmQuit_->findByName(NO_BTN)) n->addEventListener(MouseEvent::CLICK, listener(this, no));
}

// Removes both pairs of handlers, because the clip does not record which question it was showing.
void codeIgniter::unhookConfirmation() {
    if (!confirmQuit_) return;
    if (auto y = confirmQuit_->findByName(YES_BTN)) {
        y->removeEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::quitYes));
        y->removeEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::backYes));
    }
    if (auto n = confirmQuit_->findByName(NO_BTN)) {
        n->removeEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::quitNo));
        n->removeEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::backNo));
    }
}

void codeIgniter::askToQuit() {
    hideBanner();
    // A question that is already open is reused, so pressing back again brings the same clip to
    // the top instead of stacking a second one.
    if (!confirmQuit_) {
        confirmQuit_ = Library::current().createAs<platform::MovieClip>(CONFIRM_QUIT);
        if (!confirmQuit_) confirmQuit_ = plainConfirmation();
        confirmQuit_->setName(std::string(CONFIRM_QUIT));
    }
    // The title screen's question goes on the stage, while the village's goes inside the hub. That
    // is why the closing code asks the clip for its parent instead of assuming one.
    if (Repository::STAGE_REF) Repository::STAGE_REF->addChild(confirmQuit_);
    hookConfirmation(&codeIgniter::quitYes, &codeIgniter::quitNo);
}

void codeIgniter::askToGoBack() {
    hideBanner();
    if (!confirmQuit_) {
        confirmQuit_ = Library::current().createAs<platform::MovieClip>(CONFIRM_QUIT);
        if (!confirmQuit_) confirmQuit_ = plainConfirmation();
        confirmQuit_->setName(std::string(CONFIRM_QUIT));
    }
    addChild(confirmQuit_);
    hookConfirmation(&codeIgniter::backYes, &codeIgniter::backNo);
    // Marks the question as belonging to the village, so that destroyVillage takes it down too.
    // The quit question never sets this.
    goBackAsked_ = true;
}

void codeIgniter::quitYes() {
    if (!confirmQuit_) return;
    // The clip stays up while the exit is requested; unhooking it first keeps a second tap from
    // requesting it again.
    unhookConfirmation();
    if (auto* runtime = platform::Runtime::current()) runtime->requestExit();
}

void codeIgniter::quitNo() {
    if (!confirmQuit_) return;
    showBanner();
    unhookConfirmation();
    // The clip is dropped, not kept hidden, so the next question creates a new one.
    auto clip = std::move(confirmQuit_);
    confirmQuit_.reset();
    if (auto* p = clip->parent()) p->removeChild(clip);
}

void codeIgniter::backYes() {
    if (!confirmQuit_) return;
    // Cleared before the village goes, so that destroyVillage does not try to drop the question
    // again.
    goBackAsked_ = false;
    Repository::GAME_STATE = std::string(INTRO_SCREEN);
    unhookConfirmation();
    auto clip = std::move(confirmQuit_);
    confirmQuit_.reset();
    if (auto* p = clip->parent()) p->removeChild(clip);
    // The village is fully removed before the title screen is built, so the two are never up
    // together.
    if (myVillageScreen) myVillageScreen->destroyVillage();
    destroyVillage();
    addIntroScreen();
}

void codeIgniter::backNo() {
    if (!confirmQuit_) return;
    goBackAsked_ = false;
    showBanner();
    Repository::GAME_STATE = std::string(VILLAGE_SCREEN);
    unhookConfirmation();
    auto clip = std::move(confirmQuit_);
    confirmQuit_.reset();
    if (auto* p = clip->parent()) p->removeChild(clip);
}

// Unlike backNo, this neither shows the banner nor sets GAME_STATE: whoever is replacing the
// village decides what comes next.
void codeIgniter::dropGoBackQuestion() {
    goBackAsked_ = false;
    if (!confirmQuit_) return;
    unhookConfirmation();
    auto clip = std::move(confirmQuit_);
    confirmQuit_.reset();
    if (auto* p = clip->parent()) p->removeChild(clip);
}

// ---- pause and resume ----

void codeIgniter::onDeactivate() {
    // A second deactivate must not take the muted volume for the player's setting.
    if (!paused_) soundWasOn = Repository::FX_VOLUME == 1;
    paused_ = true;
    Repository::FX_VOLUME = 0;
    Repository::MUSIC_VOLUME = 0;
    // Called once both volumes are set, so the two changes take effect together.
    com::sounds::SoundSwitch::apply();
}

void codeIgniter::onActivate() {
    paused_ = false;
    if (soundWasOn) {
        Repository::FX_VOLUME = 1;
        // Music returns to a fixed 0.3, not to a saved value. Only the on or off choice is
        // remembered, and an effects volume other than exactly 1 counts as off.
        Repository::MUSIC_VOLUME = 0.3;
    } else {
        Repository::FX_VOLUME = 0;
        Repository::MUSIC_VOLUME = 0;
    }
    com::sounds::SoundSwitch::apply();
}

// ---- gift system events ----

void codeIgniter::onShowTask() {
    // While giftsActive is set, onKey ignores every key, so the back key cannot leave the screen
    // under the panel.
    Repository::giftsActive = true;
    hideBanner();
}

void codeIgniter::onCloseTask() {
    Repository::giftsActive = false;
    FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
    // If the shop was open under the panel, the banner stays hidden.
    if (!Repository::shopActive) showBanner();
}

void codeIgniter::onShowAward() {
    hideBanner();
    FxSound::PlaySound(std::string(SHOW_AWARD_SOUND), 1);
    // The clock award is reported under the daily reward's name; any other award is reported under
    // its own.
    const std::string action = Repository::showAwardFor == CLOCK_AWARD ? std::string(DAILY_REWARD) : Repository::showAwardFor;
    platform::AnalyticsClient::defaultTracker().trackEvent(std::string(DAILY_TASKS_DONE), action);
    Repository::giftsActive = true;
}

void codeIgniter::onCloseAward() {
    Repository::giftsActive = false;
    FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
    if (!Repository::shopActive) showBanner();
}

void codeIgniter::onShowTimePanel() {
    Repository::giftsActive = true;
    hideBanner();
}

void codeIgniter::onCloseTimeScreen() {
    Repository::giftsActive = false;
    // Stricter than the other panels: the banner returns only if the village is the current state.
    if (Repository::GAME_STATE == VILLAGE_SCREEN) showBanner();
}

void codeIgniter::onShowChoseReward() { Repository::giftsActive = true; }
void codeIgniter::onCloseReward() { Repository::giftsActive = false; }
void codeIgniter::onClaimReward() { openStorePanel(); }

void codeIgniter::onTaskSelected() {
    // Without a gift manager the target is empty, which matches no task and so leads to the
    // village.
    taskSelectedGifts(DocumentClass::myGifts ? DocumentClass::myGifts->getTaskSelected() : std::string());
}

// ---- the task jump ----

void codeIgniter::destroyCurrentScreeen() {
    // Raised before any teardown, so that callbacks the old screens fire while being dismantled
    // already do nothing.
    ++jumpGeneration;
    // The local copy keeps the screen alive through its own teardown, even if the member is
    // cleared meanwhile. Each screen stops itself first and is then dropped by the hub.
    if (auto screen = myIntroScreen) {
        screen->destroyIntroScreen();
        destroyIntro();
    }
    if (auto screen = myPlayerSelectScreen) {
        // No transition and no callbacks: its own leave would run both.
        platform::Tween::killTweensOfSubtree(*screen);
        destroyIntroPlayerSelectScreen();
    }
    if (auto screen = myCleanupScreen) {
        screen->deconstructAnim();
        destroyCleanupScreen();
    }
    if (auto screen = myDressupScreen) {
        screen->destroyDressup();
        destroyDressupScreen();
    }
    if (auto screen = myPhotoScreen) {
        screen->destroyPhoto();
        destroyPhotoScreen();
    }
    if (auto screen = gameScreen) {
        screen->destroyGame();
        destroyMusicFloorScreen();
    }
    if (auto screen = myVillageScreen) {
        screen->destroyVillage();
        destroyVillage();
    }
    // This comes after the village is gone and restores the state saved when the panel opened; the
    // screen built next may then set its own.
    if (Repository::GAME_STATE == STORE_PANEL) closeStorePanel();
    // The leave that was covering the old screen is gone with it.
    if (!(DocumentClass::myVorra && DocumentClass::myVorra->moreGames->isActive())) Repository::showMG = false;
}

void codeIgniter::taskSelectedGifts(std::string_view target) {
    // The target is copied before the teardown, which might change or free the text the view
    // points to.
    const std::string task(target);
    // The teardown must come before building: the new screen's callbacks then carry the raised
    // generation and work, while the old ones stay dead.
    destroyCurrentScreeen();
    FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
    if (task == TASK_HAIR) addCleanupScreen();
    else if (task == TASK_STYLING) {
        // Styling and dresses build the same screen; only the state, set before the screen is
        // constructed, tells them apart.
        Repository::GAME_STATE = std::string(MAKEUP_SCREEN);
        addDressupScreen();
    } else if (task == TASK_PHOTO) addPhotoScreen();
    else if (task == TASK_FABDRESSES) {
        Repository::GAME_STATE = std::string(DRESSUP_SCREEN);
        addDressupScreen();
    } else if (task == TASK_MUSICFLOOR) addMusicFloorScreen();
    else addVillage();  // "villageScreen", and any target that names no screen
}

// ---- coming-soon popup ----

void codeIgniter::addComingSoon() {
    if (comingSoon_) return;
    comingSoon_ = Library::current().create(COMING_SOON);
    // Without the library clip nothing has changed yet, so the banner and the back key go on as
    // before.
    if (!comingSoon_) return;
    addChild(comingSoon_);
    hideBanner();
    Repository::blockBanner = true;
    std::weak_ptr<codeIgniter> weak = std::static_pointer_cast<codeIgniter>(shared_from_this());
    // The function is stored in the hub itself, so a shared pointer in it would form a cycle and
    // the hub would never be freed.
    backFunction = [weak] {
        if (auto hub = weak.lock()) hub->closeComingSoon();
    };
    comingSoon_->addEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::closeComingSoon));
}

// Reached by a tap or by the back key; whichever comes second finds no popup and returns.
void codeIgniter::closeComingSoon() {
    if (!comingSoon_) return;
    backFunction = nullptr;
    // Must come before showBanner, which refuses while blockBanner is set.
    Repository::blockBanner = false;
    showBanner();
    Repository::GAME_STATE = std::string(VILLAGE_SCREEN);
    auto popup = std::move(comingSoon_);
    comingSoon_.reset();
    popup->removeEventListener(MouseEvent::CLICK, listener(this, &codeIgniter::closeComingSoon));
    if (popup->parent() == this) removeChild(popup);
}

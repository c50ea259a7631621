/*
 * Brings the game up from one constructor and takes it down from one shutdown hook. The
 * constructor makes the saved-data and ad objects, then start() works through numbered steps whose
 * order matters: the analytics level needs the element count, and the promo panels need the layout
 * size. From then on the class responds to events by showing the banner or award panel, scheduling
 * reminders or reporting a click. The hook runs end(), which empties the display tree before the
 * static modules are released.
 */
#include "DocumentClass.h"

#include <algorithm>
#include <cmath>

#include "ads/adManager.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/simonGameScreen.h"
#include "com/utils/BasicButon.h"
#include "com/utils/MouseTrailer.h"
#include "com/utils/PlayerData.h"
#include "com/utils/TrackManager.h"
#include "com/utils/elementsCookie.h"
#include "com/utils/menuButtons.h"
#include "gift_system/GiftEvents.h"
#include "gift_system/Gifts_Manager.h"
#include "more_games/CrossPromotion.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/StaticReset.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/device/AppFolder.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/NotificationEvent.h"
#include "platform/display/Stage.h"
#include "platform/host/Runtime.h"
#include "platform/display/ScreenCover.h"
#include "platform/library/Library.h"
#include "tranzitionAnim.h"
#include "vorra_store/VORRAStore.h"
#include "ContainerPopupMc.h"
#include "hitZoneButton.h"
#include "myBoxRulette.h"

namespace {
// The bool exists for its initialiser, which registers the reset as this file's statics are set
// up.
const bool staticsRegistered = platform::StaticReset::add("DocumentClass", &DocumentClass::resetForTests);
}  // namespace

using com::data::Repository;
using gift_system::GiftEvents;
using platform::listener;
using platform::Settings;

// The three objects made here must exist before start(), which uses them without a null check.
// Ones already held in the static fields are kept.
DocumentClass::DocumentClass() {
    setName("DocumentClass");
    // Created when the class is first used: the store classes and the ad manager.
    if (!myCookie) myCookie = std::make_shared<com::utils::PlayerData>();
    if (!myCookieElements) myCookieElements = std::make_shared<com::utils::elementsCookie>();
    if (!myAds) myAds = std::make_shared<ads::adManager>();
    start();
}

DocumentClass::~DocumentClass() {
    // The hook captures a raw this, so it must not outlive the object. An id of 0 means there is
    // no hook left to remove.
    if (auto* runtime = platform::Runtime::current(); runtime && shutdownHook_) runtime->removeShutdownHook(shutdownHook_);
}

// Resetting an empty pointer does nothing, so this also works after a partial start or a second
// call. A module that is still shared elsewhere lives until that last reference goes.
void DocumentClass::releaseModules() {
    // The reverse of the start-up order; each reset ends the module (and the requests it owns)
    // while the runtime's services still stand.
    myVorra.reset();
    vorraStore.reset();
    myGifts.reset();
    myTrackManager.reset();
    myTrackManagerGeneral.reset();
    myAds.reset();
    myCookieElements.reset();
    myCookie.reset();
}

void DocumentClass::resetForTests() {
    releaseModules();
    myFreeElements = 0;
    // These two sizes repeat the initial values in the header and must change together with them.
    wr = 720.0;
    hr = 1280.0;
}

void DocumentClass::end() {
    // The tap trail, the hub and the screens it added, each torn down as it leaves.
    removeChildren();
    trailer_.reset();
    igniter_.reset();
    // The parent may hold the last reference, so the caller must keep this object alive across the
    // call; the shutdown hook does so with its keep pointer.
    if (parent()) parent()->removeChild(this);
    releaseModules();
}

void DocumentClass::start() {
    auto* runtime = platform::Runtime::current();
    std::shared_ptr<platform::Stage> stage = runtime ? runtime->stagePtr() : nullptr;
    if (runtime) {
        shutdownHook_ = runtime->addShutdownHook([this] {
            // Cleared first, so the destructor does not try to remove a hook that has already run.
            shutdownHook_ = 0;
            // The stage may hold the last reference: keep this alive while it ends.
            auto keep = shared_from_this();
            // shared_from_this works here because the hook runs after construction, once a
            // shared_ptr owns the object; inside the constructor it would throw.
            end();
        });
    }

    // Library classes, before anything is built from the library.
    platform::Library::registerClass<tranzitionAnim>(std::string(tranzitionAnim::SYMBOL));
    com::utils::menuButtons::registerSymbol();
    com::utils::BasicButon::registerButtonSymbols();
    platform::Library::current().registerClassForSuffix<platform::ScreenCover>(platform::ScreenCover::SYMBOL_SUFFIX);
    hitZoneButton::registerSymbol();
    myBoxRulette::registerSymbol();
    ContainerPopupMc::registerSymbol();

    // 1. Local notifications.
    auto& notifications = platform::LocalNotifications::current();
    // The answer is kept because onDataReseted checks it later before scheduling anything.
    notificationsSupported_ = notifications.isSupported();
    if (!notificationsSupported_) {
        platform::Log::write(NO_NOTIFICATIONS);
    } else {
        notifications.registerApp();
        notifications.addEventListener(platform::NotificationEvent::NOTIFICATION_SELECTED,
                                       listener(this, &DocumentClass::onLocalReceived));
    }

    // 2. Game store.
    myCookie->setPlayerCookieData();
    myCookieElements->setCookies();
    // The total is static and may hold an earlier run's value, so it restarts at 0 once the
    // cookies are set. Categories with counts 3 and 4 give 7, which step 5 sends as the player
    // level "7".
    myFreeElements = 0;
    for (const auto& key : Repository::allCategoryKeys()) myFreeElements += myCookieElements->countOf(key);

    // 3. The stage.
    Repository::STAGE_REF = stage;

    // 4. Ads.
    myAds->xmlSite = Settings::current().get(Settings::AD_CONFIG_FOLDER);
    myAds->init(stage.get(), Repository::gameId);
    myAds->allowTrace = false;

    // 5. Analytics.
    const std::string version = platform::appVersion();
    myTrackManagerGeneral = std::make_shared<com::utils::TrackManager>(std::string(GENERAL));
    myTrackManagerGeneral->start(stage.get(), Settings::current().get(Settings::ANALYTICS_GENERAL));
    myTrackManagerGeneral->trackScreen(version + "/" + Repository::gameId);
    myTrackManager = std::make_shared<com::utils::TrackManager>(std::string(SIMPLE));
    myTrackManager->start(stage.get(), Settings::current().get(Settings::ANALYTICS_SIMPLE));
    myTrackManager->trackAction(std::string(PLAYER_LEVEL), std::to_string(myFreeElements));

    // 6. Gift system.
    myGifts = platform::make<gift_system::Gifts_Manager>();
    myGifts->init(stage.get(), std::string(GIFT_STORE_ID), std::vector<std::string>(TASKS.begin(), TASKS.end()),
                  std::string(GIFT_ASSETS));
    myGifts->addEventListener(GiftEvents::GIFT_SYSTEM_LOADED, listener(this, &DocumentClass::onGiftSystemLoaded));
    myGifts->addEventListener(GiftEvents::DATA_RESETED, listener(this, &DocumentClass::onDataReseted));
    myGifts->CHANGE_TASK_SliderPoz(10);
    myGifts->CHANGE_TASK_CloseBtnPoz(-25, 35);
    myGifts->CHANGE_TASK_TitlePoz(22);
    myGifts->CHANGE_AWARD_CloseBtnPoz(-25, 35);
    myGifts->CHANGE_AWARD_TitlePoz(25);
    myGifts->CHANGE_AWARD_TaskAwardPoz(0, 10);
    myGifts->CHANGE_REWARD_ImagePoz(80);
    myGifts->CHANGE_CHOOSE_REWARD_GiftPoz(-25, 200);
    myGifts->CHANGE_REWARD_PanelPoz(0, 90);

    // 7. The gift count last shown.
    Repository::lastGifts = myGifts->getGifts();

    // 8. Layout ratio.
    const double fullWidth = stage ? stage->fullScreenWidth() : platform::Stage::DESIGN_WIDTH;
    // With no stage the design size stands in for the screen, which makes the ratio 1 and both
    // offsets 0.
    const double fullHeight = stage ? stage->fullScreenHeight() : platform::Stage::DESIGN_HEIGHT;
    // The smaller ratio makes the whole design fit. If the design is 720 by 1280, a 1080 by 2400
    // screen gives min(1.5, 1.875) = 1.5, so wr is 720, hr is 1600, the shift is 0 and the lift is
    // 160.
    Repository::ration = std::min(fullWidth / platform::Stage::DESIGN_WIDTH, fullHeight / platform::Stage::DESIGN_HEIGHT);
    // Written as a negated test so that NaN is caught along with 0 and negatives; the divisions
    // below need a positive ratio.
    if (!(Repository::ration > 0)) Repository::ration = 1.0;
    wr = fullWidth / Repository::ration;
    hr = fullHeight / Repository::ration;
    // Half of the extra width in design units. With the same design, a 1536 by 2048 screen gives
    // ratio 1.6, wr 960 and a shift of 120.
    const double shift = std::abs(platform::Stage::DESIGN_WIDTH - wr) / 2.0;

    // 9. Store module.
    vorraStore = platform::make<vorra_store::VORRAStore>(720, 1280, stage.get(), Repository::gameId);

    // 10. Cross-promotion.
    myVorra = std::make_shared<more_games::CrossPromotion>(stage.get(), Repository::gameId,
                                                           std::string(more_games::CrossPromotion::xml_skibbet2));
    // Both preloads come before the code below, which uses the two panels without a null check.
    myVorra->preloadInterstitial(wr, hr);
    myVorra->preloadMoreGames(wr, hr);
    myVorra->moreGames->setX(myVorra->moreGames->x() - shift);
    myVorra->interstitial->setX(myVorra->interstitial->x() - shift);
    // The stage centres the canvas, so on a screen taller than the canvas both parts move up
    // too and cover the whole visible area.
    const double lift = std::abs(platform::Stage::DESIGN_HEIGHT - hr) / 2.0;
    myVorra->moreGames->setY(myVorra->moreGames->y() - lift);
    myVorra->interstitial->setY(myVorra->interstitial->y() - lift);
    myVorra->moreGames->addEventListener(more_games::CrossPromotion::EVENT_CLOSE, listener(this, &DocumentClass::moreGamesClosed));
    myVorra->interstitial->addEventListener(more_games::CrossPromotion::EVENT_CLOSE,
                                            listener(this, &DocumentClass::interstitialClosed));

    // 11. The screen hub: its own start runs as it reaches the stage.
    igniter_ = platform::make<codeIgniter>();
    // The hub goes in before the trail because later children are drawn on top.
    addChild(igniter_);

    // 12. The tap trail, over everything and transparent to input.
    trailer_ = platform::make<com::utils::MouseTrailer>();
    trailer_->init();
    addChild(trailer_);
    // Both switches are needed: one covers the trail itself, the other its children, which could
    // otherwise still take taps meant for the hub.
    trailer_->setMouseEnabled(false);
    trailer_->setMouseChildren(false);
}

void DocumentClass::onGiftSystemLoaded() {
    Repository::giftSystemLoaded = true;
    // The loaded flag is set either way, but while an interstitial is up the award panel is not
    // opened and showAwardFor keeps its value.
    if (!(myVorra && myVorra->interstitial->isActive())) {
        Repository::showAwardFor = std::string(CLOCK);
        if (myGifts) myGifts->showAwardPanel(std::string(CLOCK_AWARD));
    }
}

void DocumentClass::onDataReseted() {
    if (notificationsSupported_) pushRepeatingNotification();
}

void DocumentClass::interstitialClosed() {
    // While showMG is set the banner stays hidden here; moreGamesClosed clears that flag and
    // decides about the banner itself.
    if (!Repository::showMG && myAds) myAds->showBanner();
}

void DocumentClass::moreGamesClosed() {
    if (!com::screens::simonGameScreen::endPannelIsOn && myAds) myAds->showBanner();
    // Cleared even when the end panel keeps the banner away, so that a later interstitial close
    // can show it.
    Repository::showMG = false;
}

void DocumentClass::onLocalReceived(platform::NotificationEvent& event) {
    // The extra text set when the reminder was scheduled comes back here, so the seven-day
    // reminder is reported as "Day 7".
    platform::AnalyticsClient::defaultTracker().trackEvent(std::string(NOTIFICATIONS), std::string(CLICKED),
                                                           std::string(DAY) + event.extra());
}

void DocumentClass::pushRepeatingNotification() {
    auto& notifications = platform::LocalNotifications::current();
    // Cancelling first restarts the whole series from now. It covers all of the app's pending
    // local notifications, not just the ids in REMINDERS.
    notifications.cancelAll();
    platform::AnalyticsClient::defaultTracker().trackEvent(std::string(NOTIFICATIONS), std::string(PUSHED));
    for (const auto& r : REMINDERS) {
        // Each delay counts from now, not from the previous reminder: the 7-day one comes four
        // days after the 3-day one. DAY_MS is a double, so the product is too; 14 days give
        // 1,209,600,000 ms.
        notifications.schedule(r.id, r.days * DAY_MS, std::string(REMINDER_TITLE), std::string(r.text),
                               std::string(REMINDER_ACTION), std::string(r.extra));
    }
}

/*
 * Runs the pick-a-prize flow as a chain of callbacks around one request to the reward server.
 * call() puts up a popup and sends the request; the reply sets the current date, which is compared
 * with the stored date plus the reset time to choose between picking and a countdown. When the
 * countdown runs out, the round starts again with a fresh request. Callbacks check a life token,
 * and members are emptied before what they held is destroyed, so late or re-entrant events find
 * nothing to act on. init() has to come before call().
 */
#include "vorra_store/RouletteManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/display/ScreenCover.h"
#include "platform/net/HttpClient.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/SecurityErrorEvent.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/time/Timer.h"
#include "trelk/force/DataManager.h"
#include "trelk/force/Timekeeper.h"
#include "trelk/will/Core.h"
#include "trelk/will/Overlay.h"
#include "trelk/will/Popup.h"
#include "trelk/will/ScreenClass.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/SpecialEvent.h"
#include "trelk/will/Structure.h"
#include "vorra_store/EmptyScreen.h"
#include "vorra_store/InfoPopup.h"
#include "vorra_store/VORRAStore.h"
#include "vorra_store/WaitPopup.h"

namespace vorra_store {

using platform::Event;
using platform::Value;
using trelk::force::DateObject;
using trelk::will::Popup;
using trelk::will::ScreenManager;

namespace {

// The runtime ends every request within this.
double requestDeadlineMs() { return platform::HttpClient::Options{}.totalTimeoutMs; }

// Types are checked before the conversion and ranges after it, so a stored record with a missing
// field or with day 31 in month 2 is refused.
bool isCalendarRecord(const Value& stored) {
    if (!stored.isRecord()) return false;
    for (auto name : {"hour", "minutes", "seconds", "day", "month", "year"})
        if (!stored.get(name).isNumber()) return false;
    DateObject date;
    date.fromObject(stored);
    return TimeManager::isCalendarDate(date);
}

}  // namespace

RouletteManager::RouletteManager() : timeManager(platform::make<TimeManager>()) { trelk::force::Timekeeper::summon(); }

RouletteManager::~RouletteManager() {
    stopRequest();
    if (timeManager) timeManager->endTrackTime();
}

void RouletteManager::init(const std::shared_ptr<trelk::will::Structure>& structure,
                           std::vector<RouletteObjectPtr> prizes) {
    structure_ = structure;
    elements = std::move(prizes);
}

std::string RouletteManager::address() {
    return platform::Settings::current().get(platform::Settings::REWARD_SERVER) + std::string(DATE_PATH);
}

std::shared_ptr<trelk::will::Core> RouletteManager::pillar() const {
    auto s = structure();
    return s ? s->pillar : nullptr;
}

ScreenManager* RouletteManager::screenManager() const {
    auto s = structure();
    return s ? s->screenManager.get() : nullptr;
}

VORRAStore* RouletteManager::facade() const {
    auto s = structure();
    return s ? s->extra.as<VORRAStore>().get() : nullptr;
}

void RouletteManager::call() {
    auto root = pillar();
    auto* manager = screenManager();
    if (!root || !manager) return;
    // A second start while the first still waits for its reply replaces it.
    stopRequest();
    if (infoPopup_) infoPopup_->destroy();

    // A pick left from the previous run would otherwise be reported as this run's when it closes.
    picked_reward_id.reset();
    isActive = true;

    infoPopup_ = VORRAStore::createInfopopup(manager, root, PLEASE_WAIT, true);
    if (infoPopup_->overlay) infoPopup_->overlay->setName(std::string(INFO_POPUP_OVERLAY));
    infoPopup_->show();

    setPillarTakesPresses(true);

    auto life = lifeToken();
    loader_ = platform::make<platform::URLLoader>();
    loader_->setDataFormat(platform::URLLoader::DataFormat::Text);
    loader_->addEventListener(Event::COMPLETE, [this, life](Event&) {
        if (!life.expired()) onReply();
    });
    auto failed = [this, life](Event&) {
        if (!life.expired()) onRequestFailed();
    };
    loader_->addEventListener(platform::IOErrorEvent::IO_ERROR, failed);
    loader_->addEventListener(platform::SecurityErrorEvent::SECURITY_ERROR, failed);
    // deadline_ is zeroed first because this call has already fired; stopRequest() then has no
    // timer to cancel.
    deadline_ = platform::DelayedCall::schedule(requestDeadlineMs(), [this, life] {
        if (life.expired()) return;
        deadline_ = 0;
        onRequestFailed();
    });
    // Sent last, so that a result arriving at once finds its listeners and the deadline in place.
    loader_->load(platform::URLRequest(address()));
}

void RouletteManager::stopRequest() {
    if (deadline_) platform::DelayedCall::cancel(deadline_);
    deadline_ = 0;
    if (auto loader = std::move(loader_)) loader->close();
    loader_ = nullptr;
}

void RouletteManager::onReply() {
    // Copied out first, as stopRequest() drops the loader that holds the text.
    const std::string text = loader_ ? loader_->data() : std::string();
    stopRequest();
    if (!TimeManager::isServerDate(text)) {
        platform::Log::write(BAD_SERVER_DATE);
        connectionFailed();
        return;
    }
    timeManager->setDate(timeManager->dateFromResult(text));
    // The next pick is due TIME_UNTIL_RESET seconds after the last one. With nothing usable
    // stored, the sum starts from the base date.
    DateObject target = storedDate();
    target.addSeconds(VORRAStore::TIME_UNTIL_RESET);
    timeManager->target_date = target;

    if (auto popup = std::move(infoPopup_)) popup->destroy();

    // hasTime() is strict: a current date exactly equal to the target already allows the pick. The
    // testing flag skips the wait whatever the dates say.
    if (timeManager->hasTime() && !testing) {
        pleaseWait();
        loadPickScreen(false);
    } else {
        loadPickScreen(true);
    }
}

// Reached from both error events and from the deadline; stopRequest() ends whichever is still
// pending, so one request reports one failure.
void RouletteManager::onRequestFailed() {
    stopRequest();
    connectionFailed();
}

void RouletteManager::connectionFailed() {
    if (auto popup = std::move(infoPopup_)) popup->destroy();
    auto root = pillar();
    auto* manager = screenManager();
    if (!root || !manager) return;
    if (failurePopup_) return;  // one failure popup per run
    failurePopup_ = VORRAStore::createInfopopup(manager, root, CONNECTION_FAILED, true);
    failurePopup_->createX();
    if (failureGone_.empty()) failureGone_ = platform::listener(this, &RouletteManager::onFailurePopupGone);
    failurePopup_->addEventListener(Popup::EVENT_DESTROYED, failureGone_);
    failurePopup_->show();
}

void RouletteManager::onFailurePopupGone(Event& event) {
    // Only the popup of this run, and only once, however often it reports going.
    auto* special = dynamic_cast<trelk::will::SpecialEvent*>(&event);
    auto gone = special ? special->parameter.as<InfoPopup>() : nullptr;
    if (!failurePopup_ || (gone && gone != failurePopup_)) return;
    failurePopup_->removeEventListener(Popup::EVENT_DESTROYED, failureGone_);
    // Cleared before close(), whose takeDownPopups() would otherwise destroy the popup a second
    // time.
    failurePopup_ = nullptr;
    close();
}

void RouletteManager::pleaseWait() {
    auto root = pillar();
    auto* manager = screenManager();
    if (!root || !manager) return;
    // The old popup loses its listeners before it goes, or onWaitPopupGone() would take its end
    // for the player closing it and shut the flow.
    if (waitPopup_) {
        waitPopup_->removeAllEventListeners();
        waitPopup_->destroy();
    }
    waitPopup_ = VORRAStore::createWaitPopup(manager, root, "", true);
    waitPopup_->createX();
    if (waitGone_.empty()) waitGone_ = platform::listener(this, &RouletteManager::onWaitPopupGone);
    waitPopup_->addEventListener(Popup::EVENT_DESTROYED, waitGone_);
    waitPopup_->show();

    auto life = lifeToken();
    // The first tick runs inside this call, so waitPopup_ has to be set by now for the popup to
    // show a time from the start.
    timeManager->startTrackTime(
        [this, life] {
            if (!life.expired()) onCountdownTick();
        },
        [this, life] {
            if (!life.expired()) onCountdownEnd();
        });
}

void RouletteManager::onCountdownTick() {
    if (waitPopup_) waitPopup_->changeTime(timeManager->timeToWait_hms());
}

// Starts a new round instead of opening the pick directly: the local countdown merely decides when
// to ask the server again.
void RouletteManager::onCountdownEnd() {
    auto popup = waitPopup_;
    if (!popup) return;
    // The player has already closed it: its going closes the flow.
    if (popup->isClosing()) return;
    waitPopup_ = nullptr;
    popup->removeAllEventListeners();
    popup->destroy();
    timeManager->endTrackTime();
    refresh();
}

void RouletteManager::onWaitPopupGone(Event&) {
    if (!waitPopup_) return;
    waitPopup_->removeAllEventListeners();
    waitPopup_ = nullptr;
    timeManager->endTrackTime();
    close();
}

// The screen receives this manager as a shared pointer, so the manager must itself be owned by
// one; shared_from_this() throws otherwise.
void RouletteManager::loadPickScreen(bool picking) {
    auto* manager = screenManager();
    if (!manager) return;
    auto self = std::static_pointer_cast<RouletteManager>(shared_from_this());
    manager->loadScreen(VORRAStore::PICKSCREEN_CLASS, Value::list({Value(self), Value(picking)}));
}

// Stops the run at once but reports it later: the closed event goes out when a screen load
// finishes after this call. Without a screen manager no event is sent.
void RouletteManager::close(Event*) {
    isActive = false;
    setPillarTakesPresses(false);
    stopRequest();
    takeDownPopups();

    auto* manager = screenManager();
    if (!manager) return;
    auto life = lifeToken();
    // The listener has to remove itself, so it holds a weak pointer to itself; a shared one would
    // be a cycle. closeWaiters_ owns it, and the locked copy keeps it alive while it is erased
    // during its own run.
    auto waiter = std::make_shared<platform::Listener>();
    std::weak_ptr<platform::Listener> weakWaiter = waiter;
    *waiter = platform::Listener([this, life, weakWaiter](Event&) {
        if (life.expired()) return;
        auto self = weakWaiter.lock();
        if (!self) return;
        if (auto* m = screenManager()) m->removeEventListener(ScreenManager::FINISHED_LOAD_SCREEN, *self);
        std::erase(closeWaiters_, self);
        dispatchOnFacade(VORRAStore::EVENT_ROULETT_CLOSED,
                         picked_reward_id ? Value(*picked_reward_id) : Value());
    });
    closeWaiters_.push_back(waiter);
    // Registered before the load starts, so a load that finishes at once is not missed.
    manager->addEventListener(ScreenManager::FINISHED_LOAD_SCREEN, *waiter);
    manager->loadScreen(trelk::will::ScreenClass::of<EmptyScreen>());
}

// Each member is emptied before its popup is destroyed. The wait and failure popups lose their
// listeners first, since their handlers would call close() again.
void RouletteManager::takeDownPopups() {
    if (auto popup = std::move(infoPopup_)) popup->destroy();
    if (auto popup = std::move(waitPopup_)) {
        popup->removeAllEventListeners();
        popup->destroy();
    }
    if (timeManager) timeManager->endTrackTime();
    if (auto popup = std::move(failurePopup_)) {
        popup->removeAllEventListeners();
        popup->destroy();
    }
}

// Unlike close(), this loads no screen and drops the pending waits, so no closed event follows.
void RouletteManager::end() {
    isActive = false;
    stopRequest();
    takeDownPopups();
    if (auto* manager = screenManager()) {
        for (const auto& waiter : closeWaiters_) manager->removeEventListener(ScreenManager::FINISHED_LOAD_SCREEN, *waiter);
    }
    closeWaiters_.clear();
    setPillarTakesPresses(false);
}

// The order matters: close() clears isActive and the press cover, and call() sets both up again.
void RouletteManager::refresh() {
    close();
    call();
}

// Stores the server's date as the countdown has moved it on, not the device's own date.
void RouletteManager::prizePicked() {
    storeDate(timeManager->current_date);
    dispatchOnFacade(VORRAStore::EVENT_ROULETT_PRIZE_PICK, picked_reward_id ? Value(*picked_reward_id) : Value());
}

void RouletteManager::saveDateAndClose(Event* event) {
    storeDate(timeManager->current_date);
    close(event);
}

// The year 1900 lies a century before the earliest server date accepted, so the stored pick counts
// as long past. The running target_date is untouched; the new value takes effect at the next
// reply.
void RouletteManager::resetTargetDate() { storeDate(DateObject(0, 0, 0, 1, 2, 1900)); }

DateObject RouletteManager::storedDate() const {
    auto s = structure();
    const Value stored = s && s->dataManager ? s->dataManager->loadData(LAST_REWARD_DATE) : Value();
    DateObject date;
    date.fromObject(isCalendarRecord(stored) ? stored : Value());
    return date;
}

void RouletteManager::storeDate(const DateObject& date) const {
    auto s = structure();
    if (s && s->dataManager) s->dataManager->saveData(LAST_REWARD_DATE, date);
}

// A listener may let go of the facade during the dispatch; keep holds it until the event has been
// delivered.
void RouletteManager::dispatchOnFacade(std::string_view type, const Value& parameter) const {
    VORRAStore* host = facade();
    if (!host) return;
    auto keep = host->weak_from_this().lock();
    trelk::will::SpecialEvent event(std::string(type), parameter);
    host->dispatchEvent(event);
}

void RouletteManager::setPillarTakesPresses(bool on) {
    auto root = pillar();
    if (!root) return;
    root->setMouseEnabled(on);
    // The pillar draws nothing of its own; while the flow runs an invisible cover under
    // everything on it takes the presses on the visible area, so none reaches the game under
    // the flow, also between its screens.
    if (!on) {
        if (auto cover = std::move(pressCover_); cover && cover->parent()) cover->parent()->removeChild(cover.get());
        return;
    }
    // Index 0 puts the cover at the back, below popups and screens. A repeated start reuses the
    // same cover instead of stacking another.
    if (!pressCover_) pressCover_ = platform::make<platform::ScreenCover>(0x000000, 0.0);
    root->addChildAt(pressCover_, 0);
}

}  // namespace vorra_store

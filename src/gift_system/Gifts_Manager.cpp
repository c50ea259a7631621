// The gift module's manager, in the order of its sections (search for "// ---- name"):
//   A. load                                      init: probe, server time, stores, images
//   requests and the shared loading screen       one record per request, its delay and cap
//   B. award                                     showAwardPanel and its reply
//   C. task panel                                showTaskPanel, the task chosen
//   D. spending a gift                           choose-reward and reward panels
//   E. time left                                 the countdown to the next daily reset
//   the no-connection alert
//   counters                                     the gift count, spending one, tasks left
//   layout settings                              the panels' layout knobs

#include "gift_system/Gifts_Manager.h"

#include <cmath>
#include <utility>

#include "gift_system/GiftEvents.h"
#include "gift_system/assetsManagement/AssetManager.h"
#include "gift_system/data/CookieData.h"
#include "gift_system/data/CookieDataGifts.h"
#include "gift_system/ui/AlertScreen.h"
#include "gift_system/ui/AwardPanel.h"
#include "gift_system/ui/ChooseRewardPanel.h"
#include "gift_system/ui/LoadingScreen.h"
#include "gift_system/ui/RewardPanel.h"
#include "gift_system/ui/TaskPanel.h"
#include "gift_system/ui/TimeScreen.h"
#include "gift_system/utils/ConnectionChecker.h"
#include "gift_system/utils/DateServer.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/Listener.h"
#include "platform/time/Timer.h"

namespace gift_system {

using utils::LayoutKnobs;

namespace {

constexpr double DAY_MS = 24.0 * 60 * 60 * 1000;

// Milliseconds since local midnight, with the date ignored: 01:02:03.004 gives 3723004.
double msOfDay(const platform::LocalDate& d) {
    return ((d.hours() * 60 + d.minutes()) * 60 + d.seconds()) * 1000 + d.milliseconds();
}

// Accepts null and objects without a parent, so the closing code needn't check whether a panel has
// already been taken off the stage.
template <class T>
void takeOff(const std::shared_ptr<T>& object) {
    if (object && object->parent()) object->parent()->removeChild(object.get());
}

}  // namespace

Gifts_Manager::Gifts_Manager() = default;

Gifts_Manager::~Gifts_Manager() {
    // Delay and cap timers belong to the scheduler, not to the request records, so they are
    // cancelled here rather than left to fire for a manager that is gone.
    for (auto& [id, request] : requests_) cancelTimers(request);
}

// Works only once a shared_ptr owns the manager, so it must not be used in the constructor. The
// callbacks below turn its result into a weak pointer, which keeps them from prolonging the
// manager's life.
std::shared_ptr<Gifts_Manager> Gifts_Manager::self() {
    return std::static_pointer_cast<Gifts_Manager>(shared_from_this());
}

void Gifts_Manager::trace(std::string_view line) const {
    if (allowTrace) platform::Log::write(std::string(LOG_PREFIX) + std::string(line));
}

void Gifts_Manager::raise(std::string_view type) {
    platform::Event event{std::string(type)};
    dispatchEvent(event);
}

void Gifts_Manager::refused(std::string_view kind) const {
    trace(std::string(kind) + " already up, request refused...");
}

// The store is created by the first server time, not by init(), so there is a stretch with a
// connection but no task data. Callers that read flags or dates come through here first.
bool Gifts_Manager::tasksStoreReady(std::string_view what) const {
    if (tasksStore_) return true;
    trace("Task data not loaded yet, " + std::string(what) + " cant run...");
    return false;
}

bool Gifts_Manager::panelShown() const {
    return awardPanel_ || taskPanel_ || chooseRewardPanel_ || rewardPanel_ || timeScreen_ || alertScreen_ || loadingScreen_;
}

// ---- A. load ----

void Gifts_Manager::init(platform::Stage* stageRef, std::string gameId, std::vector<std::string> tasksArray,
                         std::string assetsPath) {
    if (initialised_) {
        trace("init called twice, ignored...");
        return;
    }
    initialised_ = true;
    stage_ = stageRef;
    gameId_ = std::move(gameId);
    tasksArray_ = std::move(tasksArray);
    assetsPath_ = std::move(assetsPath);
    if (stage_) utils::PublicMethods::createRations(*stage_);
    // The default mask is filled in only when none is set, so a value the host gave before init()
    // survives.
    if (!LayoutKnobs::task.SliderMaskPoz) LayoutKnobs::CHANGE_TASK_MaskSliderPoz(LayoutKnobs::MASK_PERCENT);

    checker_ = platform::make<utils::ConnectionChecker>();
    // Both listeners are in place before check() runs, so an answer that comes at once isn't
    // missed.
    checker_->addEventListener(utils::ConnectionChecker::EVENT_SUCCESS, platform::listener(this, &Gifts_Manager::onProbeSuccess));
    checker_->addEventListener(utils::ConnectionChecker::EVENT_ERROR, platform::listener(this, &Gifts_Manager::onProbeError));
    checker_->check();

    // The gift count doesn't wait for the probe: it can be read and spent without a connection,
    // unlike the task data.
    gifts_ = std::make_shared<data::CookieDataGifts>(gameId_);
    gifts_->setPlayerCookieData();
}

void Gifts_Manager::onProbeError() {
    trace("No internet connection ...");
}

void Gifts_Manager::onProbeSuccess() {
    // Only the first success counts; a repeated one would ask for the time again and start a
    // second load.
    if (internetConnection_) return;
    trace("Internet connection success ...");
    internetConnection_ = true;
    trace("request date from server: " + utils::DateServer::address());
    std::weak_ptr<Gifts_Manager> weak = self();
    requestTime([weak](double seconds) {
        if (auto manager = weak.lock()) manager->onLoadTime(seconds);
    });
    trace("reading data...");
}

void Gifts_Manager::onLoadTime(double seconds) {
    // A second time reply must not replace the store, since panels already open may hold the first
    // one.
    if (tasksStore_) return;
    tasksStore_ = platform::make<data::CookieData>(gameId_, tasksArray_, testingMode);
    addChild(tasksStore_);
    // The order matters: setLatestTime() does nothing without a store, and the saved data should
    // be read with the server's date already in place.
    setLatestTime(seconds);
    tasksStore_->setPlayerCookieData();
    std::weak_ptr<Gifts_Manager> weak = self();
    assetsManagement::AssetManager loader;
    loader.init(
        [weak](const assetsManagement::ImageList& images) {
            if (auto manager = weak.lock()) manager->onImagesLoaded(images);
        },
        assetsPath_);
}

void Gifts_Manager::onImagesLoaded(const assetsManagement::ImageList& images) {
    trace("assetsLoadedComplete...");
    images_ = images;
    // Set before the event, so a listener that opens a panel at once finds the pictures in place.
    // Panels opened earlier get an empty image list.
    loaded_ = true;
    raise(GiftEvents::GIFT_SYSTEM_LOADED);
}

void Gifts_Manager::setLatestTime(double seconds) {
    // The server answers in seconds and the date takes milliseconds. Before the store exists the
    // time is dropped.
    if (tasksStore_) tasksStore_->currDate = platform::LocalDate(seconds * 1000.0);
}

// ---- requests and the shared loading screen ----

Gifts_Manager::RequestId Gifts_Manager::startRequest(Request request) {
    // The record is stored before any timer or time request starts, because each callback finds it
    // again by id. An award waits LOADING_DELAY_MS before the loading screen appears, a task
    // request shows it at once, and a time-left request uses neither screen nor timers.
    const RequestId id = nextRequest_++;
    auto& r = requests_.emplace(id, std::move(request)).first->second;
    std::weak_ptr<Gifts_Manager> weak = self();
    if (r.kind == Kind::Award) {
        // Marks the award as running, which makes showAwardPanel() turn further calls away until
        // the reply, the cap or the alert clears it.
        awardInProgress_ = id;
        r.delayCall = platform::DelayedCall::schedule(LOADING_DELAY_MS, [weak, id] {
            if (auto manager = weak.lock()) manager->onDelay(id);
        });
    } else if (r.kind == Kind::Task) {
        claimLoading(r);
        r.capCall = platform::DelayedCall::schedule(LOADING_CAP_MS, [weak, id] {
            if (auto manager = weak.lock()) manager->onCap(id);
        });
    }
    askTime(id);
    return id;
}

void Gifts_Manager::askTime(RequestId id) {
    std::weak_ptr<Gifts_Manager> weak = self();
    // Carries the id rather than a reference to the record, so a reply whose record is gone finds
    // nothing and ends there.
    requestTime([weak, id](double seconds) {
        if (auto manager = weak.lock()) manager->onReply(id, seconds);
    });
}

// The manager holds every time request it started, so none outlives it; the ones that ended
// (answered or failed) are let go when the next one starts.
void Gifts_Manager::requestTime(std::function<void(double)> onTime) {
    std::erase_if(timeRequests_, [](const std::shared_ptr<utils::DateServer>& r) { return !r->loading(); });
    auto request = platform::make<utils::DateServer>();
    timeRequests_.push_back(request);
    request->getData(std::move(onTime));
}

void Gifts_Manager::onDelay(RequestId id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    auto& r = it->second;
    // The timer has fired, so its handle is dropped and cancelTimers() won't try to cancel it
    // later.
    r.delayCall = 0;
    claimLoading(r);
    std::weak_ptr<Gifts_Manager> weak = self();
    // The cap starts when the loading screen is claimed, so an award can wait for the delay plus
    // the cap before it is given up, a task request only for the cap.
    r.capCall = platform::DelayedCall::schedule(LOADING_CAP_MS, [weak, id] {
        if (auto manager = weak.lock()) manager->onCap(id);
    });
}

// The request is not cancelled: a reply after the cap still opens its panel.
void Gifts_Manager::onCap(RequestId id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    auto& r = it->second;
    r.capCall = 0;
    cancelTimers(r);
    releaseLoading(r);
    // Lets a new award call in although the old reply is still awaited. The record stays in
    // requests_ so that this late reply can find it.
    if (r.kind == Kind::Award) clearAwardMark(id);
}

// Zero stands for no timer, so this may run more than once on the same request, as it does when a
// reply follows the cap.
void Gifts_Manager::cancelTimers(Request& request) {
    if (request.delayCall) platform::DelayedCall::cancel(request.delayCall);
    if (request.capCall) platform::DelayedCall::cancel(request.capCall);
    request.delayCall = 0;
    request.capCall = 0;
}

void Gifts_Manager::claimLoading(Request& request) {
    if (request.holdsLoading) return;
    request.holdsLoading = true;
    // The screen is shared and counted. With an award and a task request both waiting the count is
    // 2, and the first reply lowers it to 1 and leaves the screen up. The claim counts even
    // without a stage, to match its release.
    ++loadingClaims_;
    if (loadingScreen_ || !stage_) return;
    loadingScreen_ = platform::make<ui::LoadingScreen>(stage_);
    stage_->addChild(loadingScreen_);
}

void Gifts_Manager::releaseLoading(Request& request) {
    // A request gives its claim back only once. Without this check, a reply after the cap would
    // take away a claim that belongs to another request.
    if (!request.holdsLoading) return;
    request.holdsLoading = false;
    if (--loadingClaims_ > 0 || !loadingScreen_) return;
    loadingClaims_ = 0;
    // The member is emptied before the screen is torn down, so anything that runs during destroy()
    // already sees no loading screen.
    auto screen = std::move(loadingScreen_);
    loadingScreen_.reset();
    screen->destroy();
    takeOff(screen);
}

void Gifts_Manager::clearAwardMark(RequestId id) {
    // Only the award that set the mark may clear it. If award 4 hits the cap and award 7 starts,
    // the late reply to 4 leaves the mark of 7 alone.
    if (id != 0 && awardInProgress_ == id) awardInProgress_ = 0;
}

void Gifts_Manager::onReply(RequestId id, double seconds) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    // The record is moved out and erased before anything else happens, because the panels and
    // events below can start new requests, and a second reply with this id must find nothing.
    Request r = std::move(it->second);
    requests_.erase(it);
    cancelTimers(r);
    releaseLoading(r);
    if (r.kind == Kind::Award) clearAwardMark(id);
    if (!tasksStoreReady("the reply")) return;
    switch (r.kind) {
    case Kind::Award:
        trace("Date Received...");
        trace("Showing Award Panel...");
        // The new time goes in before the reset check, so a day that ended since the last reply
        // clears the old flags before the award is judged against them.
        setLatestTime(seconds);
        tasksStore_->checkIfReset();
        onAwardReply(r);
        break;
    case Kind::Task:
        trace("Date Received...");
        trace("Show Task Panel...");
        setLatestTime(seconds);
        tasksStore_->checkIfReset();
        onTaskReply();
        break;
    case Kind::TimeLeft:
        // No reset check here: onTimeLeftReply() compares the new time with the period end noted
        // at the call, and a reset would move the period in between.
        setLatestTime(seconds);
        onTimeLeftReply(r);
        break;
    }
}

// ---- B. award ----

void Gifts_Manager::showAwardPanel(const std::string& name, int number) {
    if (awardInProgress_) {
        trace("To many award calls in the same time...");
        return;
    }
    trace("Reading data...");
    trace("Get Date...");
    if (!internetConnection_) {
        // Offline there is no request record, but the mark still takes a fresh id from the same
        // counter. More award calls are then refused until the alert is closed, or at once
        // released if the alert can't be shown.
        awardInProgress_ = nextRequest_++;
        trace("Cant show Award Panel, no internet connection...");
        showAlert(awardInProgress_);
        return;
    }
    Request r;
    r.kind = Kind::Award;
    r.name = name;
    r.number = number;
    startRequest(std::move(r));
}

void Gifts_Manager::onAwardReply(const Request& request) {
    const std::string& name = request.name;
    // A name the store has no flag for ends the same way as an award already received: no panel
    // and no event.
    if (!tasksStore_->hasFlag(name) || tasksStore_->flag(name)) {
        trace("Award for " + name + " already received");
        return;
    }
    if (awardPanel_ || !stage_) {
        refused("Award Panel");
        return;
    }
    trace("Show Award Panel for " + name + "...");
    auto panel = platform::make<ui::AwardPanel>();
    awardPanel_ = panel;
    stage_->addChild(panel);
    std::weak_ptr<Gifts_Manager> weak = self();
    std::weak_ptr<ui::AwardPanel> weakPanel = panel;
    // Builds one callback per button, differing only in the event that follows the close. The
    // panel is held weakly, since a strong pointer stored inside the panel would keep it alive.
    // The string view stays valid because it points at the constants in GiftEvents or is empty.
    auto closing = [weak, weakPanel](std::string_view then) {
        return [weak, weakPanel, then] {
            if (auto manager = weak.lock()) manager->closeAward(weakPanel.lock(), then);
        };
    };
    panel->construct(stage_, images_.value_or(assetsManagement::ImageList{}), closing({}), name, request.number,
                     closing(GiftEvents::CLAIM_REWARD_SELECTED), closing(GiftEvents::MORE_GIFTS_SELECTED), tasksStore_,
                     gifts_);
    // The panel can close itself during construct(), and then its opening is not announced.
    if (awardPanel_ == panel) raise(GiftEvents::SHOW_AWARD);
}

void Gifts_Manager::closeAward(const std::shared_ptr<ui::AwardPanel>& panel, std::string_view then) {
    // A second click, or a callback from an earlier panel, doesn't match the current one and is
    // dropped. The caller must pass its own pointer, not awardPanel_ itself, which the next line
    // empties.
    if (!panel || panel != awardPanel_) return;
    awardPanel_.reset();
    panel->deconstruct();
    takeOff(panel);
    // The close is announced first, then the button's own event, and only then does the task panel
    // start loading, so listeners see the award finished before the next panel.
    raise(GiftEvents::CLOSE_AWARD);
    if (then.empty()) return;
    raise(then);
    if (then == GiftEvents::MORE_GIFTS_SELECTED) showTaskPanel();
}

// ---- C. task panel ----

void Gifts_Manager::showTaskPanel() {
    trace("Reading data...");
    trace("Get Date...");
    // A task panel already open isn't checked here but when the reply arrives, so several calls
    // may load at once and the first reply to open the panel wins.
    if (!internetConnection_) {
        trace("Cant show Task Panel, no internet connection...");
        showAlert();
        return;
    }
    Request r;
    r.kind = Kind::Task;
    startRequest(std::move(r));
}

void Gifts_Manager::onTaskReply() {
    if (taskPanel_ || !stage_) {
        refused("Task Panel");
        return;
    }
    auto panel = platform::make<ui::TaskPanel>();
    taskPanel_ = panel;
    stage_->addChild(panel);
    std::weak_ptr<Gifts_Manager> weak = self();
    std::weak_ptr<ui::TaskPanel> weakPanel = panel;
    // Shared by all the panel's callbacks: it yields the manager only while this very panel is the
    // open one, so clicks that arrive after closing do nothing.
    auto current = [weak, weakPanel]() -> std::shared_ptr<Gifts_Manager> {
        auto manager = weak.lock();
        auto p = weakPanel.lock();
        return manager && p && manager->taskPanel_ == p ? manager : nullptr;
    };
    panel->construct(
        stage_, images_.value_or(assetsManagement::ImageList{}), tasksArray_,
        [current](const std::string& name) {
            if (auto manager = current()) manager->onTaskChosen(name);
        },
        [current] {
            if (auto manager = current()) manager->closeTaskPanel();
        },
        tasksStore_,
        [current] {
            if (auto manager = current()) manager->getTimeLeftAndShowPanel();
        });
    if (taskPanel_ == panel) raise(GiftEvents::SHOW_TASK);
}

void Gifts_Manager::closeTaskPanel() {
    if (!taskPanel_) return;
    trace("Close Task Panel...");
    // The day may have ended while the panel was open, so the flags are brought up to date before
    // the close is announced.
    if (tasksStore_) tasksStore_->checkIfReset();
    auto panel = std::move(taskPanel_);
    taskPanel_.reset();
    panel->deconstruct();
    takeOff(panel);
    raise(GiftEvents::CLOSE_TASK);
}

void Gifts_Manager::onTaskChosen(const std::string& name) {
    // Closing first gives listeners closeTask before taskSelected, and lets the host open its own
    // screen in answer to the second.
    closeTaskPanel();
    taskSelected_ = name;
    raise(GiftEvents::TASK_SELECTED);
}

// ---- D. spending a gift ----

void Gifts_Manager::showChooseRewardPanel(std::shared_ptr<platform::DisplayObject> rewardClip, const std::string& position) {
    if (!rewardClip) {
        trace("Null object!");
        return;
    }
    if (!internetConnection_) {
        showAlert();
        return;
    }
    trace("Show Chose Reward Panel for ");
    // Both panels are checked because they share rewardClip_ and rewardPosition_; a second call
    // would swap the clip under a reward that is still on show.
    if (chooseRewardPanel_ || rewardPanel_ || !stage_) {
        refused("Chose Reward Panel");
        return;
    }
    // Stored before construct(), because a chooser without pictures can pick at once and the
    // reward panel reads both.
    rewardClip_ = std::move(rewardClip);
    rewardPosition_ = position;
    auto panel = platform::make<ui::ChooseRewardPanel>();
    chooseRewardPanel_ = panel;
    stage_->addChild(panel);
    std::weak_ptr<Gifts_Manager> weak = self();
    std::weak_ptr<ui::ChooseRewardPanel> weakPanel = panel;
    panel->construct(stage_, images_.value_or(assetsManagement::ImageList{}), [weak, weakPanel] {
        if (auto manager = weak.lock()) manager->onRewardPicked(weakPanel.lock());
    });
    // A panel that passed straight on to the reward (no pictures) never showed itself.
    if (chooseRewardPanel_ == panel && !rewardPanel_) raise(GiftEvents::SHOW_CHOSE_REWARD);
}

void Gifts_Manager::onRewardPicked(const std::shared_ptr<ui::ChooseRewardPanel>& chooser) {
    // One pick per chooser: a reward panel already up means this one has picked.
    if (!chooser || chooser != chooseRewardPanel_ || rewardPanel_) return;
    trace("Show Reward Panel for ");
    auto panel = platform::make<ui::RewardPanel>();
    rewardPanel_ = panel;
    stage_->addChild(panel);
    // While this flag is up, a close request from the panel is only noted. Closing in the middle
    // of construct() would tear down a panel that is still being built and raise closeReward
    // before showReward.
    rewardBuilding_ = true;
    rewardCloseWhenBuilt_ = false;
    std::weak_ptr<Gifts_Manager> weak = self();
    std::weak_ptr<ui::RewardPanel> weakPanel = panel;
    panel->construct(
        stage_, images_.value_or(assetsManagement::ImageList{}), rewardClip_,
        [weak, weakPanel] {
            auto manager = weak.lock();
            auto p = weakPanel.lock();
            if (!manager || !p || p != manager->rewardPanel_) return;
            // A panel closing itself while it is built waits for its gift and SHOW_REWARD.
            if (manager->rewardBuilding_) manager->rewardCloseWhenBuilt_ = true;
            else manager->closeReward(p);
        },
        rewardPosition_);
    rewardBuilding_ = false;
    // The host grants the won item on SHOW_REWARD, so the gift goes with it even when the panel
    // could not show itself.
    gifts_->consumeDataTotalGifts(1);
    raise(GiftEvents::SHOW_REWARD);
    trace("Gift consumed ... ");
    // Carries out the close noted during construct(), now that the gift is spent and showReward is
    // out. If a listener has already closed the panel, closeReward() finds no match and returns.
    if (rewardCloseWhenBuilt_) {
        rewardCloseWhenBuilt_ = false;
        closeReward(panel);
    }
}

void Gifts_Manager::closeReward(const std::shared_ptr<ui::RewardPanel>& panel) {
    if (!panel || panel != rewardPanel_) return;
    // The chooser stays up beneath the reward, so both go together here. All members are emptied
    // before any teardown starts.
    auto chooser = std::move(chooseRewardPanel_);
    chooseRewardPanel_.reset();
    rewardPanel_.reset();
    if (chooser) {
        chooser->deconstruct();
        takeOff(chooser);
    }
    panel->deconstruct();
    takeOff(panel);
    // The clip is let go only after the reward panel has been taken down, so it lives for as long
    // as the panel shows it.
    rewardClip_.reset();
    raise(GiftEvents::CLOSE_REWARD);
}

// ---- E. time left ----

void Gifts_Manager::getTimeLeft() {
    if (!internetConnection_) {
        trace("No internet Connection....");
        return;
    }
    if (!tasksStoreReady("getTimeLeft")) return;
    // Nothing is returned: the result comes later in the three time fields, announced by
    // timeLeftUpdate, or not at all if the reply can't be used.
    askTimeLeft(false);
    trace("getTimeLeft trigers GiftEvents.TIME_LEFT_UPDATE!");
}

void Gifts_Manager::getTimeLeftAndShowPanel() {
    // The task panel goes first, even if only the no-connection alert follows, so the two never
    // overlap.
    if (taskPanel_) closeTaskPanel();
    if (!internetConnection_) {
        showAlert();
        return;
    }
    if (!tasksStoreReady("getTimeLeftAndShowPanel")) return;
    askTimeLeft(true);
    trace("getTimeLeftAndShowPanel trigers GiftEvents.TIME_LEFT_UPDATE and GiftEvents.SHOW_TIME_PANEL");
}

void Gifts_Manager::askTimeLeft(bool showPanel) {
    // A period that has already ended is closed before its end is noted; otherwise the countdown
    // would aim at a date in the past.
    tasksStore_->checkIfReset();
    showTimePanel_ = showPanel;
    Request r;
    r.kind = Kind::TimeLeft;
    // The end is copied into the request, so a reset that happens before the reply can't move the
    // target unnoticed.
    r.endAtCall = tasksStore_->nextDate;
    startRequest(std::move(r));
}

void Gifts_Manager::onTimeLeftReply(const Request& request) {
    const platform::LocalDate latest = tasksStore_->currDate;
    const platform::LocalDate end = request.endAtCall;
    // The period ended while the request was under way. No update is raised, and the caller has to
    // ask again for the new period.
    if (latest > end) {
        trace("data was reseted meanwhile");
        return;
    }
    // An empty reply reads as the epoch: a time before the period's start is no answer here.
    const platform::LocalDate start = tasksStore_->periodStart();
    if (!latest.valid() || !end.valid() || (start.valid() && latest < start)) {
        trace("Error: The System didnt have time to read the Date from the server....");
        return;
    }
    // Only the times of day are compared. With an end at 00:00:00 and a server time of 21:30:15
    // the difference is -77415000 ms; adding a day gives 8985000 ms, or 2 h 29 min 45 s.
    double left = std::fmod(msOfDay(end) - msOfDay(latest), DAY_MS);
    if (left < 0) left += DAY_MS;
    auto total = static_cast<long long>(std::floor(left / 1000.0));
    // A whole day left (a reply in the very second a period began) is not "no time left".
    if (total == 0 && end - latest >= 1000.0) total = static_cast<long long>(DAY_MS / 1000.0) - 1;
    // A whole day has become 86399 seconds by now and shows as 23:59:59. A reply exactly at the
    // end stays at 0:00:00.
    HOURS_LEFT = static_cast<int>(total / 3600);
    MINUTES_LEFT = static_cast<int>(total / 60 % 60);
    SECOUNDS_LEFT = static_cast<int>(total % 60);
    // The fields are filled before the event, so a listener can read them straight away. It goes
    // out whether or not a panel was asked for.
    raise(GiftEvents::TIME_LEFT_UPDATE);
    if (!showTimePanel_) return;
    if (timeScreen_ || !stage_) {
        refused("Time Screen");
        return;
    }
    raise(GiftEvents::SHOW_TIME_PANEL);
    std::weak_ptr<Gifts_Manager> weak = self();
    // The close callback needs the screen, but is handed over before the screen exists. This
    // shared holder is filled right after construction, and holds the screen weakly so that the
    // two don't keep each other alive.
    auto screen = std::make_shared<std::weak_ptr<ui::TimeScreen>>();
    auto made = platform::make<ui::TimeScreen>(
        HOURS_LEFT, MINUTES_LEFT, SECOUNDS_LEFT, stage_,
        [weak, end] {
            auto manager = weak.lock();
            if (!manager || !manager->tasksStore_) return;
            // The reset uses the end this countdown was started with, not whatever nextDate holds
            // by the time it runs out.
            manager->tasksStore_->resetData(end);
        },
        [weak, screen] {
            if (auto manager = weak.lock()) manager->closeTimeScreen(screen->lock());
        });
    *screen = made;
    timeScreen_ = made;
    stage_->addChild(made);
}

void Gifts_Manager::closeTimeScreen(const std::shared_ptr<ui::TimeScreen>& screen) {
    if (!screen || screen != timeScreen_) return;
    // Emptied before destroy() and the event, so a listener of closeTimeScreen may ask for a new
    // time screen at once.
    timeScreen_.reset();
    screen->destroy();
    takeOff(screen);
    raise(GiftEvents::CLOSE_TIME_SCREEN);
}

// ---- the no-connection alert ----

void Gifts_Manager::showAlert(RequestId awardId) {
    if (alertScreen_ || !stage_) {
        refused("Alert Screen");
        // When the alert can't be shown, no close button will ever clear the award mark, so it is
        // cleared here; otherwise award calls would stay blocked.
        clearAwardMark(awardId);
        return;
    }
    std::weak_ptr<Gifts_Manager> weak = self();
    auto holder = std::make_shared<std::weak_ptr<ui::AlertScreen>>();
    auto alert = platform::make<ui::AlertScreen>(stage_, [weak, holder, awardId] {
        auto manager = weak.lock();
        auto a = holder->lock();
        // Lets the close run only once, and only for the alert that is on show.
        if (!manager || !a || a != manager->alertScreen_) return;
        manager->alertScreen_.reset();
        a->destroy();
        takeOff(a);
        // Closing the alert is what ends an offline award call, so the next one is accepted from
        // here on.
        manager->clearAwardMark(awardId);
    });
    *holder = alert;
    alertScreen_ = alert;
    stage_->addChild(alert);
}

// ---- counters ----

int Gifts_Manager::getGifts() const { return gifts_ ? gifts_->totalGifts() : 0; }

void Gifts_Manager::consumeGift(int number) {
    // Before init() there is no gift store and the call is ignored, just as getGifts() answers 0.
    if (gifts_) gifts_->consumeDataTotalGifts(number);
}

std::optional<int> Gifts_Manager::getTasksNumber() const {
    // No value means that the tasks aren't known yet, which a caller must keep apart from 0, where
    // every task is done.
    if (!tasksStoreReady("getTasksNumber")) return std::nullopt;
    int left = 0;
    // The clock entry is in the list but is no task to complete. With two tasks, one of them done,
    // and the clock, the answer is 1.
    for (const auto& task : tasksArray_)
        if (task != data::CookieData::CLOCK && !tasksStore_->flag(task)) ++left;
    return left;
}

// ---- layout settings ----

void Gifts_Manager::CHANGE_TASK_BackgroundPoz(double x, double y) { LayoutKnobs::CHANGE_TASK_BackgroundPoz(x, y); }
// The values live in LayoutKnobs and not in the manager, so they are shared by all managers and
// outlast each of them.
void Gifts_Manager::CHANGE_TASK_PannelPoz(double x, double y) { LayoutKnobs::CHANGE_TASK_PannelPoz(x, y); }
void Gifts_Manager::CHANGE_TASK_TitlePoz(double percent) { LayoutKnobs::CHANGE_TASK_TitlePoz(percent); }
void Gifts_Manager::CHANGE_TASK_CloseBtnPoz(double x, double y) { LayoutKnobs::CHANGE_TASK_CloseBtnPoz(x, y); }
void Gifts_Manager::CHANGE_TASK_SliderPoz(double y) { LayoutKnobs::CHANGE_TASK_SliderPoz(y); }
// Replaces the default that init() fills in, whether it is called before or after init().
void Gifts_Manager::CHANGE_TASK_MaskSliderPoz(double percent) { LayoutKnobs::CHANGE_TASK_MaskSliderPoz(percent); }
void Gifts_Manager::CHANGE_AWARD_BackgroundPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_BackgroundPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_PannelPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_PannelPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_TitlePoz(double percent) { LayoutKnobs::CHANGE_AWARD_TitlePoz(percent); }
void Gifts_Manager::CHANGE_AWARD_CloseBtnPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_CloseBtnPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_TaskAwardPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_TaskAwardPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_ClaimRewardBtnPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_ClaimRewardBtnPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_MoreGiftsBtnPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_MoreGiftsBtnPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_GiftPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_GiftPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_XPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_XPoz(x, y); }
void Gifts_Manager::CHANGE_AWARD_NumberPoz(double x, double y) { LayoutKnobs::CHANGE_AWARD_NumberPoz(x, y); }
void Gifts_Manager::CHANGE_CHOOSE_REWARD_BackgroundPoz(double x, double y) { LayoutKnobs::CHANGE_CHOOSE_REWARD_BackgroundPoz(x, y); }
void Gifts_Manager::CHANGE_CHOOSE_REWARD_GiftPoz(double x, double y) { LayoutKnobs::CHANGE_CHOOSE_REWARD_GiftPoz(x, y); }
void Gifts_Manager::CHANGE_REWARD_BackgroundPoz(double x, double y) { LayoutKnobs::CHANGE_REWARD_BackgroundPoz(x, y); }
void Gifts_Manager::CHANGE_REWARD_PanelPoz(double x, double y) { LayoutKnobs::CHANGE_REWARD_PanelPoz(x, y); }
void Gifts_Manager::CHANGE_REWARD_ImagePoz(double percent) { LayoutKnobs::CHANGE_REWARD_ImagePoz(percent); }

}  // namespace gift_system

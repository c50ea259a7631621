/*
 * Runs one stay of the panel on the stage: entry adds the listeners and shows the count, a tap
 * picks a category at random and either opens the gift module's panel or explains why nothing can
 * be spent, and removal undoes this. A tap only draws and asks; the item is stored later, when
 * SHOW_REWARD arrives, so myElement carries the choice from one step to the other. The stored
 * counts name the next library symbol of a category and so decide which categories are still open.
 * Flags such as waitingForTime_ and alertWired_ keep repeated taps from adding the same listener
 * again.
 */
#include "com/screens/shopScreen.h"

#include "com/data/Repository.h"
#include "com/screens/AlertPannel.h"
#include "com/sounds/FxSound.h"
#include "com/utils/elementsCookie.h"
#include "platform/core/Random.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "screenServices.h"

namespace com::screens {

using com::data::Repository;
using com::sounds::FxSound;
using gift_system::GiftEvents;
using platform::Event;
using platform::MouseEvent;

// Parts that the library symbol lacks stay null, so later uses check them first. The two stage
// listeners stay on for the panel's life, which lets the same object be shown again after a
// removal.
shopScreen::shopScreen() {
    platform::Library::current().buildInto(*this, SYMBOL);
    dailyBtn_ = platform::child<platform::Sprite>(*this, DAILY_BTN);
    giftText_ = platform::child<platform::TextField>(*this, GIFT_TEXT);
    anim_ = platform::child<platform::MovieClip>(*this, ANIM);
    closeBtn = platform::child<platform::Sprite>(*this, CLOSE_BTN);
    alertPannel = platform::child<platform::Sprite>(*this, ALERT_PANNEL);
    if (dailyBtn_) dailyBtn_->setButtonMode(true);
    if (closeBtn) closeBtn->setButtonMode(true);
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &shopScreen::onAddedToStage));
    addEventListener(Event::REMOVED_FROM_STAGE, platform::listener(this, &shopScreen::onRemovedFromStage));
}

// The callback holds only a weak reference and could not reach a destroyed panel; cancelling drops
// the pending call itself.
shopScreen::~shopScreen() { cancelTimer(); }

std::shared_ptr<platform::DisplayObject> shopScreen::gotoVillage() const {
    return alertPannel ? alertPannel->getChildByName(GOTO_VILLAGE) : nullptr;
}

// The static empty list gives the returned reference something that outlives the call when there
// is no store.
const std::vector<std::string>& shopScreen::elements() {
    static const std::vector<std::string> none;
    return screenServices::myCookieElements() ? screenServices::myCookieElements()->myElements : none;
}

// With 3 stored for the key "hat" this gives "hat4"; without a store the count is taken as 0,
// which gives "hat1".
std::string shopScreen::nextItemSymbol(const std::string& key) {
    const int count = screenServices::myCookieElements() ? screenServices::myCookieElements()->countOf(key) : 0;
    return key + std::to_string(count + 1);
}

// Items must be numbered without gaps: with 3 stored and no symbol ending in 4, the category
// counts as finished even if one ending in 5 exists.
bool shopScreen::hasNextItem(const std::string& key) { return platform::Library::current().has(nextItemSymbol(key)); }

// Also gives 0 when the store is absent or lists no keys, and the panel then opens as complete.
int shopScreen::categoriesLeft() {
    int left = 0;
    for (const auto& key : elements()) left += hasNextItem(key) ? 1 : 0;
    return left;
}

bool shopScreen::tasksAlertShown() const { return alertPannel && alertPannel->visible(); }

// ---- going on stage ----

void shopScreen::onAddedToStage(Event&) {
    if (onStage_) return;
    onStage_ = true;
    Repository::shopActive = true;
    screenServices::hideBanner();
    closeTasksAlert();

    // Returns before the gift and click listeners are added, so a tap on dailyBtn_ reaches no
    // handler in this state.
    if (categoriesLeft() == 0) {
        showComplete();
        return;
    }
    auto gifts = screenServices::myGifts();
    if (gifts) {
        gifts->addEventListener(GiftEvents::SHOW_REWARD, platform::listener(this, &shopScreen::onShowReward));
        // An award credited while the panel is up (a task finished under it) shows at once.
        gifts->addEventListener(GiftEvents::SHOW_AWARD, platform::listener(this, &shopScreen::onAwardCredited));
        listeningReward_ = true;
    }
    const int count = gifts ? gifts->getGifts() : 0;
    setGiftText(std::to_string(count));
    // lastGifts is the count already announced. With 2 remembered and 3 now, the animation is
    // scheduled and 3 is remembered, so reopening with 3 stays quiet.
    if (Repository::lastGifts < count) {
        Repository::lastGifts = count;
        cancelTimer();
        std::weak_ptr<platform::Object> weak = weak_from_this();
        myTimer = platform::DelayedCall::schedule(NEW_GIFT_DELAY_MS, [weak] {
            if (auto self = std::dynamic_pointer_cast<shopScreen>(weak.lock())) self->playNewGift();
        });
    }
    if (dailyBtn_) {
        dailyBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &shopScreen::onSpend));
    }
}

void shopScreen::showComplete() {
    if (anim_) anim_->gotoAndStop(platform::Value(COMPLETE_FRAME));
    // Nothing is left to open: the everything-collected picture shows no count, as when the
    // panel opens that way, also right after the last item.
    setGiftText("");
}

// Leaves Repository::lastGifts alone, so a gift that arrives while the panel is open can still be
// announced at the next opening, unless a reward shown in between updates that mark.
void shopScreen::onAwardCredited(Event&) {
    if (!onStage_ || categoriesLeft() == 0) return;
    setGiftText(std::to_string(screenServices::myGifts() ? screenServices::myGifts()->getGifts() : 0));
}

void shopScreen::setGiftText(const std::string& text) {
    if (giftText_) giftText_->setText(text);
}

void shopScreen::playNewGift() {
    // This call has already fired, so its handle is forgotten and cancelTimer will not try to
    // cancel it.
    myTimer = 0;
    FxSound::PlaySound(std::string(GIFT_SOUND), 1);
    if (auto giftAnim = anim_ ? platform::child<platform::MovieClip>(*anim_, GIFT_ANIM) : nullptr) {
        giftAnim->gotoAndPlay(platform::Value(GIFT_ANIM_FROM));
    }
}

// ---- spending ----

void shopScreen::onSpend(Event&) {
    FxSound::PlaySound(std::string(BUTTON_SOUND), 1);
    // The draw comes before the gift count is read, so a tap without gifts changes myNumber and
    // myElement too. An empty myElement afterwards means that no key has been drawn yet.
    draw();
    if (myElement.empty()) return;
    auto gifts = screenServices::myGifts();
    if (!gifts) return;
    if (gifts->getGifts() > 0) {
        // Nothing is stored here. onShowReward adds the item later and relies on myElement still
        // being the key used for this symbol.
        gifts->showChooseRewardPanel(platform::Library::current().create(nextItemSymbol(myElement)),
                                     std::string(gift_system::GiftPosition::ZERO_POSITION));
        return;
    }
    // The module cannot count while its task data was never opened: the tap ends here.
    const auto tasksLeft = gifts->getTasksNumber();
    if (!tasksLeft) return;
    if (*tasksLeft > 0) {
        openTasksAlert(*tasksLeft);
        return;
    }
    // The flag keeps several taps before an answer from adding several listeners. The listener
    // goes on before getTimeLeft, so an answer given during that call is heard as well.
    if (!waitingForTime_) {
        waitingForTime_ = true;
        gifts->addEventListener(GiftEvents::TIME_LEFT_UPDATE, platform::listener(this, &shopScreen::onTimeLeftUpdate));
    }
    gifts->getTimeLeft();
}

void shopScreen::draw() {
    const auto& keys = elements();
    if (keys.empty()) return;
    const int last = static_cast<int>(keys.size()) - 1;
    myNumber = platform::Random::between(0, last);
    myElement = keys[static_cast<std::size_t>(myNumber)];
    // Drawing again over all the keys keeps the pick uniform over the categories still open.
    if (categoriesLeft() == 0) return;
    // The check above proves that at least one key is open; without it this loop would never end
    // on a full collection. With 4 keys of which 1 and 3 are open, picks of 0 and 2 are thrown
    // back until 1 or 3 comes up.
    while (!hasNextItem(myElement)) {
        myNumber = platform::Random::between(0, last);
        myElement = keys[static_cast<std::size_t>(myNumber)];
    }
}

// ---- the reward ----

void shopScreen::onShowReward(Event&) {
    auto cookie = screenServices::myCookieElements();
    if (!onStage_ || myElement.empty() || !cookie) return;
    FxSound::PlaySound(std::string(CHOSE_REWARD_SOUND), 1);
    FxSound::PlaySound(std::string(CONGRATZ_SOUND), 1);
    // Must step in line with nextItemSymbol: with 2 stored, the item shown was number 3, so 3 is
    // saved and also ends the tracked label. The next symbol of this category then ends in 4.
    const int count = cookie->countOf(myElement) + 1;
    cookie->saveData(myElement, count);
    const int total = cookie->countOf(com::utils::elementsCookie::TOTAL_UNBLOCKED_PRIZES) + 1;
    cookie->saveData(com::utils::elementsCookie::TOTAL_UNBLOCKED_PRIZES, total);

    const int gifts = screenServices::myGifts() ? screenServices::myGifts()->getGifts() : 0;
    setGiftText(std::to_string(gifts));
    // The mark follows the count down as well: once it has gone from 3 to 2, a later rise to 3 is
    // announced again.
    Repository::lastGifts = gifts;

    auto& tracker = platform::AnalyticsClient::defaultTracker();
    tracker.trackEvent(std::string(DAILY_REWARD), std::string(PRIZE_WON), myElement + std::to_string(count));
    tracker.trackEvent(std::string(DAILY_REWARD), std::string(PLAYER_LEVEL), std::to_string(total));

    // Tested after saveData, because the item just stored may have been the last one. The click
    // listener has to go here, since showComplete changes only the picture and the text.
    if (categoriesLeft() == 0) {
        showComplete();
        if (dailyBtn_) dailyBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &shopScreen::onSpend));
    }
}

// ---- tasks alert ----

void shopScreen::openTasksAlert(int tasksLeft) {
    if (!alertPannel) return;
    alertPannel->setVisible(true);
    if (auto go = gotoVillage()) {
        if (auto text = platform::child<platform::TextField>(*go, TASKS_TXT)) text->setText(std::to_string(tasksLeft));
    }
    // The number is refreshed at each call, but the close listeners are added once and stay until
    // closeTasksAlert takes them off.
    if (alertWired_) return;
    alertWired_ = true;
    for (auto name : {CLOSE_BTN, BACKGROUND}) {
        if (auto part = alertPannel->getChildByName(name)) {
            part->addEventListener(MouseEvent::CLICK, platform::listener(this, &shopScreen::onTasksAlertClose));
        }
    }
}

void shopScreen::onTasksAlertClose(Event&) { closeTasksAlert(); }

// Also runs on entering the stage, to hide the alert before any tap; alertWired_ is then false and
// no listener is touched.
void shopScreen::closeTasksAlert() {
    if (!alertPannel) return;
    alertPannel->setVisible(false);
    if (!alertWired_) return;
    alertWired_ = false;
    for (auto name : {CLOSE_BTN, BACKGROUND}) {
        if (auto part = alertPannel->getChildByName(name)) {
            part->removeEventListener(MouseEvent::CLICK, platform::listener(this, &shopScreen::onTasksAlertClose));
        }
    }
}

// ---- countdown ----

void shopScreen::onTimeLeftUpdate(Event&) {
    // One request takes one answer: the listener goes first, so further updates do not reach this
    // method until another tap asks again.
    stopWaitingForTime();
    auto gifts = screenServices::myGifts();
    if (!onStage_ || myAlertScreen || !gifts) return;
    std::weak_ptr<platform::Object> weak = weak_from_this();
    // The panel owns the countdown, so a strong reference in its callback would form a cycle that
    // keeps both alive.
    myAlertScreen = platform::make<AlertPannel>(gifts->HOURS_LEFT, gifts->MINUTES_LEFT, gifts->SECOUNDS_LEFT, [weak] {
        if (auto self = std::dynamic_pointer_cast<shopScreen>(weak.lock())) self->removeCountdown();
    });
    addChild(myAlertScreen);
}

void shopScreen::stopWaitingForTime() {
    if (!waitingForTime_) return;
    waitingForTime_ = false;
    if (auto gifts = screenServices::myGifts()) {
        gifts->removeEventListener(GiftEvents::TIME_LEFT_UPDATE, platform::listener(this, &shopScreen::onTimeLeftUpdate));
    }
}

void shopScreen::removeCountdown() {
    if (!myAlertScreen) return;
    // Off the stage the countdown stops without calling back; it keeps itself alive when it
    // is the one calling.
    auto panel = std::move(myAlertScreen);
    // Cleared before removeChild, so a call back into this method during the removal finds nothing
    // and returns.
    myAlertScreen.reset();
    if (panel->parent() == this) removeChild(panel);
}

// ---- leaving the stage ----

void shopScreen::cancelTimer() {
    if (myTimer) platform::DelayedCall::cancel(myTimer);
    myTimer = 0;
}

void shopScreen::onRemovedFromStage(Event&) {
    if (!onStage_) return;
    onStage_ = false;
    cancelTimer();
    closeTasksAlert();
    Repository::shopActive = false;
    screenServices::showBanner();
    // Also reached when the collection is complete, where this listener was never added or is
    // already gone.
    if (dailyBtn_) dailyBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &shopScreen::onSpend));
    if (listeningReward_ && screenServices::myGifts()) {
        screenServices::myGifts()->removeEventListener(GiftEvents::SHOW_REWARD, platform::listener(this, &shopScreen::onShowReward));
        screenServices::myGifts()->removeEventListener(GiftEvents::SHOW_AWARD, platform::listener(this, &shopScreen::onAwardCredited));
    }
    listeningReward_ = false;
    stopWaitingForTime();
    removeCountdown();
}

}  // namespace com::screens

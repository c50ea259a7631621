/*
 * Shows an award and passes the player's choice to one of three callbacks. construct() stores its
 * inputs and records the award, then either gives up through close_ or wraps the pictures into
 * parts_, orders, positions and wires them. number_ decides which pictures are required and how
 * the gift row is laid. deconstruct() releases listeners, parts and callbacks, and answer() stays
 * silent afterwards.
 */
#include "gift_system/ui/AwardPanel.h"

#include <algorithm>
#include <cmath>

#include "gift_system/data/CookieData.h"
#include "gift_system/data/CookieDataGifts.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/events/MouseEvent.h"

namespace gift_system::ui {

using utils::LayoutKnobs;
using utils::PublicMethods;

void AwardPanel::construct(platform::Stage* stageRef, const assetsManagement::ImageList& images, Callback close,
                           std::string awardName, int number, Callback claimReward, Callback moreGifts,
                           std::shared_ptr<data::CookieData> tasksStore,
                           std::shared_ptr<data::CookieDataGifts> gifts) {
    setStage(stageRef);
    close_ = std::move(close);
    claimReward_ = std::move(claimReward);
    moreGifts_ = std::move(moreGifts);
    awardName_ = std::move(awardName);
    number_ = number;
    tasksStore_ = std::move(tasksStore);
    gifts_ = std::move(gifts);

    record();

    if (images.empty()) {
        log(NOT_LOADED);
        answer(close_);
        return;
    }
    // Without one of the always-shown pictures there is nothing sensible to lay out; the award
    // is already recorded, so closing loses the player nothing.
    if (findRequired(images, alwaysShown(), CANT_SHOW).empty()) {
        answer(close_);
        return;
    }

    for (const auto& record : images) {
        if (!record.image || !wanted(record.name)) continue;
        auto box = wrap(record);
        addChild(box);
        parts_.push_back({record.name, box, record.image});
    }
    int depth = 0;
    // Child order is draw order: these four go to the bottom in this sequence and the other
    // pictures stay above them. depth advances only for a part that exists, so the indexes have no
    // gaps.
    for (auto key : {BACKGROUND, PANEL, TITLE, CLOSE_BTN}) {
        if (auto box = part(key)) setChildIndex(box, depth++);
    }

    layOut();
    listen();
    // Cutting waits until layOut() is done, so that rounding one part does not carry into those
    // placed from it. The cover then reads the background's final bounds, and the opening goes in
    // last to lie on top.
    for (auto& p : parts_) cutToWholePixels(*p.box);
    if (auto background = part(BACKGROUND)) addCover(*background);
    addOpening();
}

// A null store is skipped without affecting the other one.
void AwardPanel::record() {
    if (tasksStore_) tasksStore_->saveData(awardName_);
    if (gifts_) gifts_->saveDataTotalGifts(number_);
}

// A number of 1 needs neither mark nor digit, 2 adds the mark and DIGIT_TWO, and 3 or more adds
// the mark and DIGIT_THREE. layOut() repeats these tests and dereferences the parts, so the two
// must change together.
std::vector<std::string_view> AwardPanel::alwaysShown() const {
    std::vector<std::string_view> keys = {BACKGROUND, PANEL, TITLE, CLOSE_BTN, CLAIM_REWARD_BTN, MORE_GIFTS_BTN, GIFT};
    if (number_ != 1) keys.push_back(MARK);
    if (number_ == 2) keys.push_back(DIGIT_TWO);
    if (number_ >= 3) keys.push_back(DIGIT_THREE);
    return keys;
}

// Lets the task picture through although it is not required: a missing one costs a log line in
// layOut(), not the whole panel.
bool AwardPanel::wanted(std::string_view key) const {
    if (key == taskKey()) return true;
    const auto keys = alwaysShown();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A box that has left this panel counts as absent, and after deconstruct() each key gives null.
std::shared_ptr<platform::Sprite> AwardPanel::part(std::string_view key) const {
    for (const auto& p : parts_) {
        if (p.key == key && p.box->parent() == this) return p.box;
    }
    return nullptr;
}

void AwardPanel::layOut() {
    const auto& knobs = LayoutKnobs::award;
    const auto shift = [](platform::DisplayObject& d, const LayoutKnobs::Offset& o) {
        d.moveTo(d.x() + o.moveX, d.y() + o.moveY);
    };
    auto background = part(BACKGROUND);
    auto panel = part(PANEL);
    auto title = part(TITLE);
    auto closeBtn = part(CLOSE_BTN);
    auto task = part(taskKey());
    auto claim = part(CLAIM_REWARD_BTN);
    auto more = part(MORE_GIFTS_BTN);
    auto gift = part(GIFT);
    auto mark = part(MARK);
    auto digit = number_ == 2 ? part(DIGIT_TWO) : number_ >= 3 ? part(DIGIT_THREE) : nullptr;

    PublicMethods::centre(*background);
    shift(*background, LayoutKnobs::offsetOf(knobs.BackgroundPoz));
    PublicMethods::arrangeByWith(*background, showAll());

    PublicMethods::centre(*panel);
    PublicMethods::arrangeByWith(*panel, showAll());
    // Shifted after the show-all correction, unlike the background. The final box is read straight
    // afterwards because the parts below are placed from it.
    shift(*panel, LayoutKnobs::offsetOf(knobs.PannelPoz));
    const double px = panel->x(), py = panel->y(), pw = panel->width(), ph = panel->height();
    const double panelMiddle = px + pw / 2.0;

    // The close button straddles the panel's top-right corner.
    closeBtn->moveTo(px + pw - closeBtn->width() / 2.0, py - closeBtn->height() / 2.0);
    shift(*closeBtn, LayoutKnobs::offsetOf(knobs.CloseBtnPoz));

    const double percent = LayoutKnobs::percentOr(knobs.TitlePoz, LayoutKnobs::TITLE_PERCENT);
    // The title's middle sits at half of percent of the panel's height. With py 100, ph 400 and
    // percent 20 it lies at 100 + 40 = 140, so a title 30 high starts at y 125.
    title->moveTo(px + std::abs(pw - title->width()) / 2.0, py + ph * percent / 2.0 / 100.0 - title->height() / 2.0);

    if (task) {
        // The task picture is centred between the title's bottom edge and the panel's middle line.
        // Edges at 155 and 300 put its middle at 227.5, so a picture 60 high starts at 197.5.
        const double up = std::trunc(title->y() + title->height());
        const double down = std::trunc(py + ph / 2.0);
        task->moveTo(panelMiddle - task->width() / 2.0, (up + down) / 2.0 - task->height() / 2.0);
        shift(*task, LayoutKnobs::offsetOf(knobs.TaskAwardPoz));
    } else {
        log(TASK_NOT_FOUND);
    }
    // The line under the task picture, a quarter of a button's height below it.
    const double belowTask = task ? task->y() + task->height() + claim->height() / 4.0 : 0.0;

    if (number_ != 1) {
        if (task) {
            mark->moveTo(panelMiddle - mark->width() / 2.0, belowTask);
        } else {
            log(TASK_NOT_FOUND);
        }
        shift(*mark, LayoutKnobs::offsetOf(knobs.XPoz));
        const double markBottom = mark->y() + mark->height();
        // Gift, mark and digit stand on one bottom line, taken after the mark's own offset. With a
        // mark 40 wide at x 300, a gift 100 wide starts at 180 and ends 20 short of the mark; a
        // digit 30 wide starts at 350, 10 past the mark's right edge.
        gift->moveTo(mark->x() - mark->width() / 2.0 - gift->width(), markBottom - gift->height());
        shift(*gift, LayoutKnobs::offsetOf(knobs.GiftPoz));
        if (digit) {
            digit->moveTo(mark->x() + mark->width() / 2.0 + digit->width(), markBottom - digit->height());
            shift(*digit, LayoutKnobs::offsetOf(knobs.NumberPoz));
        }
    } else {
        if (task) {
            gift->moveTo(panelMiddle - gift->width() / 2.0, belowTask);
        } else {
            log(TASK_NOT_FOUND);
        }
        shift(*gift, LayoutKnobs::offsetOf(knobs.GiftPoz));
    }

    // The buttons hang from the gift's shifted position, so its offset moves both, and the claim
    // button's offset moves the one below it.
    claim->moveTo(panelMiddle - claim->width() / 2.0, gift->y() + gift->height() + claim->height() / 4.0);
    shift(*claim, LayoutKnobs::offsetOf(knobs.ClaimRewardBtnPoz));
    more->moveTo(panelMiddle - more->width() / 2.0, claim->y() + claim->height() + claim->height() / 4.0);
    shift(*more, LayoutKnobs::offsetOf(knobs.MoreGiftsBtnPoz));
}

void AwardPanel::listen() {
    part(CLOSE_BTN)->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AwardPanel::onClose));
    part(CLAIM_REWARD_BTN)
        ->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AwardPanel::onClaimReward));
    part(MORE_GIFTS_BTN)
        ->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AwardPanel::onMoreGifts));
    // Tells deconstruct() that all three handlers are in place.
    listening_ = true;
}

void AwardPanel::onClose() { answer(close_); }
void AwardPanel::onClaimReward() { answer(claimReward_); }
void AwardPanel::onMoreGifts() { answer(moreGifts_); }

// Each tap answers until the manager takes the panel down, which it does on the first.
void AwardPanel::answer(const Callback& callback) {
    if (!takenDown()) call(callback);
}

void AwardPanel::deconstruct() {
    if (!beginTakeDown()) return;
    // Movement ends before the children are detached, so the opening effect cannot finish into a
    // half-emptied panel.
    stopMoving();
    for (auto& p : parts_) {
        // Another panel may have wrapped the same image since, so it is reset only while it still
        // sits in this box.
        if (p.image->parent() == p.box.get()) p.image->moveTo(0, 0);
    }
    auto closeBtn = part(CLOSE_BTN);
    auto claim = part(CLAIM_REWARD_BTN);
    auto more = part(MORE_GIFTS_BTN);
    if (listening_ && closeBtn && claim && more) {
        closeBtn->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AwardPanel::onClose));
        claim->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AwardPanel::onClaimReward));
        more->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &AwardPanel::onMoreGifts));
    } else {
        // Also reached when construct() gave up before listen(); the rest of the teardown runs
        // either way.
        platform::Log::write(FORCE_DECONSTRUCT);
    }
    listening_ = false;
    removeChildren();
    parts_.clear();
    close_ = nullptr;
    claimReward_ = nullptr;
    moreGifts_ = nullptr;
}

}  // namespace gift_system::ui

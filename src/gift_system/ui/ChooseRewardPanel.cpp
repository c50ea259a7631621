/*
 * Turns a tap on a coloured pixel of a picture into a single pick. construct() either lays out the
 * background and the gifts and starts listening, or passes on at once when pictures are missing;
 * both routes end in pickOnce(). deconstruct() undoes the listening and drops the callback.
 */
#include "gift_system/ui/ChooseRewardPanel.h"

#include <cmath>

#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/events/MouseEvent.h"

namespace gift_system::ui {

using utils::LayoutKnobs;
using utils::PublicMethods;

// With pictures missing, pick runs before this returns, so whatever it uses must be ready before
// the call.
void ChooseRewardPanel::construct(platform::Stage* stageRef, const assetsManagement::ImageList& images, Callback pick) {
    setStage(stageRef);
    pick_ = std::move(pick);

    if (images.empty()) {
        log(NOT_LOADED);
        pickOnce();
        return;
    }
    // Without its pictures the panel passes straight on, as it does without any.
    const auto found = findRequired(images, {BACKGROUND, GIFTS}, CANT_SHOW);
    if (found.empty()) {
        pickOnce();
        return;
    }

    // findRequired() keeps the order of the keys, so index 0 is the background and 1 the gifts.
    background_ = wrap(*found[0]);
    addChild(background_);
    gifts_ = wrap(*found[1]);
    addChild(gifts_);
    giftsImage_ = found[1]->image;

    const auto shift = [](platform::DisplayObject& d, const LayoutKnobs::Offset& o) {
        d.moveTo(d.x() + o.moveX, d.y() + o.moveY);
    };
    PublicMethods::centre(*background_);
    shift(*background_, LayoutKnobs::offsetOf(LayoutKnobs::chooseReward.BackgroundPoz));
    PublicMethods::centre(*gifts_);
    shift(*gifts_, LayoutKnobs::offsetOf(LayoutKnobs::chooseReward.GiftsPoz));
    PublicMethods::arrangeByWith(*background_, showAll());
    PublicMethods::arrangeByWith(*gifts_, showAll());

    gifts_->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ChooseRewardPanel::onGiftsTap));
    listening_ = true;

    cutToWholePixels(*background_);
    cutToWholePixels(*gifts_);
    addCover(*background_);
    addOpening();
}

void ChooseRewardPanel::onGiftsTap(platform::MouseEvent& event) {
    // Once another container has taken the bitmap, its pixels no longer tell what lies under this
    // tap.
    if (!giftsImage_ || giftsImage_->parent() != gifts_.get()) return;
    const auto& data = giftsImage_->bitmapData();
    if (!data) return;
    // Black and fully transparent both read 0: the gaps between the gifts are not gifts.
    const platform::Point local = giftsImage_->globalToLocal({event.stageX(), event.stageY()});
    // The point is in the picture's own coordinates, so the panel's position and scale do not
    // matter. A local point of (12.7, 40.2) reads pixel (12, 40).
    const auto colour = data->getPixel(static_cast<int>(std::trunc(local.x)), static_cast<int>(std::trunc(local.y)));
    if (colour != 0) pickOnce();
}

// The manager builds the reward panel, and may take this one down, from inside the call.
void ChooseRewardPanel::pickOnce() { answerOnce(pick_); }

void ChooseRewardPanel::deconstruct() {
    if (!beginTakeDown()) return;
    // Tweens are killed through the display subtree, so this has to come before removeChildren().
    stopMoving();
    if (listening_ && gifts_) {
        gifts_->removeEventListener(platform::MouseEvent::CLICK,
                                    platform::listener(this, &ChooseRewardPanel::onGiftsTap));
    } else {
        // A panel that passed on without building takes this path too, having no listener to
        // remove.
        platform::Log::write(FORCE_DECONSTRUCT);
    }
    listening_ = false;
    removeChildren();
    pick_ = nullptr;
}

}  // namespace gift_system::ui

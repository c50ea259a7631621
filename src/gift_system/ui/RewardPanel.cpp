#include "gift_system/ui/RewardPanel.h"

#include <algorithm>
#include <cmath>

#include "gift_system/ui/AnimationScreen.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/MouseEvent.h"

namespace gift_system::ui {

using utils::LayoutKnobs;
using utils::PublicMethods;

void RewardPanel::construct(platform::Stage* stageRef, const assetsManagement::ImageList& images,
                            std::shared_ptr<platform::DisplayObject> wonClip, Callback close, std::string position) {
    setStage(stageRef);
    close_ = std::move(close);
    wonClip_ = std::move(wonClip);

    if (images.empty()) {
        closeOnce();
        return;
    }
    const auto found = findRequired(images, {BACKGROUND, PANEL}, CANT_SHOW);
    if (found.empty()) {
        closeOnce();
        return;
    }

    if (wonClip_) drawPicture(*wonClip_, position);
    background_ = wrap(*found[0]);
    addChild(background_);
    panel_ = wrap(*found[1]);
    addChild(panel_);
    if (picture_) addChild(picture_);

    const auto shift = [](platform::DisplayObject& d, const LayoutKnobs::Offset& o) {
        d.moveTo(d.x() + o.moveX, d.y() + o.moveY);
    };
    PublicMethods::centre(*background_);
    shift(*background_, LayoutKnobs::offsetOf(LayoutKnobs::reward.BackgroundPoz));
    PublicMethods::centre(*panel_);
    shift(*panel_, LayoutKnobs::offsetOf(LayoutKnobs::reward.myPanelPoz));
    if (picture_) fitPicture();

    PublicMethods::arrangeByWith(*background_, showAll());
    if (picture_) PublicMethods::arrangeByWith(*picture_, showAll());
    PublicMethods::arrangeByWith(*panel_, showAll());

    addOpening();

    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &RewardPanel::onTap));
    listening_ = true;

    cutToWholePixels(*background_);
    cutToWholePixels(*panel_);
    addCover(*background_);
}

void RewardPanel::drawPicture(const platform::DisplayObject& clip, const std::string&) {
    // The whole clip, whatever its origin: strip icons are drawn around their left middle and
    // wardrobe art reaches above its origin, so the picture starts at the clip's drawn bounds.
    // For a clip centred on its origin ("center") this is the move by half its size; for one
    // whose origin is its top-left corner ("zero") it is no move at all.
    const platform::Rectangle bounds = clip.getBounds(&clip);
    // A clip with nothing to draw gets no picture: the panel still shows and still closes.
    if (!(bounds.width >= 1.0) || !(bounds.height >= 1.0)) return;
    const double largest = platform::BitmapData::MAX_DIMENSION;
    const int w = static_cast<int>(std::ceil(std::min(bounds.width, largest)));
    const int h = static_cast<int>(std::ceil(std::min(bounds.height, largest)));
    auto data = std::make_shared<platform::BitmapData>(w, h, true, 0x00000000);
    data->draw(clip, platform::Matrix::translation(-bounds.x, -bounds.y), true);
    picture_ = platform::make<platform::Bitmap>(data, true);
    picture_->setName(std::string(PICTURE));
}

void RewardPanel::fitPicture() {
    const double pw = panel_->width();
    const double ph = panel_->height();
    const double scale = std::min(pw / picture_->width(), ph / picture_->height());
    picture_->setScale(scale);
    if (LayoutKnobs::reward.ImagePercent) {
        const double share = LayoutKnobs::reward.ImagePercent->percent / 100.0;
        picture_->setScaleX(picture_->scaleX() * share);
        picture_->setScaleY(picture_->scaleY() * share);
    }
    picture_->moveTo(panel_->x() + pw / 2.0 - picture_->width() / 2.0, panel_->y() + ph / 2.0 - picture_->height() / 2.0);
}

void RewardPanel::onTap(platform::MouseEvent& event) {
    // The opening cover takes its taps for itself while it is up.
    const auto* target = dynamic_cast<const platform::DisplayObject*>(event.target());
    const auto& opening = openingScreen();
    if (opening && target && opening->contains(target)) return;
    closeOnce();
}

// The manager takes both panels down, and may drop this one, from inside the call.
void RewardPanel::closeOnce() { answerOnce(close_); }

void RewardPanel::deconstruct() {
    if (!beginTakeDown()) return;
    stopMoving();
    if (listening_) removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &RewardPanel::onTap));
    listening_ = false;
    removeChildren();
    close_ = nullptr;
    wonClip_.reset();
}

}  // namespace gift_system::ui

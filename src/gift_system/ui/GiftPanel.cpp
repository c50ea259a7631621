/*
 * Supplies the steps the gift panels share: finding and wrapping pictures, filling the margins
 * behind the background, running the opening effect and guarding teardown and answers. A panel
 * positions its wrapped pictures first, then adds the cover beneath them and the opening above.
 * takenDown_ and answered_ are set here and not cleared, so neither a teardown nor an answer can
 * be claimed twice.
 */
#include "gift_system/ui/GiftPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "gift_system/ui/AnimationScreen.h"
#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

namespace gift_system::ui {

bool GiftPanel::showAll() const {
    return stageRef_ && stageRef_->scaleMode() == platform::StageScaleMode::ShowAll;
}

void GiftPanel::log(std::string_view line) { platform::Log::write(std::string(LOG_PREFIX) + std::string(line)); }

// All or nothing: the first key without a usable image is logged and empties the result. Matches
// follow the order of keys, not of images. The pointers refer into images, so they hold only while
// that list is unchanged.
std::vector<const assetsManagement::ImageObject*> GiftPanel::findRequired(
    const assetsManagement::ImageList& images, const std::vector<std::string_view>& keys, std::string_view cantShow) {
    std::vector<const assetsManagement::ImageObject*> found;
    for (const auto key : keys) {
        const assetsManagement::ImageObject* match = nullptr;
        for (const auto& record : images) {
            // A record with no image is passed over, so a later one of the same name can still
            // match.
            if (record.image && record.name == key) {
                match = &record;
                break;
            }
        }
        if (!match) {
            log(std::string(IMAGE_MISSING) + std::string(key) + std::string(cantShow));
            return {};
        }
        found.push_back(match);
    }
    return found;
}

std::shared_ptr<platform::Sprite> GiftPanel::wrap(const assetsManagement::ImageObject& record) {
    auto container = platform::make<platform::Sprite>();
    container->setName(record.name);
    // The container carries the position from now on, so any offset left on the shared image is
    // cleared.
    record.image->moveTo(0, 0);
    container->addChild(record.image);
    return container;
}

void GiftPanel::cutToWholePixels(platform::DisplayObject& part) {
    // Truncation goes towards zero: 12.9 becomes 12 and -3.7 becomes -3.
    part.moveTo(std::trunc(part.x()), std::trunc(part.y()));
}

namespace {

// The colour of most of a row of the picture: the median of each channel, so that a star or a
// sparkle on the edge does not tint the margin.
std::uint32_t rowColour(const platform::BitmapData& data, int y) {
    std::array<std::vector<int>, 3> channels;
    for (int x = 0; x < data.width(); ++x) {
        const std::uint32_t c = data.getPixel(x, y);
        channels[0].push_back(static_cast<int>((c >> 16) & 0xFF));
        channels[1].push_back(static_cast<int>((c >> 8) & 0xFF));
        channels[2].push_back(static_cast<int>(c & 0xFF));
    }
    std::uint32_t colour = 0;
    for (auto& channel : channels) {
        if (channel.empty()) return 0;
        // For an even count this is the upper of the two middle values: 10, 20, 30 and 200 give
        // 30, where the mean would be 65.
        auto middle = channel.begin() + static_cast<std::ptrdiff_t>(channel.size() / 2);
        std::nth_element(channel.begin(), middle, channel.end());
        // Red is shifted in first and ends up highest: 0x12, 0x34 and 0x56 make 0x123456.
        colour = (colour << 8) | static_cast<std::uint32_t>(*middle);
    }
    return colour;
}

// Takes a bare bitmap or a box made by wrap(). Only direct children are searched and the first
// bitmap wins.
const platform::Bitmap* pictureIn(const platform::DisplayObject& part) {
    if (const auto* bitmap = dynamic_cast<const platform::Bitmap*>(&part)) return bitmap;
    const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&part);
    if (!box) return nullptr;
    for (int i = 0; i < box->numChildren(); ++i) {
        if (const auto* bitmap = dynamic_cast<const platform::Bitmap*>(box->getChildAt(i).get())) return bitmap;
    }
    return nullptr;
}

}  // namespace

void GiftPanel::addCover(const platform::DisplayObject& background) {
    // A repeated call replaces the cover instead of stacking another.
    if (cover_ && cover_->parent() == this) removeChild(cover_.get());
    // Both colours stay black when the background has no pixels to sample.
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    if (const auto* picture = pictureIn(background); picture && picture->bitmapData()) {
        const auto& data = *picture->bitmapData();
        if (data.width() > 0 && data.height() > 0) {
            top = rowColour(data, 0);
            bottom = rowColour(data, data.height() - 1);
        }
    }
    // Drawn in the panel's units over the visible area as it is now, the gradient running over
    // the picture's own height and padding beyond it; the cover keeps it stretched over the
    // visible area from then on.
    const platform::Rectangle area = stageRef_ ? stageRef_->visibleArea()
                                               : platform::Rectangle{0, 0, platform::Stage::DESIGN_WIDTH,
                                                                     platform::Stage::DESIGN_HEIGHT};
    const platform::Rectangle picture = background.getBounds(this);
    cover_ = platform::make<platform::ScreenCover>();
    auto& g = cover_->graphics();
    // A picture without height would leave the gradient no length, so the area's own is used. A
    // picture at y 100 and 600 high runs it from 100 to 700.
    const double span = picture.height > 0 ? picture.height : area.height;
    const double from = picture.height > 0 ? picture.y : area.y;
    // A linear gradient runs left to right; the quarter turn makes it run from top to bottom.
    g.beginGradientFill(platform::GradientType::Linear, {top, bottom}, {1.0, 1.0}, {0, 255},
                        platform::Graphics::createGradientBox(area.width, span, std::numbers::pi / 2, area.x, from));
    g.drawRect(area.x, area.y, area.width, area.height);
    g.endFill();
    addChildAt(cover_, 0);
}

void GiftPanel::addOpening() {
    // Held weakly because the panel owns opening_: a strong pointer in its callback would close a
    // cycle and keep both alive.
    std::weak_ptr<platform::Object> self = weak_from_this();
    opening_ = platform::make<AnimationScreen>([this, self] {
        // A panel already dropped has nothing left to take the effect off.
        auto keep = self.lock();
        if (keep && opening_) removeChild(opening_.get());
    });
    addChild(opening_);
}

// opening_ stays set after the effect is removed, so its parent is what tells.
bool GiftPanel::openingShown() const { return opening_ && opening_->parent() == this; }

// True for the first caller alone. The flag is set before any teardown work, so a nested call
// turns back.
bool GiftPanel::beginTakeDown() {
    if (takenDown_) return false;
    takenDown_ = true;
    return true;
}

void GiftPanel::stopMoving() {
    // Ended through its own destroy(), which keeps its callback from running.
    if (opening_) opening_->destroy();
    platform::Tween::killTweensOfSubtree(*this);
}

// Grants the one answer, and none once teardown has begun. The flag is set before returning, so
// whatever the caller runs next cannot claim a second.
bool GiftPanel::claimAnswer() {
    if (takenDown_ || answered_) return false;
    answered_ = true;
    return true;
}

}  // namespace gift_system::ui

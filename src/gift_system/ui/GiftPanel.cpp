#include "gift_system/ui/GiftPanel.h"

#include <cmath>

#include "gift_system/ui/AnimationScreen.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

namespace gift_system::ui {

bool GiftPanel::showAll() const {
    return stageRef_ && stageRef_->scaleMode() == platform::StageScaleMode::ShowAll;
}

void GiftPanel::log(std::string_view line) { platform::Log::write(std::string(LOG_PREFIX) + std::string(line)); }

std::vector<const assetsManagement::ImageObject*> GiftPanel::findRequired(
    const assetsManagement::ImageList& images, const std::vector<std::string_view>& keys, std::string_view cantShow) {
    std::vector<const assetsManagement::ImageObject*> found;
    for (const auto key : keys) {
        const assetsManagement::ImageObject* match = nullptr;
        for (const auto& record : images) {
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
    record.image->moveTo(0, 0);
    container->addChild(record.image);
    return container;
}

void GiftPanel::cutToWholePixels(platform::DisplayObject& part) {
    part.moveTo(std::trunc(part.x()), std::trunc(part.y()));
}

void GiftPanel::addOpening() {
    std::weak_ptr<platform::Object> self = weak_from_this();
    opening_ = platform::make<AnimationScreen>([this, self] {
        // A panel already dropped has nothing left to take the effect off.
        auto keep = self.lock();
        if (keep && opening_) removeChild(opening_.get());
    });
    addChild(opening_);
}

bool GiftPanel::openingShown() const { return opening_ && opening_->parent() == this; }

bool GiftPanel::beginTakeDown() {
    if (takenDown_) return false;
    takenDown_ = true;
    return true;
}

void GiftPanel::stopMoving() {
    if (opening_) opening_->destroy();
    platform::Tween::killTweensOfSubtree(*this);
}

bool GiftPanel::claimAnswer() {
    if (takenDown_ || answered_) return false;
    answered_ = true;
    return true;
}

}  // namespace gift_system::ui

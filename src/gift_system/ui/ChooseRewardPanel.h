#pragma once
// The picture of gifts the player taps one of when spending a gift. Only a tap on a coloured
// pixel of the gifts picture counts; the panel has no close button and is left by a pick,
// which it makes at most once.

#include <memory>
#include <string>
#include <string_view>

#include "gift_system/assetsManagement/ImageObject.h"
#include "gift_system/ui/GiftPanel.h"

namespace platform {
class MouseEvent;
class Stage;
}  // namespace platform

namespace gift_system::ui {

class ChooseRewardPanel : public GiftPanel {
public:
    static constexpr std::string_view BACKGROUND = "ChoseRewardBackground";
    static constexpr std::string_view GIFTS = "ChoseRewardGifts";

    static constexpr std::string_view NOT_LOADED = "Images not Loaded Yet : cant show Chose Reward Panel";
    static constexpr std::string_view CANT_SHOW = " : cant show Chose Reward Panel";
    static constexpr std::string_view FORCE_DECONSTRUCT = "ERROR GIFTS : Force deconstruct chose reward";

    [[nodiscard]] std::string className() const override { return "ChooseRewardPanel"; }

    void construct(platform::Stage* stageRef, const assetsManagement::ImageList& images, Callback pick);
    // Takes the panel down: no pick follows. Safe to call twice.
    void deconstruct();

    [[nodiscard]] const std::shared_ptr<platform::Sprite>& background() const { return background_; }
    [[nodiscard]] const std::shared_ptr<platform::Sprite>& gifts() const { return gifts_; }
    [[nodiscard]] bool opening() const { return openingShown(); }
    [[nodiscard]] bool picked() const { return answered(); }

private:
    void onGiftsTap(platform::MouseEvent& event);
    void pickOnce();

    Callback pick_;
    std::shared_ptr<platform::Sprite> background_;
    std::shared_ptr<platform::Sprite> gifts_;
    std::shared_ptr<platform::Bitmap> giftsImage_;
    bool listening_ = false;
};

}  // namespace gift_system::ui

#pragma once
// Shows what the player won: the whole won clip, drawn into a picture and fitted to the panel
// image, over the choose-reward panel. A tap anywhere on it closes it, once.

#include <memory>
#include <string>
#include <string_view>

#include "gift_system/assetsManagement/ImageObject.h"
#include "gift_system/ui/GiftPanel.h"

namespace platform {
class Bitmap;
class MouseEvent;
class Stage;
}  // namespace platform

namespace gift_system::ui {

class RewardPanel : public GiftPanel {
public:
    static constexpr std::string_view BACKGROUND = "RewardBackground";
    static constexpr std::string_view PANEL = "RewardPanel";
    static constexpr std::string_view PICTURE = "RewardPicture";

    static constexpr std::string_view CANT_SHOW = " : cant show Reward Panel";

    [[nodiscard]] std::string className() const override { return "RewardPanel"; }

    // `position` is a GiftPosition value; the picture holds the whole clip whatever its origin.
    void construct(platform::Stage* stageRef, const assetsManagement::ImageList& images,
                   std::shared_ptr<platform::DisplayObject> wonClip, Callback close, std::string position);
    // Takes the panel down: no close follows. Safe to call twice.
    void deconstruct();

    [[nodiscard]] const std::shared_ptr<platform::Sprite>& background() const { return background_; }
    [[nodiscard]] const std::shared_ptr<platform::Sprite>& panel() const { return panel_; }
    // The picture drawn from the won clip; null when the clip had no size.
    [[nodiscard]] const std::shared_ptr<platform::Bitmap>& picture() const { return picture_; }
    [[nodiscard]] bool opening() const { return openingShown(); }
    [[nodiscard]] bool closed() const { return answered(); }

private:
    void drawPicture(const platform::DisplayObject& clip, const std::string& position);
    void fitPicture();
    void onTap(platform::MouseEvent& event);
    void closeOnce();

    Callback close_;
    std::shared_ptr<platform::DisplayObject> wonClip_;
    std::shared_ptr<platform::Sprite> background_;
    std::shared_ptr<platform::Sprite> panel_;
    std::shared_ptr<platform::Bitmap> picture_;
    bool listening_ = false;
};

}  // namespace gift_system::ui

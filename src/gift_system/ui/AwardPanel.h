#pragma once
// The panel that tells the player a daily task (or the daily "Clock") earned gifts. It records
// the award in the gift store as it opens, before anything is drawn, so the award counts even
// when the panel cannot be shown; then it lays out the folder's pictures and offers close,
// claim reward and more gifts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gift_system/assetsManagement/ImageObject.h"
#include "gift_system/ui/GiftPanel.h"

namespace platform {
class Stage;
}

namespace gift_system::data {
class CookieData;
class CookieDataGifts;
}  // namespace gift_system::data

namespace gift_system::ui {

class AwardPanel : public GiftPanel {
public:
    static constexpr std::string_view BACKGROUND = "AwardBackground";
    static constexpr std::string_view PANEL = "AwardPanel";
    static constexpr std::string_view TITLE = "AwardTitle";
    static constexpr std::string_view CLOSE_BTN = "AwardCloseBtn";
    static constexpr std::string_view TASK_PREFIX = "Award";
    static constexpr std::string_view CLAIM_REWARD_BTN = "AwardClaimRewardBtn";
    static constexpr std::string_view MORE_GIFTS_BTN = "AwardMoreGifts";
    static constexpr std::string_view GIFT = "AwardGift";
    static constexpr std::string_view MARK = "AwardX";
    static constexpr std::string_view DIGIT_TWO = "2";
    static constexpr std::string_view DIGIT_THREE = "3";

    static constexpr std::string_view NOT_LOADED = "Images not Loaded Yet : cant show Award Panel";
    static constexpr std::string_view CANT_SHOW = " : cant show Award Panel";
    static constexpr std::string_view TASK_NOT_FOUND = "Task not found! Verify the naming of the tasks!";
    static constexpr std::string_view FORCE_DECONSTRUCT = "ERROR GIFTS : Force deconstruct award";

    [[nodiscard]] std::string className() const override { return "AwardPanel"; }

    void construct(platform::Stage* stageRef, const assetsManagement::ImageList& images, Callback close,
                   std::string awardName, int number, Callback claimReward, Callback moreGifts,
                   std::shared_ptr<data::CookieData> tasksStore, std::shared_ptr<data::CookieDataGifts> gifts);
    // Takes the panel down: no callback fires afterwards. Safe to call twice.
    void deconstruct();

    // The container of a shown part, by its image key (null when the panel does not show it).
    [[nodiscard]] std::shared_ptr<platform::Sprite> part(std::string_view key) const;
    // The image key of the task picture this award looks for.
    [[nodiscard]] std::string taskKey() const { return std::string(TASK_PREFIX) + awardName_; }
    [[nodiscard]] const std::string& awardName() const { return awardName_; }
    [[nodiscard]] int number() const { return number_; }
    // While the opening effect still covers the panel.
    [[nodiscard]] bool opening() const { return openingShown(); }
    using GiftPanel::takenDown;

private:
    struct Part {
        std::string key;
        std::shared_ptr<platform::Sprite> box;
        std::shared_ptr<platform::Bitmap> image;
    };

    void record();
    [[nodiscard]] bool wanted(std::string_view key) const;
    [[nodiscard]] std::vector<std::string_view> alwaysShown() const;
    void layOut();
    void listen();
    void onClose();
    void onClaimReward();
    void onMoreGifts();
    void answer(const Callback& callback);

    Callback close_;
    Callback claimReward_;
    Callback moreGifts_;
    std::string awardName_;
    int number_ = 1;
    std::shared_ptr<data::CookieData> tasksStore_;
    std::shared_ptr<data::CookieDataGifts> gifts_;
    std::vector<Part> parts_;
    bool listening_ = false;
};

}  // namespace gift_system::ui

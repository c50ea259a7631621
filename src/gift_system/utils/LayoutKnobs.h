#pragma once
// The class-wide layout settings of the four gift panels, through which a host moves panel
// parts without new artwork. Each is empty until its setter is called, then holds for every
// later panel of its class for the rest of the run (it may be set before init). Offsets are
// in design pixels, x to the right and y downwards.

#include <optional>

#include "platform/core/StaticReset.h"

namespace gift_system::utils {

class LayoutKnobs {
public:
    struct Offset {
        double moveX = 0.0;
        double moveY = 0.0;
    };
    struct Percent {
        double percent = 0.0;
    };
    struct Gap {
        double y = 0.0;
    };

    struct TaskPanel {
        std::optional<Offset> BackgroundPoz;
        std::optional<Offset> PannelPoz;
        std::optional<Percent> TitlePoz;
        std::optional<Offset> CloseBtnPoz;
        std::optional<Gap> SliderPoz;
        std::optional<Percent> SliderMaskPoz;
    };
    struct AwardPanel {
        std::optional<Offset> BackgroundPoz;
        std::optional<Offset> PannelPoz;
        std::optional<Percent> TitlePoz;
        std::optional<Offset> CloseBtnPoz;
        std::optional<Offset> TaskAwardPoz;
        std::optional<Offset> ClaimRewardBtnPoz;
        std::optional<Offset> MoreGiftsBtnPoz;
        std::optional<Offset> GiftPoz;
        std::optional<Offset> XPoz;
        std::optional<Offset> NumberPoz;
    };
    struct ChooseRewardPanel {
        std::optional<Offset> BackgroundPoz;
        std::optional<Offset> GiftsPoz;
    };
    struct RewardPanel {
        std::optional<Offset> BackgroundPoz;
        std::optional<Offset> myPanelPoz;
        std::optional<Percent> ImagePercent;
    };

    // Setter defaults, and what a panel uses while a percentage was never set.
    static constexpr double TITLE_PERCENT = 25.0;
    static constexpr double MASK_PERCENT = 100.0;
    static constexpr double IMAGE_PERCENT = 100.0;
    // Without a list gap the gap is this share of the first item's height.
    static constexpr double SLIDER_GAP_SHARE = 0.25;

    static inline TaskPanel task;
    static inline AwardPanel award;
    static inline ChooseRewardPanel chooseReward;
    static inline RewardPanel reward;

    static void CHANGE_TASK_BackgroundPoz(double moveX = 0.0, double moveY = 0.0) { task.BackgroundPoz = Offset{moveX, moveY}; }
    static void CHANGE_TASK_PannelPoz(double moveX = 0.0, double moveY = 0.0) { task.PannelPoz = Offset{moveX, moveY}; }
    static void CHANGE_TASK_TitlePoz(double percent = TITLE_PERCENT) { task.TitlePoz = Percent{percent}; }
    static void CHANGE_TASK_CloseBtnPoz(double moveX = 0.0, double moveY = 0.0) { task.CloseBtnPoz = Offset{moveX, moveY}; }
    static void CHANGE_TASK_SliderPoz(double y = 0.0) { task.SliderPoz = Gap{y}; }
    static void CHANGE_TASK_MaskSliderPoz(double percent = MASK_PERCENT) { task.SliderMaskPoz = Percent{percent}; }

    static void CHANGE_AWARD_BackgroundPoz(double moveX = 0.0, double moveY = 0.0) { award.BackgroundPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_PannelPoz(double moveX = 0.0, double moveY = 0.0) { award.PannelPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_TitlePoz(double percent = TITLE_PERCENT) { award.TitlePoz = Percent{percent}; }
    static void CHANGE_AWARD_CloseBtnPoz(double moveX = 0.0, double moveY = 0.0) { award.CloseBtnPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_TaskAwardPoz(double moveX = 0.0, double moveY = 0.0) { award.TaskAwardPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_ClaimRewardBtnPoz(double moveX = 0.0, double moveY = 0.0) { award.ClaimRewardBtnPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_MoreGiftsBtnPoz(double moveX = 0.0, double moveY = 0.0) { award.MoreGiftsBtnPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_GiftPoz(double moveX = 0.0, double moveY = 0.0) { award.GiftPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_XPoz(double moveX = 0.0, double moveY = 0.0) { award.XPoz = Offset{moveX, moveY}; }
    static void CHANGE_AWARD_NumberPoz(double moveX = 0.0, double moveY = 0.0) { award.NumberPoz = Offset{moveX, moveY}; }

    static void CHANGE_CHOOSE_REWARD_BackgroundPoz(double moveX = 0.0, double moveY = 0.0) { chooseReward.BackgroundPoz = Offset{moveX, moveY}; }
    static void CHANGE_CHOOSE_REWARD_GiftPoz(double moveX = 0.0, double moveY = 0.0) { chooseReward.GiftsPoz = Offset{moveX, moveY}; }

    static void CHANGE_REWARD_BackgroundPoz(double moveX = 0.0, double moveY = 0.0) { reward.BackgroundPoz = Offset{moveX, moveY}; }
    static void CHANGE_REWARD_PanelPoz(double moveX = 0.0, double moveY = 0.0) { reward.myPanelPoz = Offset{moveX, moveY}; }
    static void CHANGE_REWARD_ImagePoz(double percent = IMAGE_PERCENT) { reward.ImagePercent = Percent{percent}; }

    // What a panel reads: a percentage or its default, an offset or none.
    [[nodiscard]] static double percentOr(const std::optional<Percent>& knob, double fallback) {
        return knob ? knob->percent : fallback;
    }
    [[nodiscard]] static Offset offsetOf(const std::optional<Offset>& knob) { return knob.value_or(Offset{}); }
    // The list gap: the setting once set (0 gives no gap), else a quarter of the first item.
    [[nodiscard]] static double sliderGap(double firstItemHeight) {
        return task.SliderPoz ? task.SliderPoz->y : firstItemHeight * SLIDER_GAP_SHARE;
    }

    // Back to "never set" (a fresh run).
    static void reset() {
        task = {};
        award = {};
        chooseReward = {};
        reward = {};
    }

private:
    static inline const bool staticsRegistered_ = platform::StaticReset::add("gift_system::utils::LayoutKnobs", [] { reset(); });
};

}  // namespace gift_system::utils

/*
 * Gives the sender and the listeners of each gift event one shared spelling, so a mistyped name
 * fails to compile instead of silently matching nothing.
 */
#pragma once
// The gift module's event strings: every event is a plain event raised on the manager.

#include <string_view>

namespace gift_system {

struct GiftEvents {
    static constexpr std::string_view GIFT_SYSTEM_LOADED = "giftLoaded";
    static constexpr std::string_view DATA_RESETED = "dataReseted";
    // Raised after closeTask, once the chosen name is stored in the manager.
    static constexpr std::string_view TASK_SELECTED = "taskSelected";
    static constexpr std::string_view CLAIM_REWARD_SELECTED = "claimRewardSelected";
    static constexpr std::string_view MORE_GIFTS_SELECTED = "moreGiftsSelected";
    static constexpr std::string_view CLOSE_TASK = "closeTask";
    static constexpr std::string_view CLOSE_AWARD = "closeAward";
    static constexpr std::string_view CLOSE_REWARD = "closeReward";
    static constexpr std::string_view SHOW_AWARD = "showAward";
    static constexpr std::string_view SHOW_TASK = "showTask";
    static constexpr std::string_view SHOW_CHOSE_REWARD = "showChoseReward";
    // Raised after the gift has been taken from the count, and before closeReward even when the
    // panel closes itself while being built.
    static constexpr std::string_view SHOW_REWARD = "showReward";
    static constexpr std::string_view TIME_LEFT_UPDATE = "timeLeftUpdate";
    // Raised just before the time screen is built, so a listener can't yet find the screen on the
    // stage.
    static constexpr std::string_view SHOW_TIME_PANEL = "showTimePanel";
    static constexpr std::string_view CLOSE_TIME_SCREEN = "closeTimeScreen";
};

}  // namespace gift_system

#pragma once
// Random play with the real gift panels of a booted game whose module is online: awards,
// the task panel, the time left with and without the countdown, the choose-reward panel with
// a small clip, taps on the panels' parts, a day passing now and then. Every action that may
// ask the server is followed by a settle, so replies land on a known frame. It also checks the
// module's invariants: at most one panel of each kind on the stage, never fewer than 0 gifts,
// and no loading screen left once nothing is pending.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "gift_system/Gifts_Manager.h"
#include "gift_system/ui/AlertScreen.h"
#include "gift_system/ui/AwardPanel.h"
#include "gift_system/ui/ChooseRewardPanel.h"
#include "gift_system/ui/LoadingScreen.h"
#include "gift_system/ui/RewardPanel.h"
#include "gift_system/ui/TaskPanel.h"
#include "gift_system/ui/TimeScreen.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/GameHarness.h"

namespace monkeytests {

class GiftMonkey {
public:
    using Roll = std::function<int(int)>;

    GiftMonkey(support::GameHarness& game, Roll roll) : game_(game), roll_(std::move(roll)) {}

    // One random gift action; what it may have asked of the server is settled.
    void act() {
        auto& gifts = *DocumentClass::myGifts;
        switch (roll_(10)) {
        case 0: gifts.showAwardPanel(pick(AWARDS), 1 + roll_(3)); break;
        case 1: gifts.showTaskPanel(); break;
        case 2: gifts.getTimeLeft(); break;
        case 3: gifts.getTimeLeftAndShowPanel(); break;
        case 4: gifts.showChooseRewardPanel(smallClip(), roll_(2) ? "center" : "zero"); break;
        case 5:
        case 6:
        case 7: tapPart(); break;
        case 8: game_.advance(200 + roll_(1500)); break;
        default:
            // Now and then a day passes on the server: the next daily check resets the tasks.
            if (roll_(4) == 0) {
                serverClock_ += DAY + 60;
                game_.moveServerClock(serverClock_);
            } else {
                game_.tap(roll_(720), roll_(1280));
            }
            break;
        }
        settle();
    }
    // Taps one of the panels' parts, or anywhere (the countdown, the alert and the reward
    // close on any tap).
    void tapPart() {
        if (!game_.tapName(pick(PARTS))) game_.tap(roll_(720), roll_(1280));
    }
    void settle() { ASSERT_TRUE(game_.settle()) << "a reply did not come"; }

    // The invariants that hold at every frame.
    ::testing::AssertionResult check() const {
        const auto& gifts = *DocumentClass::myGifts;
        if (gifts.getGifts() < 0) return ::testing::AssertionFailure() << "gifts " << gifts.getGifts();
        int award = 0, task = 0, choose = 0, reward = 0, time = 0, alert = 0, loading = 0;
        for (const auto& child : game_.stage().children()) {
            award += std::dynamic_pointer_cast<gift_system::ui::AwardPanel>(child) != nullptr;
            task += std::dynamic_pointer_cast<gift_system::ui::TaskPanel>(child) != nullptr;
            choose += std::dynamic_pointer_cast<gift_system::ui::ChooseRewardPanel>(child) != nullptr;
            reward += std::dynamic_pointer_cast<gift_system::ui::RewardPanel>(child) != nullptr;
            time += std::dynamic_pointer_cast<gift_system::ui::TimeScreen>(child) != nullptr;
            alert += std::dynamic_pointer_cast<gift_system::ui::AlertScreen>(child) != nullptr;
            loading += std::dynamic_pointer_cast<gift_system::ui::LoadingScreen>(child) != nullptr;
        }
        for (int n : {award, task, choose, reward, time, alert, loading}) {
            if (n > 1) {
                return ::testing::AssertionFailure() << "panels on the stage: award " << award << ", task " << task
                                                     << ", choose " << choose << ", reward " << reward << ", time "
                                                     << time << ", alert " << alert << ", loading " << loading;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // With nothing pending, no loading screen outlives its cap.
    ::testing::AssertionResult endsClean() {
        if (!game_.settle()) return ::testing::AssertionFailure() << "a reply did not come";
        game_.advance(6000);
        if (DocumentClass::myGifts->loadingShown()) return ::testing::AssertionFailure() << "a loading screen stayed";
        return check();
    }

private:
    static constexpr long long DAY = 86400;
    inline static const std::vector<std::string> AWARDS{"Clock", "styling", "hair", "fabdresses", "photo", "musicfloor", "nonsense"};
    inline static const std::vector<std::string> PARTS{
        "AwardCloseBtn", "AwardClaimRewardBtn", "AwardMoreGifts", "TaskCloseBtn", "hair",    "styling",
        "photo",         "fabdresses",          "musicfloor",     "fabdressesOk", "hairOk", "ChoseRewardGifts"};

    const std::string& pick(const std::vector<std::string>& from) {
        return from[static_cast<std::size_t>(roll_(static_cast<int>(from.size())))];
    }
    static std::shared_ptr<platform::Sprite> smallClip() {
        auto clip = platform::make<platform::Sprite>();
        clip->graphics().beginFill(0x3366FF);
        clip->graphics().drawRect(-30, -20, 60, 40);
        clip->graphics().endFill();
        return clip;
    }

    support::GameHarness& game_;
    Roll roll_;
    long long serverClock_ = 0;
};

}  // namespace monkeytests

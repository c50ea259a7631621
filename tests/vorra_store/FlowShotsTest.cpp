// The flow as a player sees it, at three device shapes: the wait for the server, the pick screen,
// the flipped prize, the reward popup, the countdown popup and the connection failure, written as pictures beside the test binary
// (shots/vorra_store/WxH/*.png) for a person to look at.

#include "VorraFixture.h"

#include <filesystem>

#include "platform/core/Settings.h"
#include "platform/display/Stage.h"
#include "trelk/will/Core.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/Structure.h"
#include "vorra_store/RewardScreen.h"
#include "vorra_store/WaitPopup.h"

namespace vorratests {

namespace fs = std::filesystem;

namespace {

fs::path shotsFolder(int w, int h) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path base = ec ? fs::temp_directory_path() : exe.parent_path();
    fs::path folder = base / "shots" / "vorra_store" / (std::to_string(w) + "x" + std::to_string(h));
    fs::create_directories(folder, ec);
    return folder;
}

// Whether a display object lies inside the visible area of the device (in stage units).
bool onScreen(const platform::DisplayObject& o, platform::Stage& stage) {
    const auto b = o.getBounds(&stage);
    const double scale = std::min(stage.fullScreenWidth() / 720.0, stage.fullScreenHeight() / 1280.0);
    const double visibleW = stage.fullScreenWidth() / scale;
    const double visibleH = stage.fullScreenHeight() / scale;
    const double left = (720 - visibleW) / 2;
    const double top = (1280 - visibleH) / 2;
    return b.x >= left - 0.5 && b.y >= top - 0.5 && b.right() <= left + visibleW + 0.5 &&
           b.bottom() <= top + visibleH + 0.5;
}

}  // namespace

TEST_F(VorraTest, ShotsOfTheWholeFlow) {
    for (auto [w, h] : {std::pair{720, 1280}, {1280, 720}, {600, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        support::GameHarness::Options o;
        o.deviceWidth = w;
        o.deviceHeight = h;
        boot(o);
        handPrizes();
        const fs::path folder = shotsFolder(w, h);
        game->frames(2);

        // Waiting for the server's date.
        store().startRoulette();
        game->advance(700);
        EXPECT_TRUE(game->screenshot((folder / "0-please-wait.png").string()));

        // The reward is due on a first start: the boxes to pick from.
        ASSERT_TRUE(game->settle());
        game->advance(600);
        ASSERT_EQ(screenShown(), "pick");
        for (const auto& prize : prizes) EXPECT_TRUE(onScreen(*prize->clip, game->stage()));
        EXPECT_TRUE(game->screenshot((folder / "1-pick.png").string()));

        // The second box flips open as the screen fades.
        tapPrize(1);
        game->advance(300);
        EXPECT_TRUE(game->screenshot((folder / "2-flipped.png").string()));

        // The reward popup over the reward screen.
        game->advance(1700);
        ASSERT_EQ(screenShown(), "reward");
        auto reward = std::dynamic_pointer_cast<vorra_store::RewardScreen>(store().structure->screenManager->currentScreen);
        ASSERT_TRUE(reward && reward->popup());
        EXPECT_TRUE(onScreen(*reward->popup()->container, game->stage()));
        EXPECT_TRUE(game->screenshot((folder / "3-reward.png").string()));
        game->tap(40, 40);
        game->advance(800);
        // The host closes its boxes again before the next start.
        for (const auto& prize : prizes) prize->clip->gotoAndStop(1);

        // Started again the same day: the countdown to the next pick.
        startAndSettle();
        ASSERT_TRUE(flow().waitPopup());
        auto& popup = *flow().waitPopup();
        EXPECT_TRUE(onScreen(*popup.background, game->stage()));
        EXPECT_TRUE(onScreen(*popup.x_mark, game->stage()));
        EXPECT_LE(popup.titleText->textWidth(), popup.titleText->width());
        EXPECT_LE(popup.titleText->textHeight(), popup.background->height());
        EXPECT_EQ(countdownText().substr(0, 18), "Daily Reward\nWait:");
        game->advance(1100);
        EXPECT_TRUE(game->screenshot((folder / "4-countdown.png").string()));
        // No server: the connection failure.
        store().closeRoulette();
        game->advance(1200);
        platform::Settings::current().set(platform::Settings::REWARD_SERVER, "http://127.0.0.1:1");
        startAndSettle();
        ASSERT_TRUE(flow().failurePopup());
        EXPECT_TRUE(onScreen(*flow().failurePopup()->background, game->stage()));
        EXPECT_TRUE(game->screenshot((folder / "5-connection-failed.png").string()));
        for (auto name : {"1-pick.png", "2-flipped.png", "3-reward.png", "4-countdown.png"})
            EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
}

}  // namespace vorratests

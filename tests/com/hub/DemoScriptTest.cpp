#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/screens/AlertPannel.h"
#include "com/screens/mainScreen.h"
#include "gift_system/Gifts_Manager.h"
#include "platform/host/ScriptRunner.h"
#include "support/GameHarness.h"

namespace {

struct Device {
    int w, h;
};

class DemoScriptOnScreen : public ::testing::TestWithParam<Device> {};

// The demo that `make run` plays without a display walks the main road by instance names: it
// must keep finding them as the screens change, with the served ads filling as they do there,
// on a phone, a landscape screen and a tablet (the banner at the top covers nothing it taps).
TEST_P(DemoScriptOnScreen, WalksTheMainRoadToItsLastPicture) {
    support::GameHarness::Options o;
    o.deviceWidth = GetParam().w;
    o.deviceHeight = GetParam().h;
    o.gifts = true;
    o.ads = true;
    o.promotion = true;
    o.installedApps = {"air.com.veraziduda.petvet", "air.com.veraziduda.snowqueen"};
    support::GameHarness game(o);
    const auto out = game.folder() / "out";
    platform::ScriptRunner runner(game.host(), out.string());
    const auto result = runner.runFile(std::string(ZZ_SOURCE_DIR) + "/assets/scripts/demo.txt");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_FALSE(runner.shots().empty());
    EXPECT_TRUE(std::filesystem::exists(runner.shots().back()));
    // Every daily task done, the last one the hair salon: the village shows the countdown.
    EXPECT_EQ(game.gameState(), "villageScreen");
    auto doc = game.rootAs<DocumentClass>();
    ASSERT_TRUE(doc && doc->hub()->myVillageScreen);
    EXPECT_TRUE(doc->hub()->myVillageScreen->alertPannel);
    EXPECT_EQ(DocumentClass::myGifts->getTasksNumber(), std::optional<int>(0));
    // The promo came up on the title screen; a tile opened its store page and, where the More
    // Games grid shows its last row (not in the landscape window of one row), Pet Vet was started.
    EXPECT_TRUE(std::filesystem::exists(out / "demo-01b-promo.png"));
    if (GetParam().h > GetParam().w) {
        EXPECT_EQ(game.installedApps().launched(), std::vector<std::string>{"air.com.veraziduda.petvet"});
    }
    ASSERT_FALSE(game.openedLinks().empty());
    EXPECT_EQ(game.openedLinks().front(), "market://details?id=air.com.veraziduda.rainbowhair");
}

INSTANTIATE_TEST_SUITE_P(PhoneLandscapeAndTablet, DemoScriptOnScreen,
                         ::testing::Values(Device{720, 1280}, Device{1280, 720}, Device{600, 800}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The landscape script, on a 1280 x 720 screen with the served ads and the promotion: taps
// beside the panels reach nothing, and it ends in the styling salon with the lips brush out.
TEST(DemoScript, TheWideScreenScriptPlaysToItsLastPicture) {
    support::GameHarness::Options o;
    o.gifts = true;
    o.ads = true;
    o.promotion = true;
    o.deviceWidth = 1280;
    o.deviceHeight = 720;
    support::GameHarness game(o);
    const auto out = game.folder() / "out";
    platform::ScriptRunner runner(game.host(), out.string());
    const auto result = runner.runFile(std::string(ZZ_SOURCE_DIR) + "/assets/scripts/wide.txt");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(runner.shots().size(), 8u);
    EXPECT_TRUE(std::filesystem::exists(runner.shots().back()));
    EXPECT_EQ(game.gameState(), "makeupScreen");
}

}  // namespace

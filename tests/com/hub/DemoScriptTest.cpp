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

// The demo that `make run` plays without a display walks the main road by instance names: it
// must keep finding them as the screens change, with the served ads filling as they do there.
TEST(DemoScript, WalksTheMainRoadToItsLastPicture) {
    support::GameHarness::Options o;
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
    // The promo came up on the title screen; a tile opened its store page and Pet Vet was started.
    EXPECT_TRUE(std::filesystem::exists(out / "demo-01b-promo.png"));
    EXPECT_EQ(game.installedApps().launched(), std::vector<std::string>{"air.com.veraziduda.petvet"});
    ASSERT_FALSE(game.openedLinks().empty());
    EXPECT_EQ(game.openedLinks().front(), "market://details?id=air.com.veraziduda.unicornmakeover");
}

// The landscape script, on a 1280 x 720 screen without the served ads (their banner would lie
// over the salons' rows there): taps beside the panels reach nothing, and it ends in the styling
// salon with the lips brush out.
TEST(DemoScript, TheWideScreenScriptPlaysToItsLastPicture) {
    support::GameHarness::Options o;
    o.gifts = true;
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

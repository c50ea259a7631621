/*
 * Starts runs of the test harness and checks what the other tests lean on: a private data folder,
 * stores that outlive a reboot, statics put back to launch values, and services that record what
 * the game asks of them. The tests build the harness without the document and reach the game
 * through its accessors or through the platform's own current() objects. Destroying the harness
 * ends a run, while reboot() begins a new one on the same stores.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "com/data/Repository.h"
#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/screens/simonGameScreen.h"
#include "com/sounds/FxSound.h"
#include "com/utils/CustomSliderVertical.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/device/Gallery.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/net/LinkOpener.h"
#include "platform/storage/SharedObject.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using com::data::Repository;

namespace {
support::GameHarness::Options bareRuntime() {
    support::GameHarness::Options o;
    o.document = false;
    return o;
}
}  // namespace

TEST(GameHarness, EachRun_GetsAFreshDataFolderThatIsRemovedAfterwards) {
    // Declared outside the block so the path outlives the harness, whose destruction at the
    // closing brace is what removes the folder.
    fs::path folder;
    {
        support::GameHarness game(bareRuntime());
        folder = game.folder();
        auto store = game.store("harness-check");
        store->set("a", 1);
        ASSERT_TRUE(store->flush());
        EXPECT_TRUE(fs::exists(game.dataDir() / "harness-check.json"));
    }
    EXPECT_FALSE(fs::exists(folder));
    // A second harness must get another folder, and a store name the first one flushed must read
    // as empty there.
    support::GameHarness other(bareRuntime());
    EXPECT_NE(other.folder(), folder);
    EXPECT_EQ(other.flushedStore("harness-check").size(), 0u);
}

TEST(GameHarness, ASecondRun_KeepsTheStoresAndStartsTheStaticsOver) {
    support::GameHarness game(bareRuntime());
    auto store = game.store("harness-check");
    store->set("runs", 1);
    ASSERT_TRUE(store->flush());
    // Set after the flush, so the reboot has to lose it, while "runs" was flushed and has to
    // survive.
    store->set("unflushed", true);
    Repository::GAME_STATE = "villageScreen";
    com::sounds::FxSound::PlaySound("gameSoundMp3");

    game.reboot();
    // The store is asked for again after the reboot, because the pointer taken earlier belongs to
    // the run that ended.
    EXPECT_EQ(game.store("harness-check")->get("runs").toInt(), 1);
    EXPECT_FALSE(game.store("harness-check")->has("unflushed"));
    EXPECT_EQ(game.gameState(), "spa");
    EXPECT_FALSE(com::sounds::FxSound::player().isLooping("gameSoundMp3"));
    EXPECT_TRUE(game.sounds().empty());
}

// The harness knows no class by name: each registers the reset of its statics beside them.
TEST(GameHarness, ANewRun_FindsEveryRegisteredClassStaticAtItsLaunchValue) {
    support::GameHarness game(bareRuntime());
    // The statics are first moved off their launch values, for example wr from 720 to 1000 and
    // topLimit from 344 to 12; otherwise a reset that never ran would still pass.
    codeIgniter::fromIntro = false;
    DocumentClass::wr = 1000;
    com::screens::simonGameScreen::endPannelIsOn = true;
    com::utils::CustomSliderVertical::topLimit = 12;
    gift_system::utils::LayoutKnobs::CHANGE_TASK_SliderPoz(10);
    gift_system::utils::PublicMethods::createRations(720, 1280, 1280, 720);
    Repository::showMG = true;

    game.reboot();
    EXPECT_TRUE(codeIgniter::fromIntro);
    EXPECT_DOUBLE_EQ(DocumentClass::wr, 720);
    EXPECT_FALSE(com::screens::simonGameScreen::endPannelIsOn);
    EXPECT_DOUBLE_EQ(com::utils::CustomSliderVertical::topLimit, 344);
    EXPECT_FALSE(gift_system::utils::LayoutKnobs::task.SliderPoz);
    EXPECT_DOUBLE_EQ(gift_system::utils::PublicMethods::ratio, 1.0);
    EXPECT_FALSE(gift_system::utils::PublicMethods::arrangeByWidth);
    EXPECT_FALSE(Repository::showMG);
    // The names are checked as well because MusicSound has no value tested above. Further
    // registered names do no harm, since the loop looks for these nine and ignores the rest.
    const auto names = platform::StaticReset::names();
    for (const char* name : {"DocumentClass", "codeIgniter", "com::data::Repository", "com::sounds::FxSound",
                             "com::sounds::MusicSound", "com::screens::simonGameScreen",
                             "com::utils::CustomSliderVertical", "gift_system::utils::LayoutKnobs",
                             "gift_system::utils::PublicMethods"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(GameHarness, TheRunHasTheChosenDeviceAndRecordingServices) {
    support::GameHarness::Options o = bareRuntime();
    o.deviceWidth = 600;
    o.deviceHeight = 800;
    support::GameHarness game(o);
    EXPECT_EQ(game.stage().fullScreenWidth(), 600);
    EXPECT_EQ(game.stage().fullScreenHeight(), 800);

    // The call goes through current(), as game code would make it, and must both succeed and show
    // up in the harness's list.
    ASSERT_TRUE(platform::LinkOpener::current().open("market://details?id=air.veraziduda.brisomel"));
    EXPECT_EQ(game.openedLinks().size(), 1u);
    platform::BitmapData picture(4, 4, false, 0xffffffff);
    ASSERT_TRUE(platform::Gallery::current().addBitmap(picture));
    EXPECT_EQ(game.pictures().size(), 1u);
    EXPECT_EQ(platform::Settings::current().get(platform::Settings::PICTURES_DIR), game.picturesDir().string());
}

TEST(GameHarness, TheSameSeed_GivesTheSameRandomNumbers) {
    double first = 0;
    {
        support::GameHarness game(bareRuntime());
        // The value is copied out and the first harness ends before the second starts, so the two
        // runs never overlap. Both use the same options and hence the same seed.
        first = platform::Random::next();
    }
    support::GameHarness again(bareRuntime());
    EXPECT_EQ(platform::Random::next(), first);
}

TEST(GameHarness, TheContentServer_AnswersOnLoopback) {
    support::GameHarness game(bareRuntime());
    if (game.serverAddress().empty()) GTEST_SKIP() << "content-server is not built beside the tests";
    // rfind with position 0 matches at the start or not at all, so this is a prefix test that
    // leaves the port open.
    EXPECT_EQ(game.serverAddress().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(platform::Settings::current().get(platform::Settings::SERVER), game.serverAddress());
}

TEST(GameHarness, FindAndTapName_ReachTheTopmostVisibleObjectOfAPath) {
    support::GameHarness game(bareRuntime());
    auto makeBox = [](const std::string& name, double x) {
        auto s = platform::make<platform::Sprite>();
        s->setName(name);
        s->graphics().beginFill(0xff0000);
        s->graphics().drawRect(0, 0, 50, 50);
        s->setX(x);
        return s;
    };
    auto panel = makeBox("panel", 0);
    // Two children share a name. The one at x 0 is made invisible and the one at x 200 is added
    // later, so find must pass over the first, while findAll still counts both.
    auto hidden = makeBox("okBtn", 0);
    auto shown = makeBox("okBtn", 200);
    panel->addChild(hidden);
    panel->addChild(shown);
    hidden->setVisible(false);
    game.stage().addChild(panel);
    int taps = 0;
    shown->addEventListener("click", [&](platform::Event&) { ++taps; });

    EXPECT_EQ(game.find("panel.okBtn"), shown);
    EXPECT_EQ(game.findAll("okBtn").size(), 2u);
    EXPECT_EQ(game.find("panel.nothing"), nullptr);
    EXPECT_TRUE(game.tapName("panel.okBtn"));
    EXPECT_EQ(taps, 1);
    // A name that matches nothing gives false.
    EXPECT_FALSE(game.tapName("nothing"));
}

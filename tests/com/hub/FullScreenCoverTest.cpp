// On screens wider or taller than the canvas every full-screen cover spans the whole visible
// area and takes every press there: a tap beside a gift panel, the store panel, an alert, the
// quit question or the moving curtains never reaches the game beneath.

#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "com/screens/shopScreen.h"
#include "gift_system/ui/AlertScreen.h"
#include "gift_system/ui/AwardPanel.h"
#include "gift_system/ui/ChooseRewardPanel.h"
#include "gift_system/ui/RewardPanel.h"
#include "gift_system/ui/TaskPanel.h"
#include "platform/display/InputDispatcher.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Stage.h"
#include "platform/events/Keyboard.h"
#include "platform/library/Library.h"

namespace hubtests {

using com::data::Repository;
using platform::DisplayObject;

namespace {

struct Device {
    int w, h;
};

std::string deviceName(const ::testing::TestParamInfo<Device>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

}  // namespace

class FullScreenCoverTest : public HubTest, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {}
    // The run on the device, with the gift module online or kept offline (no panel comes up by itself).
    void boot(bool giftsOnline) {
        support::GameHarness::Options o;
        o.deviceWidth = GetParam().w;
        o.deviceHeight = GetParam().h;
        o.gifts = giftsOnline;
        game = std::make_unique<support::GameHarness>(o);
        road = std::make_unique<comtests::GiftSteps>(*game);
        road->listen();
    }

    // The corners, the middle of each edge and the centre of the visible area, and the middle
    // of the bands beside the canvas.
    [[nodiscard]] std::vector<platform::Point> probes() {
        const auto a = game->stage().visibleArea();
        const double l = a.x + 2, r = a.right() - 2, t = a.y + 2, b = a.bottom() - 2;
        const double cx = a.x + a.width / 2, cy = a.y + a.height / 2;
        return {{l, t}, {r, t}, {l, b}, {r, b}, {cx, t}, {cx, b}, {l, cy}, {r, cy}, {cx, cy},
                {(a.x + 0) / 2, cy}, {(a.right() + 720) / 2, cy}, {cx, (a.y + 0) / 2}, {cx, (a.bottom() + 1280) / 2}};
    }

    // Every probe lands on the owner or something inside it.
    ::testing::AssertionResult takesEveryPress(const DisplayObject* owner) {
        if (!owner) return ::testing::AssertionFailure() << "nothing is up";
        for (const auto p : probes()) {
            auto hit = platform::InputDispatcher::hitTarget(game->stage(), p);
            const DisplayObject* at = hit.get();
            while (at && at != owner) at = at->parent();
            if (!at) {
                return ::testing::AssertionFailure() << "a press at " << p.x << ", " << p.y << " reaches "
                                                     << (hit ? hit->name() + " (" + hit->className() + ")" : "the stage");
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The stage point in the band beside the canvas that the device has (left or top).
    [[nodiscard]] platform::Point besideTheCanvas() {
        const auto a = game->stage().visibleArea();
        if (a.x < -1) return {a.x / 2, 640};
        return {360, a.y / 2};
    }
};

TEST_P(FullScreenCoverTest, GiftPanelsAndTheirBackgroundsCoverTheScreen) {
    boot(true);
    ASSERT_TRUE(road->clockAwardUp());
    game->advance(comtests::GiftSteps::OPENING_MS);
    EXPECT_TRUE(takesEveryPress(gifts().awardPanel().get())) << "award";
    ASSERT_TRUE(road->closeAward());
    toVillage();

    // The task list over the village: a tap beside it, or on its background, opens nothing.
    ASSERT_TRUE(road->openTaskPanel());
    EXPECT_TRUE(takesEveryPress(gifts().taskPanel().get())) << "task list";
    for (const auto p : {besideTheCanvas(), platform::Point{360, 20}}) {
        game->tap(p.x, p.y);
        game->frames(3);
        EXPECT_EQ(Repository::GAME_STATE, "villageScreen");
        EXPECT_TRUE(gifts().taskPanel());
    }
    ASSERT_TRUE(game->tapName("TaskCloseBtn"));
    game->frames(2);

    // The store, its gifts to pick from and the prize.
    hub()->openStorePanel();
    game->frames(2);
    EXPECT_TRUE(takesEveryPress(hub()->myStorePanel.get())) << "store";
    ASSERT_TRUE(game->tapName("dailyBtn"));
    ASSERT_TRUE(game->settle());
    game->advance(comtests::GiftSteps::OPENING_MS);
    EXPECT_TRUE(takesEveryPress(gifts().chooseRewardPanel().get())) << "choose a gift";
    ASSERT_TRUE(game->tapColouredPixel("ChoseRewardGifts"));
    game->advance(comtests::GiftSteps::OPENING_MS);
    ASSERT_TRUE(gifts().rewardPanel());
    EXPECT_TRUE(takesEveryPress(gifts().rewardPanel().get())) << "prize";
    // The cover carries the background on: its colours at the edge of the picture match.
    const auto cover = gifts().rewardPanel()->cover();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->getBounds(&game->stage()).width, game->stage().visibleArea().width);
    // A tap anywhere on the prize, the margins too, closes it, as a tap on its background does.
    const auto beside = besideTheCanvas();
    game->tap(beside.x, beside.y);
    game->frames(2);
    EXPECT_FALSE(gifts().rewardPanel());
    EXPECT_TRUE(hub()->myStorePanel);
}

TEST_P(FullScreenCoverTest, TheLoadingScreenCoversTheScreen) {
    boot(true);
    ASSERT_TRUE(road->online());
    toVillage();
    // The loading screen stays up while the server's answer is held back.
    ASSERT_TRUE(game->holdServerTime(true));
    gifts().showTaskPanel();
    game->advance(700);
    std::shared_ptr<DisplayObject> loading;
    for (int i = 0; i < game->stage().numChildren(); ++i) {
        if (game->stage().getChildAt(i)->className() == "LoadingScreen") loading = game->stage().getChildAt(i);
    }
    ASSERT_TRUE(loading);
    EXPECT_TRUE(takesEveryPress(loading.get())) << "loading";
    ASSERT_TRUE(game->holdServerTime(false));
    ASSERT_TRUE(road->taskPanelUp());
}

TEST_P(FullScreenCoverTest, TheNoConnectionAlertCoversTheScreen) {
    boot(false);
    toVillage();
    gifts().showTaskPanel();
    game->frames(3);
    ASSERT_TRUE(gifts().alertScreen());
    EXPECT_TRUE(takesEveryPress(gifts().alertScreen().get())) << "alert";
}

TEST_P(FullScreenCoverTest, TheQuitQuestionAndTheFoldOutMenuCoverTheScreen) {
    boot(false);
    game->frames(2);
    game->key(platform::Keyboard::BACK);
    game->frames(2);
    ASSERT_TRUE(hub()->quitConfirmation());
    EXPECT_TRUE(takesEveryPress(hub()->quitConfirmation().get())) << "quit on the title screen";
    ASSERT_TRUE(game->tapName("noBtn"));
    game->frames(2);

    toVillage();
    ASSERT_TRUE(game->tapName("menuBtn"));
    game->advance(600);
    EXPECT_TRUE(takesEveryPress(hub()->myVillageScreen->findByName("menuButoane").get())) << "open menu";
    ASSERT_TRUE(game->tapName("menuBtn"));
    game->advance(600);

    game->key(platform::Keyboard::BACK);
    game->frames(2);
    ASSERT_TRUE(hub()->quitConfirmation());
    EXPECT_TRUE(takesEveryPress(hub()->quitConfirmation().get())) << "back to the title?";
}

TEST_P(FullScreenCoverTest, TheCurtainsTakeEveryPressWhileTheyMove) {
    boot(false);
    toVillage();
    throughBuilding("dressSalon");
    ASSERT_TRUE(hub()->myDressupScreen);
    ASSERT_TRUE(game->tapName("backBtn"));
    game->frames(10);
    auto curtains = game->find("tranzition_mc");
    ASSERT_TRUE(curtains);
    EXPECT_TRUE(Repository::transitionIsOpen);
    EXPECT_TRUE(takesEveryPress(curtains.get())) << "closing";
    game->frames(40);  // the village opens under its own curtains
    ASSERT_TRUE(hub()->myVillageScreen);
    auto opening = hub()->myVillageScreen->findByName("transition_mc");
    EXPECT_TRUE(takesEveryPress(opening.get())) << "opening";
    game->frames(60);
    EXPECT_FALSE(Repository::transitionIsOpen);
    // Parted, they take nothing: a tap reaches the village again.
    auto hit = platform::InputDispatcher::hitTarget(game->stage(), {360, 640});
    for (const DisplayObject* at = hit.get(); at; at = at->parent()) EXPECT_NE(at, opening.get());
}

// The art's own covers, as each screen places them: dims behind boxes and questions (the
// fold-out menu's, which shows only while the menu is open, is above).
TEST_P(FullScreenCoverTest, EveryDimOfTheArtCoversTheScreen) {
    struct Case {
        std::string symbol, cover;  // the cover's path inside the symbol ("" for an unnamed first child)
    };
    const std::vector<Case> cases = {
        {"confirmQuitScreenGame", ""}, {"ComingSoonPopup", ""}, {"loadingHolder1", ""},    {"shopScreen", ""},
        {"AlertPannel", "background"}, {"ShopTasksAlert", "background"}, {"PhotoTutorial", ""}, {"PhotoRemoveAll", ""},
        {"confirmQuitScreen", ""},     {"PlayerSelectScreen", "blackScreen"}, {"SimonGameScreen", "blackMask_mc"},
    };
    boot(false);
    game->frames(2);
    for (const auto& c : cases) {
        auto made = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(platform::Library::current().create(c.symbol));
        ASSERT_TRUE(made) << c.symbol;
        auto cover = c.cover.empty() ? made->getChildAt(0) : made->findByName(c.cover);
        ASSERT_TRUE(std::dynamic_pointer_cast<platform::ScreenCover>(cover)) << c.symbol << " " << c.cover;
        cover->setVisible(true);
        made->moveTo(-72, 30);  // as a screen or a menu shifted for a wide screen places it
        game->stage().addChild(made);
        const auto area = game->stage().visibleArea();
        const auto bounds = cover->getBounds(&game->stage());
        EXPECT_NEAR(bounds.x, area.x, 1e-6) << c.symbol;
        EXPECT_NEAR(bounds.width, area.width, 1e-6) << c.symbol;
        EXPECT_NEAR(bounds.y, area.y, 1e-6) << c.symbol;
        EXPECT_NEAR(bounds.height, area.height, 1e-6) << c.symbol;
        EXPECT_TRUE(takesEveryPress(made.get())) << c.symbol;
        game->frames(1);
        game->stage().removeChild(made);
    }
}

INSTANTIATE_TEST_SUITE_P(WiderAndTaller, FullScreenCoverTest,
                         ::testing::Values(Device{1280, 720}, Device{600, 800}, Device{360, 750}, Device{720, 1280}),
                         deviceName);

}  // namespace hubtests

// What building the store module at start-up leaves behind: its named store with the date of
// the last pick, and an idle framework instance on the stage above the game.

#include "VorraFixture.h"

#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "trelk/force/DataManager.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "trelk/will/Core.h"
#include "trelk/will/Structure.h"

namespace vorratests {

using platform::Value;
using trelk::force::DateObject;

TEST_F(VorraTest, FirstRunWritesTheDefaultDate_LaterRunsKeepWhatIsStored_NullIsReplaced) {
    // First run: written and flushed at construction.
    auto first = flushedDate();
    // Asserted, not just expected, because the next line dereferences the date; a missing one ends
    // the test here.
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isEqual(DateObject(0, 0, 0, 4, 5, 2000))) << first->toString();
    // Reads the raw record from the flushed store to check its form as well: each of the six
    // fields must be an integer.
    const Value record = game->flushedStore(STORE).get(KEY);
    for (auto field : {"hour", "minutes", "seconds", "day", "month", "year"}) EXPECT_TRUE(record.get(field).isInt()) << field;

    // A later run leaves a stored date alone.
    writeStoredDate(DateObject(9, 8, 7, 6, 5, 2031).toRecord());
    // Reboot builds the module again over the same storage, so this is the path of a later start.
    // The stored date differs from the default in every value but the 5, which makes an overwrite
    // easy to see.
    game->reboot();
    auto later = flushedDate();
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->isEqual(DateObject(9, 8, 7, 6, 5, 2031))) << later->toString();

    // A null counts as nothing stored.
    writeStoredDate(Value(nullptr));
    game->reboot();
    auto replaced = flushedDate();
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->isEqual(DateObject(0, 0, 0, 4, 5, 2000))) << replaced->toString();
}

TEST_F(VorraTest, FacadeKeepsItsSizeAndPutsItsInstanceOnTheStageAboveTheGame) {
    EXPECT_EQ(store().gameID, "zar.udirarevedud");
    EXPECT_EQ(store().width, 720);
    EXPECT_EQ(store().height, 1280);
    EXPECT_FALSE(store().landscape);
    EXPECT_FALSE(store().isRouletteReady);
    EXPECT_FALSE(store().isRouletteActive());
    ASSERT_TRUE(store().structure);
    auto& stage = game->stage();
    EXPECT_EQ(store().structure->parent(), &stage);
    // A higher child index is drawn later, so the instance lies above the game's root.
    EXPECT_GT(stage.getChildIndex(store().structure), stage.getChildIndex(game->root()));
    // Facade and instance share one data manager, and the instance's extra leads back to the same
    // facade object, not to a copy.
    EXPECT_EQ(store().structure->dataManager, store().dataManager);
    EXPECT_EQ(store().dataManager->storeName(), STORE);
    EXPECT_EQ(store().structure->extra.as<vorra_store::VORRAStore>().get(), &store());
    EXPECT_EQ(store().structure->pillar->baseGameWidth, 720);
    EXPECT_EQ(store().structure->pillar->baseGameHeight, 1280);
}

// The stage shows all of the canvas, centred: the root's correction makes its game area the
// visible area and moves its origin to that area's top-left corner.
TEST(VorraStage, RootIsFittedToTheVisibleAreaOfEveryDevice) {
    struct Case {
        int w, h;
        int gameWidth, gameHeight;
        double x, y;
    };
    // The scale is the smaller of width / 720 and height / 1280, and the visible area is the
    // device size divided by it. For 1280 x 720 that is 0.5625, so the area is 2276 wide (2275.6
    // rounded) and 1280 high; the extra width is halved to both sides, (720 - 2276) / 2 = -778.
    // For 360 x 750 the scale is 0.5, the height 1500 and y -110.
    const Case cases[] = {{720, 1280, 720, 1280, 0, 0}, {1280, 720, 2276, 1280, -778, 0}, {600, 800, 960, 1280, -120, 0},
                          {360, 750, 720, 1500, 0, -110}};
    for (const auto& c : cases) {
        support::GameHarness::Options o;
        o.deviceWidth = c.w;
        o.deviceHeight = c.h;
        // The device size is an option of the harness, so each case builds a new game; the static
        // facade is read after that and belongs to this game.
        support::GameHarness game(o);
        auto& root = *DocumentClass::vorraStore->structure->pillar;
        EXPECT_TRUE(root.isInitiated);
        EXPECT_EQ(root.gameWidth, c.gameWidth) << c.w << "x" << c.h;
        EXPECT_EQ(root.gameHeight, c.gameHeight) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(root.x(), c.x) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(root.y(), c.y) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(root.minRatio, 1.0) << c.w << "x" << c.h;
    }
}

TEST_F(VorraTest, IdleInstanceDrawsNothingAndEveryPressReachesTheGame) {
    game->frames(2);
    auto& structure = *store().structure;
    // Bounds in the instance's own space don't depend on where it is placed; empty means that
    // nothing in it has a drawn area.
    EXPECT_TRUE(structure.getBounds(&structure).isEmpty());
    int pressesBelow = 0;
    game->root()->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&](platform::Event&) { ++pressesBelow; });
    int pressesOnInstance = 0;
    structure.addEventListener(platform::MouseEvent::MOUSE_DOWN, [&](platform::Event&) { ++pressesOnInstance; });
    // One point in the middle and two near opposite corners, so a covering layer would be noticed
    // at the edges too. Each tap gives one press on the game's root.
    for (auto [x, y] : {std::pair{360.0, 640.0}, {10.0, 10.0}, {700.0, 1270.0}}) game->tap(x, y);
    EXPECT_EQ(pressesBelow, 3);
    EXPECT_EQ(pressesOnInstance, 0);
}

TEST_F(VorraTest, StartOrCloseBeforeThePrizesAreHandedOverOnlyLogs) {
    platform::LogCapture log;
    store().startRoulette();
    store().closeRoulette();
    // Each of the two calls logs the message once. Nothing is remembered for later either: after
    // three more frames no screen is shown and no event has been sent.
    EXPECT_EQ(log.count(vorra_store::VORRAStore::NOT_READY), 2);
    EXPECT_FALSE(store().isRouletteActive());
    EXPECT_FALSE(flow().requesting());
    game->frames(3);
    EXPECT_EQ(screenShown(), "");
    EXPECT_TRUE(events.empty());
}

TEST_F(VorraTest, HardcodedSizesMakeTheRootOneToOne) {
    // The arguments are width, height, x and y. Base size and actual size become the same, so all
    // ratios are 1 and no fitting to the device is left.
    store().hardcodeSizes(800, 600, 10, 20);
    auto& root = *store().structure->pillar;
    EXPECT_EQ(root.baseGameWidth, 800);
    EXPECT_EQ(root.gameWidth, 800);
    EXPECT_EQ(root.gameHeight, 600);
    EXPECT_DOUBLE_EQ(root.x(), 10);
    EXPECT_DOUBLE_EQ(root.y(), 20);
    EXPECT_DOUBLE_EQ(root.ratioX, 1);
    EXPECT_DOUBLE_EQ(root.ratioY, 1);
    EXPECT_DOUBLE_EQ(root.minRatio, 1);
}

TEST_F(VorraTest, InstanceCanMoveToAnotherParentAndLeaveIt) {
    auto holder = platform::make<platform::Sprite>();
    // The instance is on the stage at this point; adding it to the holder takes it from there,
    // since a display object has one parent at a time.
    store().addAsChild(holder.get());
    EXPECT_EQ(store().structure->parent(), holder.get());
    store().removeAsChild();
    EXPECT_EQ(store().structure->parent(), nullptr);
    store().removeAsChild();  // no parent: nothing
}

}  // namespace vorratests

// The village's taps: the routing table through the hub, overlapping boxes, a miss, a hub
// lacking an operation, leaving once, the first-visit sweep and its input lock, and teardown.

#include <string>
#include <vector>

#include "VillageFixture.h"
#include "com/screens/cleanupScreen.h"
#include "com/screens/dressupScreen.h"
#include "com/screens/photoScreen.h"
#include "com/screens/playerSelectScreen.h"
#include "com/screens/shopScreen.h"
#include "com/screens/simonGameScreen.h"
#include "gift_system/GiftEvents.h"
#include "platform/core/Log.h"
#include "platform/library/Library.h"
#include "tranzitionAnim.h"
#include "trelk/wit/SlideController.h"

namespace villagetests {

using com::data::Repository;
using com::screens::mainScreen;

namespace {

// Drags the panorama by dx and lets the follow tweens land.
void pan(support::GameHarness& game, double dx) {
    // A drag to the left starts near the right edge and one to the right near the left edge, to
    // leave room for the movement: -700 runs from 700 to 0, and 700 runs from 20 to 720.
    const double from = dx < 0 ? 700 : 20;
    game.drag(from, 700, from + dx, 700, 8);
    game.advance(500);
}

}  // namespace

// Runs each row on a fresh game and checks it twice: right after the tap, when the state and the
// leaving flag must already be set, and 100 frames later, when the new screen must exist and the
// old village must be gone. Rows that do not leave must keep their village through both checks.
TEST_F(VillageTest, EveryTargetRoutesToItsScreenOrOperation) {
    struct Case {
        std::string target;
        double pan;                  // drag first, to bring it into view
        std::string state;           // GAME_STATE right after the tap
        bool leaves;
        std::function<bool(codeIgniter&)> reached;  // after the transitions
    };
    const std::vector<Case> cases{
        {"stylingSalon", 0, "makeupScreen", true, [](codeIgniter& h) { return h.myDressupScreen != nullptr; }},
        {"storeButton", -700, "storePanel", false, [](codeIgniter& h) { return h.myStorePanel != nullptr; }},
        {"promoButton", -700, "villageScreen", false, [](codeIgniter&) { return true; }},
        {"hairSalon", -700, "cleanupScreen", true, [](codeIgniter& h) { return h.myCleanupScreen != nullptr; }},
        {"dressSalon", -700, "dressupScreen", true, [](codeIgniter& h) { return h.myDressupScreen != nullptr; }},
        {"photoSalon", 0, "photoScreen", true, [](codeIgniter& h) { return h.myPhotoScreen != nullptr; }},
        {"characterSelect", 0, "playerSelectScreen", true, [](codeIgniter& h) { return h.myPlayerSelectScreen != nullptr; }},
        {"musicFloor", 0, "MiniGameScreen", true, [](codeIgniter& h) { return h.gameScreen != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // GoogleTest has already called SetUp once and will call TearDown once more after the
        // body, so both must bear being repeated.
        SetUp();
        toSettledVillage();
        if (c.pan != 0) pan(*game, c.pan);
        // Keeps the village alive for the checks after the transition, when the hub has already
        // dropped its own pointer.
        auto before = village();
        tapChild("container_mc." + c.target);
        EXPECT_EQ(game->gameState(), c.state);
        EXPECT_EQ(before->leaving(), c.leaves);
        game->frames(100);
        // The promo row's check is true whatever happens; its real proof is the opened link below.
        EXPECT_TRUE(c.reached(*hub()));
        EXPECT_EQ(before->destroyed(), c.leaves);
        EXPECT_EQ(hub()->myVillageScreen == nullptr, c.leaves);
        if (c.target == "promoButton") {
            ASSERT_EQ(game->openedLinks().size(), 1u);  // no More Games panel loaded: the publisher's page
            EXPECT_EQ(game->openedLinks()[0], Repository::publisherURL);
        }
        TearDown();
    }
}

// Both taps stay inside the village, but only the info button changes the game state; the task
// panel comes up with the state still at villageScreen.
TEST_F(VillageTest, TaskBarAndInfoButtonRouteInsideTheVillage) {
    toOnlineVillage();
    tapChild("taskBar.hitBaraBtn");
    ASSERT_TRUE(road->taskPanelUp());
    EXPECT_EQ(game->gameState(), "villageScreen");
    ASSERT_TRUE(game->tapName("TaskCloseBtn"));
    EXPECT_FALSE(gifts().taskPanel());
    tapChild("taskBar.infoBtn");
    EXPECT_TRUE(village()->infoShown());
    EXPECT_EQ(game->gameState(), "infoPannel");
    EXPECT_FALSE(village()->leaving());
}

TEST_F(VillageTest, OverlappingBoxesGoToTheEarlierRow) {
    toSettledVillage();
    // A building whose box reaches under the task bar wins over it.
    const auto bar = centreOf("taskBar.hitBaraBtn");
    auto dress = village()->findByName("container_mc.dressSalon");
    // The offset puts the building's box around the bar's centre, so one tap falls in both boxes.
    // It uses a stage point as a place within the panorama, which relies on the panorama not being
    // panned.
    dress->moveTo(bar.first - 100, bar.second - 100);
    tapAt(bar);
    EXPECT_EQ(game->gameState(), "dressupScreen");
    EXPECT_FALSE(gifts().alertScreen());  // offline, a task panel request would have shown it
    // Two buildings over each other: the make-up salon is the earlier row.
    SetUp();
    // Starts again on a fresh game, since the first tap has already set the old village leaving.
    toSettledVillage();
    auto styling = centreOf("container_mc.stylingSalon");
    village()->findByName("container_mc.hairSalon")->moveTo(styling.first - 150, styling.second - 150);
    tapAt(styling);
    EXPECT_EQ(game->gameState(), "makeupScreen");
}

TEST_F(VillageTest, ATapOnNoTargetDoesNothing) {
    toSettledVillage();
    // Capturing starts only after the village has settled, so that lines logged during start-up
    // cannot affect the last check.
    platform::LogCapture log;
    game->tap(200, 300);  // sky between the task bar and the roofs
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_FALSE(village()->leaving());
    EXPECT_FALSE(gifts().alertScreen());
    EXPECT_FALSE(village()->infoShown());
    EXPECT_FALSE(log.contains(mainScreen::NOT_FOUND));
}

// A village can run with a hub that offers none of the operations it calls: each missing one is
// logged by name and the village carries on, through entering, leaving and its own teardown.
TEST_F(VillageTest, AHubLackingAnOperationIsOnlyLoggedAndTheTeardownStillRuns) {
    game->frames(2);
    // The capture has to exist before the village goes on the stage, because the missing
    // enterVillageTime is logged by the time addChild returns.
    platform::LogCapture log;
    auto lone = platform::make<mainScreen>();
    auto emptyHub = platform::make<platform::Object>();
    lone->addIgniter(emptyHub);
    game->stage().addChild(lone);
    EXPECT_TRUE(log.contains(std::string(mainScreen::NOT_FOUND) + "enterVillageTime"));
    EXPECT_FALSE(lone->sweeping());  // an empty hub has no first-visit flag
    // This village does not belong to the real hub, so the tap point is worked out here from the
    // building's own bounds.
    auto box = lone->findByName("container_mc.photoSalon")->getBounds(&game->stage());
    game->tap(box.x + box.width / 2, box.y + box.height / 2);
    EXPECT_TRUE(log.contains(std::string(mainScreen::NOT_FOUND) + "exitVillageTime"));
    // Lets the closing transition finish; only then are the new screen and the hub's side of the
    // teardown asked for.
    game->frames(60);
    EXPECT_TRUE(log.contains(std::string(mainScreen::NOT_FOUND) + "addPhotoScreen"));
    EXPECT_TRUE(log.contains(std::string(mainScreen::NOT_FOUND) + "destroyVillage"));
    // The hub's missing destroyVillage must not keep the village from tearing itself down.
    EXPECT_TRUE(lone->destroyed());
    // The test put this village on the stage itself, so it also takes it off.
    game->stage().removeChild(lone);
}

TEST_F(VillageTest, LeavingLocksTapsAndRunsOnce) {
    toSettledVillage();
    auto leaving = village();
    tapChild("container_mc.photoSalon");
    ASSERT_TRUE(leaving->leaving());
    // Remembered so that a second transition started by a later tap or call would show up as a
    // different object.
    auto first = leaving->transition_mc;
    game->frames(5);
    tapChild("container_mc.musicFloor");
    tapChild("container_mc.characterSelect");
    // Called directly, past the tap handling, to show that playTransition itself refuses to start
    // again while the village is leaving.
    leaving->playTransition();
    EXPECT_EQ(game->gameState(), "photoScreen");
    EXPECT_EQ(leaving->transition_mc, first);
    game->frames(100);
    EXPECT_TRUE(hub()->myPhotoScreen);
    EXPECT_FALSE(hub()->gameScreen);
    EXPECT_FALSE(hub()->myPlayerSelectScreen);
    // One screen in all: neither the village nor a destination from the later taps may be left
    // beside the photo screen.
    EXPECT_EQ(hub()->screenCount(), 1);
    leaving->destroyVillage();  // a second teardown is nothing
    EXPECT_TRUE(hub()->myPhotoScreen);
}

// The order matters: the award is asked for while the server time is held back, the tap starts the
// transition, and the reply is let through five frames later, so the award panel appears over a
// village that is already leaving.
TEST_F(VillageTest, APanelOpenedOverTheClosingTransitionDoesNotLoseTheDestination) {
    toOnlineVillage();
    auto leaving = village();
    // An award whose reply comes while the village leaves; its claim opens the hub's store panel.
    ASSERT_TRUE(game->holdServerTime(true));
    gifts().showAwardPanel("hair");
    tapChild("container_mc.musicFloor");
    game->frames(5);
    ASSERT_TRUE(game->holdServerTime(false));
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(gifts().awardPanel());
    // Guards the scenario: if the village were already gone here, the rest would no longer test a
    // panel opened during the transition.
    ASSERT_FALSE(leaving->destroyed());
    game->advance(comtests::GiftSteps::OPENING_MS);
    ASSERT_TRUE(game->tapName("AwardClaimRewardBtn"));
    // The claim has replaced the game state that the tap on musicFloor had set. The mini game must
    // open all the same, so the village cannot take its destination from the game state when the
    // transition ends.
    ASSERT_EQ(game->gameState(), "storePanel");
    game->frames(100);
    EXPECT_TRUE(leaving->destroyed());
    EXPECT_TRUE(hub()->gameScreen);
    EXPECT_EQ(hub()->screenCount(), 1);
}

// The checkpoints follow a sweep of 3 s from 0 to -680 and 1.5 s back: -340 at 1500 ms, -680 at
// 3000 ms, -340 again at 3750 ms, and 0 by 4550 ms. A change to either duration has to be carried
// over to these steps.
TEST_F(VillageTest, FirstVisitSweepsLeftThenBackAndLocksThePanoramaMeanwhile) {
    toVillage();
    ASSERT_TRUE(village()->sweeping());
    // The flag is already false while the sweep is still running, not just at its end.
    EXPECT_FALSE(hub()->firstTimeVillageSeen);
    EXPECT_EQ(game->playCount("exitvillagesound1"), 0);
    game->advance(1500);  // the sweep began with the set-up, two frames earlier
    EXPECT_NEAR(panoramaX(), -340, 25);
    // A tap on a building during the sweep does nothing; the More Games button works.
    tapChild("container_mc.characterSelect");
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_FALSE(village()->leaving());
    ASSERT_TRUE(game->tapName("moreGamesBtn"));
    EXPECT_EQ(game->openedLinks().size(), 1u);
    game->advance(1500);
    EXPECT_NEAR(panoramaX(), -680, 25);
    game->advance(750);
    EXPECT_NEAR(panoramaX(), -340, 25);
    EXPECT_TRUE(village()->sweeping());
    // The way back has 750 ms left here; the extra 50 ms lets the sweep's end run, which gives the
    // panorama back to the player.
    game->advance(800);
    EXPECT_DOUBLE_EQ(panoramaX(), 0);
    EXPECT_FALSE(village()->sweeping());
    EXPECT_TRUE(village()->slideControll->enabled);
    tapChild("container_mc.characterSelect");
    EXPECT_EQ(game->gameState(), "playerSelectScreen");
}

TEST_F(VillageTest, LaterVillagesPlayTheEntrySoundAndDoNotSweep) {
    toSettledVillage();
    tapChild("container_mc.photoSalon");
    game->frames(100);
    ASSERT_TRUE(hub()->myPhotoScreen);
    // Drops the sounds of the first village and its leaving, so that the count of one below
    // belongs to the second village alone.
    game->clearSounds();
    // Moves the hub from the photo screen to a new village by hand, without playing the photo
    // screen's way out.
    hub()->myPhotoScreen.reset();
    hub()->destroyPhotoScreen();
    hub()->addVillage();
    game->frames(2);
    ASSERT_TRUE(village());
    EXPECT_FALSE(village()->sweeping());
    EXPECT_EQ(game->playCount("exitvillagesound1"), 1);
    // A sweep would have carried the panorama well away from 0 within this second.
    game->advance(1000);
    EXPECT_DOUBLE_EQ(panoramaX(), 0);
}

TEST_F(VillageTest, ADragPansThePanoramaWithinItsLimits) {
    toSettledVillage();
    pan(*game, -300);
    EXPECT_LT(panoramaX(), -200);
    // Asks for more than the whole range, so the panorama must stop exactly at the limit.
    pan(*game, -900);
    EXPECT_DOUBLE_EQ(panoramaX(), mainScreen::MAX_X_SLIDE);
    // Two drags, because one may fall short of the full way back: the drag of 300 above is only
    // required to move the panorama by more than 200.
    pan(*game, 700);
    pan(*game, 700);
    EXPECT_DOUBLE_EQ(panoramaX(), 0);
    EXPECT_EQ(game->gameState(), "villageScreen");  // a drag is no tap
}

// One second in, the sweep is still on its way out. The position is read after the teardown and
// must stay the same for 5 s, longer than the rest of the sweep would take.
TEST_F(VillageTest, TeardownMidSweepStopsEverythingOfTheVillage) {
    toVillage();
    game->advance(1000);
    auto gone = village();
    auto panorama = gone->findByName("container_mc");
    gone->destroyVillage();
    const double x = panorama->x();
    EXPECT_EQ(gone->slideControll->animator->getAnimationsNumber(), 0);
    game->advance(5000);
    EXPECT_DOUBLE_EQ(panorama->x(), x);
    EXPECT_FALSE(gone->slideControll->enabled);  // the sweep's end never ran
    EXPECT_FALSE(hub()->myVillageScreen);
}

TEST_F(VillageTest, TeardownStopsThePansFollowTweens) {
    toSettledVillage();
    auto gone = village();
    auto panorama = gone->findByName("container_mc");
    // Uses the bare drag instead of pan(), whose 500 ms wait would let the follow tweens finish
    // before the teardown could stop them.
    game->drag(700, 700, 300, 700, 3);
    gone->destroyVillage();
    const double x = panorama->x();
    game->advance(1000);
    EXPECT_DOUBLE_EQ(panorama->x(), x);
}

TEST_F(VillageTest, TheDollChoiceBuildingShowsTheChosenDoll) {
    for (int doll : {1, 2, 3}) {
        SetUp();
        game->frames(2);
        // Must be set before addVillage so that the new village is built with this choice. The
        // doll's number is also the frame number: doll 2 shows frame 2.
        Repository::persSelected = doll;
        hub()->myIntroScreen->destroyIntroScreen();
        hub()->addVillage();
        hub()->destroyIntro();
        game->frames(3);
        auto fete = std::dynamic_pointer_cast<platform::MovieClip>(village()->findByName("container_mc.characterSelect.fete"));
        ASSERT_TRUE(fete);
        EXPECT_EQ(fete->currentFrame(), doll);
        TearDown();
    }
}

// Guards the names that code and tests look up by path: a child renamed or dropped in the art is
// reported here with its full path.
TEST_F(VillageTest, TheVillageArtHasEveryPlacedChild) {
    const std::vector<std::string> paths{
        "container_mc", "container_mc.characterSelect", "container_mc.characterSelect.fete", "container_mc.stylingSalon",
        "container_mc.storeButton", "container_mc.promoButton", "container_mc.hairSalon", "container_mc.dressSalon",
        "container_mc.photoSalon", "container_mc.musicFloor", "container_mc.stroke", "container_mc.giftText",
        "container_mc.xGift", "container_mc.giftAnim", "slide_mask_mc", "taskBar", "taskBar.tasks_txt",
        "taskBar.baraElemente", "taskBar.taskNumberBtn", "taskBar.taskNumberBtn.tasksLeft_txt", "taskBar.hitBaraBtn",
        "taskBar.infoBtn", "infoScreen", "infoScreen.bgInfo"};
    toVillage();
    for (const auto& p : paths) EXPECT_TRUE(village()->findByName(p)) << p;
    // The panorama is the view plus the pan range wide.
    const auto box = village()->findByName("container_mc.hairSalon")->getBounds(village()->findByName("container_mc").get());
    EXPECT_LE(box.right(), 720 - mainScreen::MAX_X_SLIDE);
    EXPECT_DOUBLE_EQ(village()->findByName("slide_mask_mc")->alpha(), 0);
    // Library errors about other files are let through; just those naming village.json fail the
    // test.
    for (const auto& e : platform::Library::current().errors()) EXPECT_EQ(e.find("village.json"), std::string::npos) << e;
}

}  // namespace villagetests

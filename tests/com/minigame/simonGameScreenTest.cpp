// The music-floor memory game, played through the hub on the virtual clock: the random draw
// comes from the harness's seeded source, and the test reads the sequence to know what to tap.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/hub/HubFixture.h"
#include "com/screens/simonGameScreen.h"
#include "gift_system/ui/AlertScreen.h"
#include "platform/display/TextField.h"
#include "platform/display/Stage.h"

namespace minigametests {

using com::data::Repository;
using com::screens::simonGameScreen;
using Cube = simonGameScreen::Cube;

// Events are seen on frame boundaries, so a call due after a delay shows up to one frame late. The
// timing tests therefore accept a window from the delay up to, but not including, the delay plus
// this value: 2500 ms may be seen anywhere from 2500 to just under 2533.33.
constexpr double FRAME_MS = 1000.0 / 30.0;

// Frames of 30 fps until a delayed call of ms runs: the first frame that starts at or after it.
int framesFor(int ms) { return static_cast<int>(std::ceil(ms / FRAME_MS - 1e-9)); }

// Every test starts inside the music-floor game with the start panel up. The helpers wait by
// stepping the virtual clock frame by frame, read the drawn sequence from pattern(), and judge the
// game by its status text, so a test has to reach the player's turn before its taps count.
class SimonTest : public hubtests::HubTest {
protected:
    // One cube beginning to light up. The clock time is compared with delays counted from a tap,
    // while the frame number gives an exact distance between two lights with no tolerance.
    struct Light {
        std::int64_t at = 0;
        std::uint64_t frame = 0;
        Cube cube;
    };

    void SetUp() override {
        // The base set-up comes first, because open() already plays through the game it prepares.
        HubTest::SetUp();
        open();
    }
    // From the village into the game, until its opening and the start panel's growth are over.
    void open() {
        toVillage();
        throughBuilding("musicFloor");
        screen = hub()->gameScreen;
        // A fatal failure during SetUp keeps the test body from running, so the tests use screen
        // without checking it again.
        ASSERT_TRUE(screen);
        game->advance(1300);
    }

    // A missing field yields its path in angle brackets instead of a null access, so a failed
    // comparison names the field that was not found.
    [[nodiscard]] std::string text(std::string_view path) const {
        auto field = game->findAs<platform::TextField>(path);
        return field ? field->text() : "<no " + std::string(path) + ">";
    }
    [[nodiscard]] std::string status() const { return text("output_txt"); }
    // Visibility alone is not enough: the panel is already visible when the end begins, and the
    // alpha test waits until it has mostly faded in.
    [[nodiscard]] bool endPanelUp() const {
        auto panel = screen->getChildByName("endGame_mc");
        return panel && panel->visible() && panel->alpha() > 0.5;
    }

    void tapOn(const platform::DisplayObject& object) {
        // The bounds are taken in stage coordinates, the space game->tap() works in, so the centre
        // is right however deeply the object is nested or scaled.
        auto b = object.getBounds(&game->stage());
        game->tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    void tapCube(const Cube& cube) { tapOn(*cube); }
    [[nodiscard]] Cube otherThan(const Cube& cube) const {
        // Gives the first cube in button order that differs: the second when the first is passed
        // in, otherwise the first. Comparison is by pointer, so the argument must come from the
        // same screen.
        for (const auto& c : screen->buttons()) {
            if (c != cube) return c;
        }
        return nullptr;
    }
    void start() {
        ASSERT_TRUE(game->tapName("startGame_mc.start_btn"));
        // Base for the first-move delay, read straight after the tap and before the test steps
        // further frames.
        startedAt = game->now();
    }

    // Steps frames until pred holds; the time it first held, or -1 after limitMs.
    std::int64_t when(const std::function<bool()>& pred, int limitMs = 20000) {
        const auto end = game->now() + limitMs;
        while (game->now() <= end) {
            // The condition is tested before a frame is spent, so one that already holds returns
            // the current time and leaves the clock untouched.
            if (pred()) return game->now();
            game->frames(1);
        }
        return -1;
    }
    // Every cube that starts to light up while frames pass until pred holds, in order.
    std::vector<Light> lightsUntil(const std::function<bool()>& pred, int limitMs = 20000) {
        std::vector<Light> lights;
        std::vector<bool> was;
        // Starting from the present state keeps a cube that is already lit, such as one still
        // flashing from a tap, from counting as a new light. Frame 1 is the dark state.
        for (const auto& cube : screen->buttons()) was.push_back(cube->currentFrame() != 1);
        const auto end = game->now() + limitMs;
        while (game->now() <= end && !pred()) {
            game->frames(1);
            for (std::size_t i = 0; i < screen->buttons().size(); ++i) {
                const bool lit = screen->buttons()[i]->currentFrame() != 1;
                // Only the change from dark to lit is recorded, so a long flash counts once, and a
                // cube drawn twice in a row counts twice only if it is seen dark in between. The
                // scan follows the frame, so a light in the very frame that fulfils pred is still
                // included.
                if (lit && !was[i]) lights.push_back({game->now(), game->host().framesRun(), screen->buttons()[i]});
                was[i] = lit;
            }
        }
        return lights;
    }
    // Holds only until the first right tap of a longer sequence, which changes the status to
    // "Yeah!". Use it to wait for the start of a turn, not to ask whether one is still running.
    [[nodiscard]] bool playersTurn() const { return status() == simonGameScreen::REPEAT; }

    // Waits for the player's turn and taps the whole sequence back.
    ::testing::AssertionResult repeatSequence() {
        if (when([&] { return playersTurn(); }) < 0) return ::testing::AssertionFailure() << "the turn never came";
        // A copy, so the loop keeps to the sequence as it stood when the turn began, whatever the
        // taps do to the screen's own.
        const auto sequence = screen->pattern();
        for (const auto& cube : sequence) tapCube(cube);
        lastTapAt = game->now();
        // The status returns to WATCH only when the whole sequence was accepted; a wrong tap would
        // read GAME_OVER and a partial one "Yeah!".
        if (status() != simonGameScreen::WATCH) return ::testing::AssertionFailure() << "status " << status();
        return ::testing::AssertionSuccess();
    }
    // Waits for the turn and taps a wrong cube first.
    ::testing::AssertionResult missOnce() {
        if (when([&] { return playersTurn(); }) < 0) return ::testing::AssertionFailure() << "the turn never came";
        // Missing on the first cube ends the game whatever the length of the sequence, and adds no
        // points to those already earned.
        tapCube(otherThan(screen->pattern().front()));
        wrongAt = game->now();
        if (status() != simonGameScreen::GAME_OVER) return ::testing::AssertionFailure() << "status " << status();
        return ::testing::AssertionSuccess();
    }
    // A whole game: start, `full` sequences repeated, then a miss, and the end panel up.
    void playTo(int full) {
        // Each full repeat is worth 10 points, so playTo(7) ends on 70, and playTo(0) misses on
        // the very first turn and ends on 0.
        start();
        for (int i = 0; i < full; ++i) ASSERT_TRUE(repeatSequence()) << i;
        ASSERT_TRUE(missOnce());
        // END_MS passes between the miss and the end itself; the further 1300 ms let the end panel
        // grow to where its buttons can be tapped.
        game->advance(simonGameScreen::END_MS + 1300);
        ASSERT_TRUE(endPanelUp());
    }

    // The fixture shares ownership, so the screen can still be asked about its teardown after the
    // hub has dropped it. After a reboot or a new visit it must be fetched again, as open() does.
    std::shared_ptr<simonGameScreen> screen;
    // Virtual-clock times in milliseconds, each set by the helper or test that makes the tap and
    // used as the base for the delay that follows it.
    std::int64_t startedAt = 0;
    std::int64_t lastTapAt = 0;
    std::int64_t wrongAt = 0;
};

// ---- arrival and start --------------------------------------------------------------------

TEST_F(SimonTest, ArrivesOnTheStartPanelWithTheBannerHidden) {
    EXPECT_EQ(game->gameState(), "MiniGameScreen");
    EXPECT_EQ(text("score_txt"), "0");
    EXPECT_EQ(status(), "Watch the sequence...");
    EXPECT_FALSE(screen->getChildByName("endGame_mc")->visible());
    EXPECT_TRUE(screen->getChildByName("blackMask_mc")->visible());
    auto panel = screen->getChildByName("startGame_mc");
    EXPECT_NEAR(panel->scaleX(), 1.0, 1e-6);
    EXPECT_NEAR(panel->alpha(), 1.0, 1e-6);
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_FALSE(simonGameScreen::endPannelIsOn);
    ASSERT_EQ(screen->buttons().size(), 6u);
    for (const auto& cube : screen->buttons()) EXPECT_EQ(cube->currentFrame(), 1) << cube->name();
}

TEST_F(SimonTest, CubeTapsOutsideThePlayersTurnOnlyPlayTheirSound) {
    start();
    // 1300 ms is well short of the 2500 ms first move, so the pattern is still empty and no tap
    // can be judged right or wrong.
    game->advance(1300);  // the start panel has shrunk away; the first move is still to come
    const std::vector<std::string> names{"Turquoise", "Magenta", "Purple", "Yellow", "Red", "Green"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const auto& cube = screen->buttons()[i];
        EXPECT_EQ(cube->name(), names[i]);
        // Sounds are numbered from 1 in button order: index 0, Turquoise, plays cube_1 and index
        // 5, Green, plays cube_6.
        const std::string sound = "cube_" + std::to_string(i + 1);
        const int before = game->playCount(sound);
        tapCube(cube);
        EXPECT_EQ(game->playCount(sound), before + 1);
        EXPECT_TRUE(screen->pattern().empty());
        EXPECT_EQ(status(), "Watch the sequence...");
    }
}

TEST_F(SimonTest, StartTapHidesThePanelAndLightsTheFirstCube2500MsLater) {
    start();
    EXPECT_FALSE(screen->getChildByName("blackMask_mc")->visible());
    EXPECT_TRUE(ads().bannerShown());  // the hub's rule, with no gate set
    // Watching begins straight after the start tap, so no light can slip by before it; a sequence
    // of one cube must give exactly one light.
    const auto lights = lightsUntil([&] { return playersTurn(); });
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_GE(lights[0].at - startedAt, 2500);
    EXPECT_LT(lights[0].at - startedAt, 2500 + FRAME_MS);
    ASSERT_EQ(screen->pattern().size(), 1u);
    EXPECT_EQ(lights[0].cube, screen->pattern()[0]);
    EXPECT_FALSE(screen->getChildByName("startGame_mc")->visible());
    EXPECT_EQ(status(), "Repeat the sequence!");
}

// ---- timing: first game against a game after a restart ------------------------------------

TEST_F(SimonTest, ReplaysWaitAndSpaceAsTheGameSays) {
    struct Case {
        const char* game;
        int firstMoveMs;
        int spacingMs;
    };
    // The order matters: the second row carries on in the game the first one leaves at the
    // player's turn, since it needs a miss and a restart on the same screen.
    const Case cases[] = {{"first game on the screen", 2500, 520}, {"after a restart", 2000, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        std::int64_t from = 0;
        if (&c == &cases[0]) {
            start();
            from = startedAt;
        } else {
            ASSERT_TRUE(missOnce());
            game->advance(simonGameScreen::END_MS + 1300);
            ASSERT_TRUE(game->tapName("endGame_mc.restart_btn"));
            from = game->now();
        }
        auto first = lightsUntil([&] { return playersTurn(); });
        ASSERT_EQ(first.size(), 1u);
        EXPECT_GE(first[0].at - from, c.firstMoveMs);
        EXPECT_LT(first[0].at - from, c.firstMoveMs + FRAME_MS);
        EXPECT_EQ(screen->delayTime(), c.spacingMs);

        // Two full repeats: the third sequence replays two cubes, then lights a new one.
        ASSERT_TRUE(repeatSequence());
        ASSERT_TRUE(repeatSequence());
        const auto replay = lightsUntil([&] { return playersTurn(); });
        ASSERT_EQ(replay.size(), 3u);
        ASSERT_EQ(screen->pattern().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(replay[i].cube, screen->pattern()[i]) << i;
        // The replay is timed from the last tap of the second repeat, which repeatSequence() has
        // just stored.
        EXPECT_GE(replay[0].at - lastTapAt, 1000);
        EXPECT_LT(replay[0].at - lastTapAt, 1000 + FRAME_MS);
        // Counted in frames because each call runs on the first frame at or after its time: 520 ms
        // is 15.6 frames and takes 16, while 500 ms is exactly 15.
        EXPECT_EQ(replay[1].frame - replay[0].frame, static_cast<std::uint64_t>(framesFor(c.spacingMs)));
        EXPECT_EQ(replay[2].frame - replay[1].frame, static_cast<std::uint64_t>(framesFor(c.spacingMs)));
    }
}

// ---- the player's turn --------------------------------------------------------------------

TEST_F(SimonTest, StatusAndScoreTextFollowEveryTap) {
    start();
    ASSERT_TRUE(repeatSequence());
    EXPECT_EQ(status(), "Watch the sequence...");
    EXPECT_EQ(text("score_txt"), "10");
    ASSERT_TRUE(when([&] { return playersTurn(); }) >= 0);
    const auto sequence = screen->pattern();
    ASSERT_EQ(sequence.size(), 2u);
    tapCube(sequence[0]);
    EXPECT_EQ(status(), "Yeah!");
    // A right tap inside the sequence earns nothing; the 10 points come with its last cube, which
    // takes the score from 10 to 20 below.
    EXPECT_EQ(text("score_txt"), "10");
    game->frames(1);
    EXPECT_NE(sequence[0]->currentFrame(), 1);  // the tapped cube flashes
    tapCube(sequence[1]);
    EXPECT_EQ(status(), "Watch the sequence...");
    EXPECT_EQ(text("score_txt"), "20");
    EXPECT_EQ(screen->score(), 20);

    // A miss, the end, a restart: the score reads "Score: 0", then bare numbers again.
    ASSERT_TRUE(missOnce());
    game->advance(simonGameScreen::END_MS + 1300);
    ASSERT_TRUE(game->tapName("endGame_mc.restart_btn"));
    EXPECT_EQ(text("score_txt"), "Score: 0");
    EXPECT_EQ(status(), "Watch the sequence...");
    EXPECT_TRUE(screen->pattern().empty());
    ASSERT_TRUE(repeatSequence());
    EXPECT_EQ(text("score_txt"), "10");
}

TEST_F(SimonTest, AWrongTapEndsTheGame1200MsLaterWithTheScoreAndStatus) {
    start();
    ASSERT_TRUE(repeatSequence());
    ASSERT_TRUE(when([&] { return playersTurn(); }) >= 0);
    const auto expected = screen->pattern().front();
    tapCube(otherThan(expected));
    wrongAt = game->now();
    EXPECT_EQ(status(), "Game Over!");
    // The reveal is read after one frame has run, as the flash of a tapped cube is.
    game->frames(1);
    EXPECT_NE(expected->currentFrame(), 1);  // the cube that was due shows itself
    // Taps now judge nothing.
    tapCube(expected);
    EXPECT_EQ(status(), "Game Over!");

    // The flag marks the moment the end begins, before the panel has grown, so it gives the exact
    // delay: from 1200 to just under 1233.33 ms after the wrong tap.
    const auto up = when([&] { return simonGameScreen::endPannelIsOn; });
    ASSERT_GE(up, 0);
    EXPECT_GE(up - wrongAt, 1200);
    EXPECT_LT(up - wrongAt, 1200 + FRAME_MS);
    EXPECT_TRUE(screen->getChildByName("endGame_mc")->visible());
    EXPECT_TRUE(screen->getChildByName("blackMask_mc")->visible());
    EXPECT_FALSE(ads().bannerShown());
    game->advance(1300);
    EXPECT_TRUE(endPanelUp());
    EXPECT_EQ(text("endGame_mc.finalScore_txt"), "10");
    EXPECT_EQ(text("endGame_mc.finalOutput_txt"), "Game Over!");
    EXPECT_FALSE(gifts().alertScreen());  // 10 points ask for nothing
}

TEST_F(SimonTest, SeventyPointsAskForTheMusicFloorAwardAndSixtyDoNot) {
    struct Case {
        int full;
        bool asked;
    };
    const Case cases[] = {{6, false}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full * 10);
        // The first case uses the game from SetUp; each later one boots afresh, so no score or
        // alert carries over.
        if (&c != &cases[0]) {
            game->reboot();
            open();
        }
        // This is static state, so clearing it makes sure the value checked below was written by
        // this game.
        Repository::showAwardFor = "";
        playTo(c.full);
        EXPECT_EQ(text("endGame_mc.finalScore_txt"), std::to_string(c.full * 10));
        EXPECT_EQ(text("endGame_mc.finalOutput_txt"), "Game Over!");
        // The harness's gift module is offline: an award request answers with its alert.
        EXPECT_EQ(static_cast<bool>(gifts().alertScreen()), c.asked);
        EXPECT_EQ(Repository::showAwardFor, c.asked ? "musicfloor" : "");
    }
}

// ---- the end panel and the banner ---------------------------------------------------------

TEST_F(SimonTest, BannerCallsFollowTheGame) {
    // Start goes through the hub's rule: an open menu keeps the banner away.
    Repository::menuActive = true;
    start();
    EXPECT_FALSE(ads().bannerShown());
    Repository::menuActive = false;
    ASSERT_TRUE(missOnce());
    // The open menu kept the banner away at the start, so it is shown by hand here; otherwise
    // finding it hidden after the end would prove nothing.
    ads().showBanner();
    game->advance(simonGameScreen::END_MS + 100);
    EXPECT_FALSE(ads().bannerShown());  // the end hides it directly
    // Restart shows it directly, whatever the rule says.
    Repository::menuActive = true;
    game->advance(1300);
    ASSERT_TRUE(game->tapName("endGame_mc.restart_btn"));
    EXPECT_TRUE(ads().bannerShown());
    Repository::menuActive = false;
    // Leaving hides it.
    ASSERT_TRUE(game->tapName("menuButoane.backBtn"));
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_EQ(game->gameState(), "quitScreen");
}

TEST_F(SimonTest, MoreGamesFromTheEndPanelKeepsTheBannerHiddenUntilARestart) {
    // The boot with the promotion needs a fresh walk into the music floor, which also renews
    // screen.
    bootWithPromotion(panelOnly());
    open();
    playTo(0);
    ASSERT_TRUE(game->tapName("endGame_mc.moreGamesBtn"));
    ASSERT_TRUE(promo().moreGames->isActive());
    promo().moreGames->close();
    game->advance(300);
    EXPECT_FALSE(Repository::showMG);
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_TRUE(simonGameScreen::endPannelIsOn);

    ASSERT_TRUE(game->tapName("endGame_mc.restart_btn"));
    EXPECT_FALSE(simonGameScreen::endPannelIsOn);
    // Restart has shown the banner, so it is hidden by hand: its return below can then come only
    // from closing the more-games panel.
    ads().hideBanner();
    game->advance(1300);  // the end panel has shrunk away
    // This is the screen's own button, not the one of the same name inside endGame_mc that was
    // tapped earlier.
    tapOn(*screen->getChildByName("moreGamesBtn"));
    ASSERT_TRUE(promo().moreGames->isActive());
    promo().moreGames->close();
    game->advance(300);
    EXPECT_TRUE(ads().bannerShown());
}

TEST_F(SimonTest, EndPanelBackLeavesToTheVillageAndNoLongerBlocksTheBanner) {
    playTo(0);
    ASSERT_TRUE(game->tapName("endGame_mc.backBtn"));
    EXPECT_EQ(game->gameState(), "quitScreen");
    EXPECT_TRUE(Repository::showMG);
    // 100 frames are about 3333 ms, enough for the transition to close, swap the screens and
    // finish the teardown.
    game->frames(100);
    EXPECT_FALSE(hub()->gameScreen);
    EXPECT_TRUE(hub()->myVillageScreen);
    EXPECT_EQ(game->gameState(), "villageScreen");
    EXPECT_TRUE(screen->tornDown());
    EXPECT_FALSE(simonGameScreen::endPannelIsOn);
    EXPECT_FALSE(Repository::showMG);
}

// ---- leaving and the teardown -------------------------------------------------------------

TEST_F(SimonTest, LeavingMidGameRunsNothingOfTheGameAfterwards) {
    struct Case {
        const char* when;
        std::function<void()> setUp;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"during a replay, by the menu's back button",
         [this] {
             for (int i = 0; i < 2; ++i) ASSERT_TRUE(repeatSequence());
             // The replay starts 1000 ms after the last tap, so 100 ms into it the first of three
             // cubes has lit and the next, 520 ms after it, is still pending.
             game->advance(1000 + 100);  // the replay has begun
         },
         [this] { ASSERT_TRUE(game->tapName("menuButoane.backBtn")); }},
        {"within 1200 ms of Game Over, by the back key",
         [this] {
             // Seven repeats give 70 points, enough for the award, so an end that still ran after
             // leaving would show in showAwardFor and the alert.
             for (int i = 0; i < 7; ++i) ASSERT_TRUE(repeatSequence());
             ASSERT_TRUE(missOnce());
             game->advance(600);
         },
         [this] { game->back(); }},
        {"during a replay, by the hub's teardown before a task jump",
         [this] {
             ASSERT_TRUE(repeatSequence());
             game->advance(1000 + 100);
         },
         [this] {
             screen->destroyGame();
             hub()->destroyMusicFloorScreen();
             screen->destroyGame();  // twice does no harm
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        if (&c != &cases[0]) {
            game->reboot();
            open();
        }
        Repository::showAwardFor = "";
        start();
        c.setUp();
        // An ASSERT inside the lambda leaves only the lambda, so the test has to look for the
        // failure itself before going on.
        if (HasFatalFailure()) return;
        ASSERT_FALSE(screen->pattern().empty());
        c.leave();
        // The hub's teardown takes the screen down at once, without passing through the quit state
        // that both back routes set.
        if (&c != &cases[2]) {
            EXPECT_EQ(game->gameState(), "quitScreen");
        }
        // The start already showed the banner; clearing the record leaves only calls made after
        // leaving to be counted.
        ads().clearCalls();
        // Longer than the next replay step and the pending end, shorter than the cover's closing.
        const auto lights = lightsUntil([] { return false; }, 1000);
        EXPECT_TRUE(lights.empty());
        EXPECT_FALSE(endPanelUp());
        EXPECT_FALSE(simonGameScreen::endPannelIsOn);
        EXPECT_FALSE(gifts().alertScreen());
        EXPECT_EQ(Repository::showAwardFor, "");
        EXPECT_EQ(ads().count(ads::adManager::SHOW_BANNER), 0);
        game->advance(3000);
        EXPECT_TRUE(screen->tornDown());
        EXPECT_FALSE(hub()->gameScreen);
        EXPECT_TRUE(screen->pattern().empty());
        EXPECT_FALSE(gifts().alertScreen());
        EXPECT_FALSE(simonGameScreen::endPannelIsOn);
    }
}

TEST_F(SimonTest, EachVisitStartsAFreshGameOnTheFirstSpacing) {
    playTo(1);
    ASSERT_TRUE(game->tapName("endGame_mc.restart_btn"));
    // The restart has switched this screen to the shorter spacing, so the 520 found on the next
    // visit must belong to a new game.
    EXPECT_EQ(screen->delayTime(), 500);
    ASSERT_TRUE(game->tapName("menuButoane.backBtn"));
    game->frames(100);
    ASSERT_TRUE(hub()->myVillageScreen);
    game->advance(2000);
    throughBuilding("musicFloor");
    // The old pointer still keeps the former screen alive, so without this line the checks below
    // would read the game that was left.
    screen = hub()->gameScreen;
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->delayTime(), 520);
    EXPECT_EQ(screen->score(), 0);
    EXPECT_TRUE(screen->pattern().empty());
    EXPECT_EQ(text("score_txt"), "0");
    EXPECT_EQ(game->gameState(), "MiniGameScreen");
}

}  // namespace minigametests

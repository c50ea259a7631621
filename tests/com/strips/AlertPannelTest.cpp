// The countdown panel: its text at given seconds on the virtual clock, its call back at zero
// or on a tap (once), its silence when its owner takes it away, and its close button's place
// on a wide screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/screens/AlertPannel.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"
#include "support/GameHarness.h"

#if __has_include("DocumentClass.h")
#include "DocumentClass.h"
// Set when the game's own document class can be included. The wide-screen test writes
// DocumentClass::wr directly, so it is compiled only under this flag.
#define ZZ_TEST_DOCUMENT 1
#endif

using com::screens::AlertPannel;

namespace {

class AlertPannelTest : public ::testing::Test {
protected:
    // Panel first, then the game it lives in, then the new game: the old runtime is gone before
    // the next is built. Tests that loop over cases call this again to get a fresh stage and
    // clock.
    void boot(bool document = false, int width = 720, int height = 1280) {
        panel.reset();
        game.reset();
        support::GameHarness::Options o;
        o.document = document;
        o.contentServer = false;
        o.deviceWidth = width;
        o.deviceHeight = height;
        game = std::make_unique<support::GameHarness>(o);
        game->host().stepFrame();
    }
    void SetUp() override { boot(); }
    void TearDown() override {
        panel.reset();
        game.reset();
    }
    // Built and put on the stage at a frame's start; the callback takes it off, as owners do.
    void show(int h, int m, int s) {
        calls = 0;
        // The callback captures the fixture and removes the panel from within the panel's own
        // call, so the tests also cover a panel that leaves the stage while it is still reporting.
        // The parent check covers a panel that is already off.
        panel = platform::make<AlertPannel>(h, m, s, [this] {
            ++calls;
            if (panel && panel->parent()) panel->parent()->removeChild(panel);
        });
        game->stage().addChild(panel);
    }

    std::unique_ptr<support::GameHarness> game;
    std::shared_ptr<AlertPannel> panel;
    int calls = 0;
};

}  // namespace

TEST_F(AlertPannelTest, ShowsTwoDigitFieldsAndCountsDownOnceASecondWithBorrowing) {
    struct Case {
        int h, m, s;
        std::vector<std::string> texts;  // at 0 ms, 1000 ms, 2000 ms ...
    };
    // One second off 01:00:00 borrows through both lower fields and gives 00:59:59. Negative
    // fields count as zero, so -3, -1, 3 starts at 00:00:03. Each further text is read after one
    // more 1000 ms.
    const std::vector<Case> cases = {
        {0, 0, 2, {"00:00:02", "00:00:01", "00:00:00"}},
        {1, 0, 0, {"01:00:00", "00:59:59", "00:59:58"}},
        {0, 10, 0, {"00:10:00", "00:09:59"}},
        {23, 59, 59, {"23:59:59", "23:59:58"}},
        {7, 5, 9, {"07:05:09", "07:05:08"}},
        {10, 0, 10, {"10:00:10", "10:00:09"}},
        {-3, -1, 3, {"00:00:03", "00:00:02"}},
        {0, 0, 0, {"00:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AlertPannel::formatTime(c.h, c.m, c.s));
        boot();
        show(c.h, c.m, c.s);
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            if (i > 0) game->advance(1000);
            EXPECT_EQ(panel->timeText(), c.texts[i]) << "after " << i << " s";
        }
        // The first case ends at 2000 ms with 00:00:00 on show, and even then the callback has not
        // run.
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(AlertPannelTest, AtZero_ShowsZeroForAFullTickThenCallsBackOnce_ThreeSecondsAfterGoingOnStage) {
    show(0, 0, 2);
    // From 2 s the ticks at 1000 and 2000 ms bring the text to zero, and the tick at 3000 ms makes
    // the call. 2999 ms is therefore the last moment without it.
    game->advance(2999);
    EXPECT_EQ(panel->timeText(), "00:00:00");
    EXPECT_EQ(calls, 0);
    game->advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panel->done());
    EXPECT_EQ(panel->parent(), nullptr);
    game->advance(5000);
    EXPECT_EQ(calls, 1);
}

TEST_F(AlertPannelTest, ATapAnywhereOnThePanel_CallsBackAtOnceAndTheCountStops) {
    for (const char* where : {"background", "pannel", "closeBtn"}) {
        SCOPED_TRACE(where);
        boot();
        show(1, 0, 0);
        game->advance(2000);
        // Counted while the countdown is running and compared as a difference, so timers that
        // belong to the rest of the runtime do not matter.
        const auto timers = platform::Timer::runningCount();
        ASSERT_TRUE(game->tapName(where));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(platform::Timer::runningCount(), timers - 1);
        EXPECT_EQ(panel->timeText(), "00:59:58");
        game->advance(3000);
        EXPECT_EQ(panel->timeText(), "00:59:58");
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AlertPannelTest, TappedTwiceAndThenRunOut_CallsBackOnlyOnce) {
    calls = 0;
    // The panel stays on the stage after its first call, so the second tap still finds it and the
    // count from 1 s would have run out by 2000 ms. The 3000 ms wait covers that, and one call in
    // total is the rule.
    panel = platform::make<AlertPannel>(0, 0, 1, [this] { ++calls; });  // an owner that keeps it up
    game->stage().addChild(panel);
    ASSERT_TRUE(game->tapName("background"));
    ASSERT_TRUE(game->tapName("background"));
    game->advance(3000);
    EXPECT_EQ(calls, 1);
}

TEST_F(AlertPannelTest, TakenOffTheStageByItsOwner_StopsCountingAndNeverCallsBack) {
    show(0, 0, 2);
    const auto timers = platform::Timer::runningCount();
    game->advance(1000);
    game->stage().removeChild(panel);
    EXPECT_EQ(platform::Timer::runningCount(), timers - 1);
    game->advance(5000);
    EXPECT_EQ(calls, 0);
    // One tick passed before the removal, so the text keeps 2 - 1 = 1 second.
    EXPECT_EQ(panel->timeText(), "00:00:01");
}

#ifdef ZZ_TEST_DOCUMENT
TEST_F(AlertPannelTest, OnAScreen960Wide_TheCloseButtonSits120FurtherRight_Once) {
    struct Case {
        bool document;  // with the game booted the close button is one of its button clips
    };
    for (const auto& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.document ? "game booted" : "bare runtime");
        boot(c.document, 960, 1280);
        // Without the game document the test supplies the layout width itself. 960 is 240 wider
        // than the 720 design, and half of that is the 120 shift.
        if (!c.document) DocumentClass::wr = 960;
        show(0, 5, 0);
        auto close = panel->getChildByName(AlertPannel::CLOSE_BTN);
        ASSERT_TRUE(close);
        // A fresh panel that is never put on the stage still has its close button where the art
        // places it, which gives the unshifted reference.
        const auto placed = platform::make<AlertPannel>(0, 0, 0, [] {})->getChildByName(AlertPannel::CLOSE_BTN)->x();
        EXPECT_DOUBLE_EQ(close->x(), placed + 120);
        // Back on the stage again: no further shift.
        game->stage().removeChild(panel);
        game->stage().addChild(panel);
        EXPECT_DOUBLE_EQ(close->x(), placed + 120);
        // The width is static and would carry over into the next case and later tests, so the
        // design width is put back.
        DocumentClass::wr = 720;
    }
}
#endif

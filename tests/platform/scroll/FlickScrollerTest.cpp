// The flick scroller on both axes, driven by press, move and release on the virtual clock:
// the follow, the fling from the last sample, the springs back inside the limits, the entry,
// its hooks, its teardown and the 10-pixel tap rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/host/HeadlessHost.h"
#include "platform/scroll/FlickScroller.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

// Numbers unlike any strip's, so the test shows they are the scroller's settings.
FlickScroller::Settings settingsFor(FlickScroller::Axis axis) {
    // A frame lasts about 33 ms, so a sample falls about every third frame, a fling takes 6 frames
    // and a return 12.
    return {.axis = axis, .flingSeconds = 0.2, .returnSeconds = 0.4, .sampleMs = 100, .flingFactor = 2.0, .entrySeconds = 0.6};
}

// A strip that owns its scroller, as the game's strips do.
class Strip : public Sprite {
public:
    explicit Strip(FlickScroller::Axis axis) : flick(*this, settingsFor(axis)) {
        // The lambda reads the strip's limits at the moment of each call, so a test can change
        // them in the middle of a drag. It captures the strip itself, which owns the scroller and
        // so lives as long as it does.
        flick.limits = [this] { return limits; };
    }
    FlickScroller flick;
    // At 300 the strip rests at its start; -200 is the far end of its travel.
    FlickScroller::Limits limits{.max = 300, .min = -200};
};

// The strip is 1000 long, so 600 hits it at each position from which the tests press.
constexpr double PRESS_AT = 600.0;  // pointer coordinate of every press along the axis
constexpr double ACROSS = 50.0;     // and across it
constexpr double PARENT_OFFSET = 40.0;

// The frames run first, then the pointer goes to an absolute coordinate: {5, 480} waits five
// frames and moves to 480, not by 480.
struct Move {
    int framesBefore;
    double to;
};

class FlickScrollerTest : public ::testing::TestWithParam<FlickScroller::Axis> {
protected:
    // Tests with a table of cases call this again for every case. The previous holder is taken off
    // the stage first, so an old strip can't catch the presses meant for the new one.
    void SetUp() override {
        if (holder) host.stage().removeChild(holder);
        holder = make<Sprite>();
        // The strip's position is in its parent's coordinates, which are not the stage's.
        if (vertical()) holder->setY(PARENT_OFFSET);
        else holder->setX(PARENT_OFFSET);
        host.stage().addChild(holder);
        strip = make<Strip>(GetParam());
        // The fill gives the strip an area that the pointer can hit.
        strip->graphics().beginFill(0x3366ff);
        strip->graphics().drawRect(0, 0, 1000, 1000);
        setAlong(300);
        holder->addChild(strip);
        strip->flick.start();
    }

    [[nodiscard]] bool vertical() const { return GetParam() == FlickScroller::Axis::Y; }
    [[nodiscard]] double along() const { return vertical() ? strip->y() : strip->x(); }
    void setAlong(double v) {
        if (vertical()) strip->setY(v);
        else strip->setX(v);
    }
    // Turns a position along the tested axis into stage x and y, so each test is written once and
    // runs for both axes.
    [[nodiscard]] std::pair<double, double> at(double a, double across = ACROSS) const {
        return vertical() ? std::pair{across, a} : std::pair{a, across};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host.stepFrame();
    }
    void press(double a = PRESS_AT) {
        auto [x, y] = at(a);
        host.press(x, y);
    }
    void move(double a) {
        auto [x, y] = at(a);
        host.move(x, y);
    }
    void release(double a, double across = ACROSS) {
        auto [x, y] = at(a, across);
        host.release(x, y);
    }
    // Press, the moves, frames, release where the last move left the pointer.
    void gesture(const std::vector<Move>& moves, int framesBeforeRelease) {
        press();
        double a = PRESS_AT;
        for (const auto& m : moves) {
            frames(m.framesBefore);
            a = m.to;
            move(a);
        }
        // These frames decide the fling: with few of them the last move is still unsampled at
        // release, with ten a sample has already taken it in.
        frames(framesBeforeRelease);
        // The release repeats the last position, so it adds no movement of its own.
        release(a);
    }

    HeadlessHost host;
    std::shared_ptr<Sprite> holder;
    std::shared_ptr<Strip> strip;
};

std::string axisName(const ::testing::TestParamInfo<FlickScroller::Axis>& info) {
    return info.param == FlickScroller::Axis::X ? "X" : "Y";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Axes, FlickScrollerTest, ::testing::Values(FlickScroller::Axis::X, FlickScroller::Axis::Y),
                         axisName);

TEST_P(FlickScrollerTest, WhilePressedItFollowsTheFingerExactlyWithNoLimit) {
    press();
    EXPECT_TRUE(strip->flick.dragging());
    move(PRESS_AT + 500);
    frames(1);
    // The finger moved by 500, so 300 becomes 800. The next move is also counted from the press:
    // 300 - 900 gives -600, past the far limit.
    EXPECT_DOUBLE_EQ(along(), 800);  // far past its resting place, 300
    move(PRESS_AT - 900);
    frames(1);
    EXPECT_DOUBLE_EQ(along(), -600);
}

// Limits 300 (rest) and -200; fling factor 2, sampling every 100 ms.
TEST_P(FlickScrollerTest, RestsWhereTheFlingAndTheLimitsPutIt) {
    struct Case {
        const char* name;
        std::vector<Move> moves;
        int framesBeforeRelease;
        double restsAt;
    };
    // The fling is twice the distance moved since the last sample, or since the press if none has
    // come. From 600 to 560 puts the strip at 260 and flings it by -80 to 180. In the fourth case
    // the sample has seen 500, so only the 20 down to 480 count and the strip goes from 180 to
    // 140. Results outside -200 to 300 end at the nearer limit.
    const std::vector<Case> cases = {
        {"a press without movement stays", {}, 1, 300},
        {"a quick flick flings by the factor times the whole drag", {{1, 560}}, 1, 260 - 80},
        {"a slow drag held past a sample does not fling", {{1, 500}}, 10, 200},
        {"only the move since the last sample feeds the fling", {{1, 500}, {5, 480}}, 1, 180 - 40},
        {"dragged beyond the rest it springs back", {{1, 700}}, 10, 300},
        {"flicked beyond the rest it springs back", {{1, 640}}, 1, 300},
        {"dragged beyond the far end it springs to it", {{1, 0}}, 10, -200},
        {"a fling that ends beyond the far end springs to it", {{1, 400}}, 1, -200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gesture(c.moves, c.framesBeforeRelease);
        EXPECT_FALSE(strip->flick.dragging());
        EXPECT_FALSE(strip->flick.sampling());
        // One second is longer than the fling and the return together, which take 0.6 s.
        host.advance(1000);
        EXPECT_NEAR(along(), c.restsAt, 1e-9);
    }
}

TEST_P(FlickScrollerTest, ReleasedBeyondTheRest_ItSpringsBackOverTheReturnTimeWithoutFlinging) {
    // A fling would add 2 * 100 and reach 600, so the limit has to be checked at release, before
    // any fling starts.
    gesture({{1, 700}}, 1);  // a quick pull to 400: a fling would carry it further out
    EXPECT_DOUBLE_EQ(along(), 400);
    double furthest = along();
    // Eleven frames stop just short of the 400 ms return, so the strip must still be on its way;
    // the 50 ms after the loop carry it past the end.
    for (int i = 0; i < 11; ++i) {  // 367 ms
        host.stepFrame();
        furthest = std::max(furthest, along());
    }
    EXPECT_DOUBLE_EQ(furthest, 400);
    EXPECT_GT(along(), 300);
    host.advance(50);
    EXPECT_DOUBLE_EQ(along(), 300);
}

TEST_P(FlickScrollerTest, TheFlingRunsItsTimeThenTheLimitCheckSpringsBack) {
    gesture({{1, 400}}, 1);  // at 100, flung to 100 - 400
    // Just past the 200 ms fling. The limits don't cut the fling short: it reaches -300 first and
    // the return starts from there.
    host.advance(210);
    EXPECT_DOUBLE_EQ(along(), -300);
    // About halfway through the 400 ms return, so the strip is between the two ends.
    host.advance(200);
    EXPECT_GT(along(), -300);
    EXPECT_LT(along(), -200);
    host.advance(220);
    EXPECT_DOUBLE_EQ(along(), -200);
}

TEST_P(FlickScrollerTest, EnterSlidesFromItsStartToTheRestOverTheEntryTime) {
    strip->flick.enter(-150);
    EXPECT_DOUBLE_EQ(along(), -150);
    // Half of the 0.6 s entry; the next 320 ms run past its end.
    host.advance(300);
    EXPECT_GT(along(), -150);
    EXPECT_LT(along(), 300);
    host.advance(320);
    EXPECT_DOUBLE_EQ(along(), 300);
}

TEST_P(FlickScrollerTest, APressTakesOverFromItsOwnTweenButLeavesOthersAlone) {
    strip->flick.enter(-150);
    host.advance(200);
    ASSERT_TRUE(Tween::isTweening(strip.get()));
    const double pressedAt = along();
    press();
    EXPECT_FALSE(Tween::isTweening(strip.get()));  // the entry ended where the finger took it
    // Releasing without a move must not resume the entry, so the strip stays where it was caught.
    release(PRESS_AT);
    host.advance(1000);
    EXPECT_DOUBLE_EQ(along(), pressedAt);  // inside its limits: no fling, no spring

    // This tween has the same target but was not started by the scroller, so a press has to leave
    // it running.
    Tween::to(strip.get(), 2.0, TweenOptions().set("alpha", 0.0));
    host.advance(500);
    press();
    frames(10);
    release(PRESS_AT);
    EXPECT_TRUE(Tween::isTweening(strip.get()));
    host.advance(500);
    // About 1.33 of the 2 seconds have run by now. A tween that stopped at the press would not
    // have come this far.
    EXPECT_LT(strip->alpha(), 0.5);
    EXPECT_GT(strip->alpha(), 0.0);
}

TEST_P(FlickScrollerTest, OnPressRunsBeforeEveryDragSoLimitsCanFollowTheLength) {
    int presses = 0;
    strip->flick.onPress = [&] {
        ++presses;
        // The limit is widened during the press itself. Without that the strip, dragged to -300,
        // would spring back to -200.
        strip->limits.min = -500;
    };
    gesture({{1, 0}}, 10);  // to -300: inside the new limits
    host.advance(1000);
    EXPECT_EQ(presses, 1);
    EXPECT_DOUBLE_EQ(along(), -300);
}

TEST_P(FlickScrollerTest, Disabled_PressesAreIgnored) {
    strip->flick.enabled = false;
    // Timers are compared with a count taken beforehand, so timers that belong to something else
    // don't matter.
    const auto timers = Timer::runningCount();
    press();
    move(PRESS_AT - 100);
    frames(5);
    EXPECT_FALSE(strip->flick.dragging());
    EXPECT_EQ(Timer::runningCount(), timers);
    release(PRESS_AT - 100);
    host.advance(1000);
    EXPECT_DOUBLE_EQ(along(), 300);
}

TEST_P(FlickScrollerTest, StopEndsTheDragAndEverythingItRan_AndStartWorksAgain) {
    const auto timers = Timer::runningCount();
    press();
    move(PRESS_AT - 50);
    frames(2);
    ASSERT_TRUE(strip->flick.sampling());
    // The one extra timer is the sampling that runs while the finger is down.
    EXPECT_EQ(Timer::runningCount(), timers + 1);
    strip->flick.stop();
    // Stopping twice has to be harmless, and so has starting twice further down.
    strip->flick.stop();
    EXPECT_FALSE(strip->flick.dragging());
    EXPECT_FALSE(strip->flick.sampling());
    EXPECT_EQ(Timer::runningCount(), timers);
    EXPECT_EQ(host.stage().listenerCount(MouseEvent::MOUSE_UP), 0u);
    const double stoppedAt = along();
    // The pointer goes on as if the finger were still down; a stopped scroller must neither follow
    // it nor fling at the release.
    move(PRESS_AT - 300);
    frames(3);
    release(PRESS_AT - 300);
    host.advance(1000);
    EXPECT_DOUBLE_EQ(along(), stoppedAt);
    EXPECT_FALSE(Tween::isTweening(strip.get()));

    strip->flick.start();
    strip->flick.start();
    // Held for ten frames, so there is no fling and the strip moves by exactly -20. A second set
    // of listeners must not change that.
    gesture({{1, PRESS_AT - 20}}, 10);
    host.advance(1000);
    EXPECT_DOUBLE_EQ(along(), stoppedAt - 20);
}

TEST_P(FlickScrollerTest, StageReleaseHandlersAttachedBeforeThePressRunFirst) {
    std::vector<bool> draggingAtRelease;
    // The handler is on the stage before the press, so it must still see the drag as running and
    // can ask the scroller about it before the drag ends.
    host.stage().addEventListener(MouseEvent::MOUSE_UP, [&](MouseEvent&) { draggingAtRelease.push_back(strip->flick.dragging()); });
    gesture({{1, PRESS_AT - 30}}, 1);
    EXPECT_EQ(draggingAtRelease, std::vector<bool>{true});
}

TEST_P(FlickScrollerTest, ATargetGoneDuringADragLeavesNothingBehind) {
    press();
    frames(1);
    holder->removeChild(strip);
    // The holder has already let go, so this drops the test's last reference while the finger is
    // down. The moves and frames that follow outlast a 100 ms sample, so a timer or listener left
    // behind would act on a strip that is gone.
    strip.reset();
    move(PRESS_AT - 100);
    frames(3);
    release(PRESS_AT - 100);
    frames(10);
    EXPECT_EQ(host.stage().listenerCount(MouseEvent::MOUSE_UP), 0u);
}

TEST_P(FlickScrollerTest, TapRule_AtMostTenPixelsAlongTheAxisBetweenPressAndRelease) {
    struct Case {
        double along;
        double across;
        bool tap;
    };
    // Ten pixels still count as a tap in both directions and 10.5 do not. Distance across the axis
    // is ignored, so (3, 80) and (0, -200) are taps.
    const std::vector<Case> cases = {{0, 0, true},    {10, 0, true},  {-10, 0, true}, {10.5, 0, false},
                                     {-11, 0, false}, {40, 0, false}, {3, 80, true},  {0, -200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.along) + " / " + std::to_string(c.across));
        SetUp();
        press();
        move(PRESS_AT + c.along);
        frames(1);
        release(PRESS_AT + c.along, ACROSS + c.across);
        EXPECT_EQ(strip->flick.isTap(), c.tap);
        // The static rule has to agree with what the scroller remembers of the gesture after the
        // release.
        EXPECT_EQ(FlickScroller::isTapDistance(c.along), c.tap);
    }
}

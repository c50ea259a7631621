// The flick strips driven by press, move and release on the virtual clock: where the strip
// rests after flicks and drags, its limits, and the 10-pixel tap rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "com/data/Repository.h"
#include "com/utils/CustomSliderHorizontal.h"
#include "com/utils/CustomSliderVertical.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/time/Timer.h"
#include "support/GameHarness.h"

using com::utils::CustomSliderHorizontal;
using com::utils::CustomSliderVertical;

namespace {

constexpr double PRESS_AT = 600.0;  // pointer coordinate of every press along the strip's axis
constexpr double ACROSS = 360.0;    // and across it

// One pointer move: frames stepped first, then the pointer goes to `to` along the axis.
struct Move {
    // Frames run before the pointer moves, which decides how much virtual time lies between two
    // pointer positions.
    int framesBefore;
    double to;
};

// Each test puts one strip with a plain rectangle as its content on the stage and drives it
// through the harness pointer. The vertical strip keeps its limits in statics, so the fixture
// clears them before and after each test.
class StripTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.document = false;
        o.contentServer = false;
        strip.reset();
        content.reset();
        game.reset();  // one runtime at a time
        game = std::make_unique<support::GameHarness>(o);
        CustomSliderVertical::resetStatics();
        // The horizontal strip takes its limits from this state: 0 on the left here, 168 in the
        // photo studio. Setting it here also undoes what the photo test leaves behind.
        com::data::Repository::GAME_STATE = "dressupScreen";
    }
    void TearDown() override {
        strip.reset();
        game.reset();
        CustomSliderVertical::resetStatics();
    }

    // The content is drawn and added before the strip goes on the stage, because the limits are
    // worked out from the content's length and tests read them straight after this call. Only the
    // cross-axis position is set here; the strip places itself along its own axis.
    template <class T>
    std::shared_ptr<T> addStrip(double w, double h, double across = 0.0) {
        auto s = platform::make<T>();
        if constexpr (std::is_same_v<T, CustomSliderHorizontal>) s->setY(across);
        else s->setX(across);
        content = platform::make<platform::Sprite>();
        content->graphics().beginFill(0x3366ff);
        content->graphics().drawRect(0, 0, w, h);
        s->addChild(content);
        strip = s;
        game->stage().addChild(s);
        return s;
    }
    // The default of 40 frames outlasts the one-second slide-in, so a strip is at rest afterwards
    // and a gesture starts from a known position.
    void settle(int frames = 40) {
        for (int i = 0; i < frames; ++i) game->host().stepFrame();
    }
    // Press, the moves, frames, release; vertical strips move along y.
    void gesture(bool vertical, const std::vector<Move>& moves, int framesBeforeRelease, double releaseAcross = ACROSS) {
        // Lets one description of a gesture serve both strips: the along coordinate becomes y for
        // a vertical strip and x for a horizontal one.
        auto at = [&](double along, double across) {
            return vertical ? std::pair{across, along} : std::pair{along, across};
        };
        auto [px, py] = at(PRESS_AT, ACROSS);
        game->press(px, py);
        // Keeps the last position along the axis, so the release happens where the final move
        // ended, or at the press point when there are no moves.
        double along = PRESS_AT;
        for (const auto& m : moves) {
            settle(m.framesBefore);
            along = m.to;
            auto [mx, my] = at(along, ACROSS);
            game->move(mx, my);
        }
        // This wait separates a flick from a hold. With 1 frame the last movement still counts
        // towards a fling; with 10 the pointer has been still long enough that none follows.
        settle(framesBeforeRelease);
        auto [rx, ry] = at(along, releaseAcross);
        game->release(rx, ry);
    }

    std::unique_ptr<support::GameHarness> game;
    std::shared_ptr<platform::DisplayObject> strip;
    std::shared_ptr<platform::Sprite> content;
};

// The length sets the limits, the moves and the wait make the gesture, and restsAt is the position
// along the axis once fling and spring-back are over.
struct FlickCase {
    const char* name;
    double length;  // along the axis
    std::vector<Move> moves;
    int framesBeforeRelease;
    double restsAt;
};

}  // namespace

TEST_F(StripTest, Vertical_SlidesInFromItsFarEndToTheTopLimitInOneSecond) {
    auto s = addStrip<CustomSliderVertical>(600, 1000);
    // The far limit is screen height less content less the 344 margin: 1280 - 1000 - 344 = -64.
    // The strip starts there as soon as it is on the stage.
    EXPECT_DOUBLE_EQ(CustomSliderVertical::botLimit, 1280 - 1000 - 344);
    EXPECT_DOUBLE_EQ(s->y(), -64);
    game->advance(500);
    EXPECT_GT(s->y(), -64);
    EXPECT_LT(s->y(), 344);
    // 500 + 520 = 1020 ms, just past the one-second slide, so its last step has been made.
    game->advance(520);
    EXPECT_DOUBLE_EQ(s->y(), 344);
}

// Long strip: limits 344 and -64. Short strip (100 high) has no room: both limits are 344.
TEST_F(StripTest, Vertical_RestsWhereTheFlickAndTheLimitsPutIt) {
    // All cases start at 344 with a press at 600. Moving to 560 drags by -40 to 304, and the fling
    // adds 1.5 x -40 = -60, so it rests at 244. In the case with two moves the drag ends at 224,
    // but a sample was taken at 500, so the fling is 1.5 x (480 - 500) = -30 and it rests at 194.
    const std::vector<FlickCase> cases = {
        {"tap without movement stays", 1000, {}, 1, 344},
        {"slow drag then hold: no fling", 1000, {{1, 400}}, 10, 144},
        {"quick flick flings by 1.5 times the whole drag", 1000, {{1, 560}}, 1, 304 - 60},
        {"drag beyond the top springs back", 1000, {{1, 700}}, 10, 344},
        {"quick flick down past the top springs back", 1000, {{1, 700}}, 1, 344},
        {"drag beyond the far end springs to it", 1000, {{1, 100}}, 10, -64},
        {"flick past the far end springs to it", 1000, {{1, 300}}, 1, -64},
        {"fling measured since the last sample only", 1000, {{1, 500}, {5, 480}}, 1, 224 - 30},
        {"short strip: tap stays at rest", 100, {}, 1, 344},
        {"short strip: dragged up returns to rest", 100, {{1, 400}}, 10, 344},
        {"short strip: flicked up returns to rest", 100, {{1, 560}}, 1, 344},
        {"short strip: dragged down returns to rest", 100, {{1, 700}}, 10, 344},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand for each case to get a new runtime, clock and cleared limits; the strip of
        // one case would otherwise affect the next.
        SetUp();
        auto s = addStrip<CustomSliderVertical>(600, c.length);
        settle();
        ASSERT_DOUBLE_EQ(s->y(), 344);
        gesture(true, c.moves, c.framesBeforeRelease);
        // Long enough for a fling of a third of a second followed by a spring-back of half a
        // second, about 833 ms together.
        game->advance(1000);
        EXPECT_NEAR(s->y(), c.restsAt, 1e-6);
        game->stage().removeChild(s);
    }
}

TEST_F(StripTest, Vertical_ReleasedBeyondTheTop_SpringsBackInHalfASecondWithoutFlinging) {
    auto s = addStrip<CustomSliderVertical>(600, 1000);
    settle();
    gesture(true, {{1, 700}}, 1);  // a quick pull down to 444
    // Starts from the release position. A fling would add 1.5 x 100 and carry the strip towards
    // 594, so a maximum that stays at 444 shows that the spring-back replaced it.
    double highest = s->y();
    for (int i = 0; i < 14; ++i) {
        game->host().stepFrame();
        highest = std::max(highest, s->y());
    }
    EXPECT_DOUBLE_EQ(highest, 444);
    EXPECT_GT(s->y(), 344);
    game->advance(40);
    EXPECT_DOUBLE_EQ(s->y(), 344);
}

TEST_F(StripTest, Vertical_FlingLastsAThirdOfASecondThenTheLimitCheckRuns) {
    auto s = addStrip<CustomSliderVertical>(600, 1000);
    settle();
    gesture(true, {{1, 300}}, 1);  // at 44, flung to 44 - 450
    // Just short of a third of a second, so the strip is almost at 44 - 450 = -406 and still far
    // outside its limit of -64. The limit is not applied while the fling runs.
    game->advance(310);
    EXPECT_LT(s->y(), -400);
    // 910 ms after the release both the fling and the half-second return are over.
    game->advance(600);
    EXPECT_NEAR(s->y(), -64, 1e-6);
}

TEST_F(StripTest, Vertical_ShortStripTappedNeverLeavesItsRestingPlace) {
    auto s = addStrip<CustomSliderVertical>(600, 100);
    settle();
    // 1280 - 100 - 344 = 836 would put the far limit below the top limit, so it is held at 344 and
    // the strip has no range to move in.
    EXPECT_DOUBLE_EQ(CustomSliderVertical::botLimit, CustomSliderVertical::topLimit);
    gesture(true, {}, 1);
    // Checked after every frame, since a strip that jumped away and came back would pass a check
    // of the final position alone.
    for (int i = 0; i < 30; ++i) {
        game->host().stepFrame();
        ASSERT_DOUBLE_EQ(s->y(), 344);
    }
}

TEST_F(StripTest, Vertical_ARebuiltStripGetsItsNewFarLimitAtTheNextPress) {
    auto s = addStrip<CustomSliderVertical>(600, 1000);
    settle();
    // Redraws the content in place while the strip stays on the stage, so nothing but the next
    // press can make it measure its length again.
    content->graphics().clear();
    content->graphics().beginFill(0x3366ff);
    content->graphics().drawRect(0, 0, 600, 1500);
    EXPECT_DOUBLE_EQ(CustomSliderVertical::botLimit, -64);
    // The new limit is 1280 - 1500 - 344 = -564, so -156 is a valid resting place. Under the old
    // limit of -64 the strip would have sprung back.
    gesture(true, {{1, 100}}, 10);  // drag to -156: inside the new limits
    EXPECT_DOUBLE_EQ(CustomSliderVertical::botLimit, 1280 - 1500 - 344);
    game->advance(1000);
    EXPECT_NEAR(s->y(), -156, 1e-6);
}

TEST_F(StripTest, Vertical_OffTheStage_NothingFollowsThePointerAndTheSampleTimerStops) {
    auto s = addStrip<CustomSliderVertical>(600, 1000);
    settle();
    const auto timersBefore = platform::Timer::runningCount();
    game->press(ACROSS, PRESS_AT);
    // The press starts one timer, which samples the pointer for the fling.
    EXPECT_EQ(platform::Timer::runningCount(), timersBefore + 1);
    game->host().stepFrame();
    // Removed while the pointer is still down, so no release reaches the strip in the normal way.
    // It has to stop the timer and end the drag on leaving the stage, and the later move and
    // release must not shift it.
    game->stage().removeChild(s);
    EXPECT_EQ(platform::Timer::runningCount(), timersBefore);
    const double y = s->y();
    game->move(ACROSS, 200);
    settle(5);
    game->release(ACROSS, 200);
    settle(40);
    EXPECT_DOUBLE_EQ(s->y(), y);
    EXPECT_FALSE(s->dragging());
}

TEST_F(StripTest, Horizontal_SweepsInFromItsFarEndToTheLeftLimit) {
    auto s = addStrip<CustomSliderHorizontal>(1500, 120);
    // Screen width less content, 720 - 1500 = -780, is where the sweep starts; it ends at the left
    // limit of 0.
    EXPECT_DOUBLE_EQ(s->rightLimit, 720 - 1500);
    EXPECT_DOUBLE_EQ(s->x(), -780);
    game->advance(1020);
    EXPECT_DOUBLE_EQ(s->x(), 0);
}

TEST_F(StripTest, Horizontal_InThePhotoStudio_RestsAt168) {
    // Set before the strip is made, since its limits are already fixed when addStrip returns. The
    // 168 counts at both ends: 720 - 1500 - 168 = -948 on the right.
    com::data::Repository::GAME_STATE = "photoScreen";
    auto s = addStrip<CustomSliderHorizontal>(1500, 120);
    EXPECT_DOUBLE_EQ(s->leftLimit, 168);
    EXPECT_DOUBLE_EQ(s->rightLimit, 720 - 1500 - 168);
    game->advance(1020);
    EXPECT_DOUBLE_EQ(s->x(), 168);
}

// Long strip (1000 wide): limits 0 and -280. Narrow strip (300 wide) has no room: both limits are 0.
TEST_F(StripTest, Horizontal_RestsWhereTheFlickAndTheLimitsPutIt) {
    // The strip starts at 0 with a press at 600. Moving to 560 drags it to -40 and the fling adds
    // -60, giving -100. Moving to 400 would end at -200 - 300 = -500, which is past 720 - 1000 =
    // -280, so it springs back to -280.
    const std::vector<FlickCase> cases = {
        {"tap without movement stays", 1000, {}, 1, 0},
        {"slow drag left then hold: no fling", 1000, {{1, 500}}, 10, -100},
        {"quick flick left flings by 1.5 times the whole drag", 1000, {{1, 560}}, 1, -100},
        {"quick flick right past the left limit springs back", 1000, {{1, 640}}, 1, 0},
        {"drag right beyond the left limit springs back", 1000, {{1, 700}}, 10, 0},
        {"flick past the far end springs to it", 1000, {{1, 400}}, 1, -280},
        {"drag beyond the far end springs to it", 1000, {{1, 300}}, 10, -280},
        {"narrow strip: tap stays at rest", 300, {}, 1, 0},
        {"narrow strip: dragged left returns to rest", 300, {{1, 500}}, 10, 0},
        {"narrow strip: flicked left returns to rest", 300, {{1, 560}}, 1, 0},
        {"narrow strip: dragged right returns to rest", 300, {{1, 700}}, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A strip 120 high placed at 300 spans 300 to 420, which puts the press line at 360 in its
        // middle.
        auto s = addStrip<CustomSliderHorizontal>(c.length, 120, 300);
        settle();
        ASSERT_DOUBLE_EQ(s->x(), 0);
        gesture(false, c.moves, c.framesBeforeRelease);
        game->advance(1000);
        EXPECT_NEAR(s->x(), c.restsAt, 1e-6);
        game->stage().removeChild(s);
    }
}

TEST_F(StripTest, TapRule_AtMostTenPixelsAlongTheAxisBetweenPressAndRelease) {
    struct Case {
        double along;
        double across;
        bool tap;
    };
    // The limit is inclusive and ignores direction: 10 and -10 are taps, 10.5 and -11 are not.
    // Movement across the axis does not count, so 3 along and 80 across is still a tap.
    const std::vector<Case> cases = {{0, 0, true},     {10, 0, true},   {-10, 0, true}, {10.5, 0, false},
                                     {-11, 0, false},  {40, 0, false},  {3, 80, true},  {0, -200, true}};
    for (bool vertical : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(vertical ? "vertical " : "horizontal ") + std::to_string(c.along) + " / " +
                         std::to_string(c.across));
            SetUp();
            std::shared_ptr<platform::DisplayObject> s;
            bool tap = false;
            if (vertical) {
                auto v = addStrip<CustomSliderVertical>(720, 1000);
                settle();
                gesture(true, {{1, PRESS_AT + c.along}}, 1, ACROSS + c.across);
                tap = v->isTap();
            } else {
                auto h = addStrip<CustomSliderHorizontal>(1500, 120, 300);
                settle();
                // The cross movement comes with the release alone. For this strip 360 + 80 and 360
                // - 200 both fall outside its 300 to 420 span, so the answer must also hold when
                // the pointer is let go off the strip.
                gesture(false, {{1, PRESS_AT + c.along}}, 1, ACROSS + c.across);
                tap = h->isTap();
            }
            EXPECT_EQ(tap, c.tap);
            // The static rule takes the signed distance and must agree with what the strip reports
            // after a real gesture.
            EXPECT_EQ(CustomSliderVertical::isTapDistance(c.along), c.tap);
        }
    }
}

TEST_F(StripTest, TapRule_IsKnownInAClickHandlerOfSomethingInsideTheStrip) {
    auto s = addStrip<CustomSliderHorizontal>(1500, 120, 300);
    settle();
    std::vector<bool> clicks;
    // Reads isTap() inside the click itself, because an item in the strip has to decide there
    // whether it was chosen or dragged. The strip must have settled the answer before the click
    // arrives.
    std::function<void(platform::MouseEvent&)> onClick = [&](platform::MouseEvent&) { clicks.push_back(s->isTap()); };
    content->addEventListener(platform::MouseEvent::CLICK, onClick);
    gesture(false, {}, 1);                 // still: a tap
    settle(40);
    gesture(false, {{1, PRESS_AT - 40}}, 1);  // a drag that ends on the same item: no tap
    // Both gestures press and release over the same content, so both produce a click. The drag is
    // told apart by isTap() alone, not by a missing click.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0]);
    EXPECT_FALSE(clicks[1]);
}

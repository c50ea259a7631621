// The drag-to-pan controller on the headless host: pans by drag within its range, taps that
// made no pan, the locks, the hooks and the teardown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "trelk/wit/SlideController.h"

using namespace platform;
using trelk::wit::SlideController;

namespace {

Options quietOptions() {
    Options o;
    o.assetsDir = "/nonexistent-assets";
    o.quiet = true;
    return o;
}

// The rectangle is drawn from the sprite's own origin and the sprite is then moved, so x() starts
// at the given x and a pan shows up directly in it.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x88AACC);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->moveTo(x, y);
    return s;
}

// A panorama under a touch zone of the top 600 design pixels of the stage.
class SlideTest : public ::testing::Test {
public:
    // The zone is added after the panorama and so lies above it and gets the presses. The panorama
    // answers onSliderClick, the method the controller calls for a tap, by counting.
    void SetUp() override {
        host.stage().addChild(panorama);
        host.stage().addChild(zone);
        panorama->defineMethod("onSliderClick", [this](const List&) {
            ++taps;
            return Value();
        });
        host.stepFrame();
    }

    std::shared_ptr<SlideController> controller(double limit) {
        auto c = make<SlideController>(zone, panorama);
        // The limit is set before start(), which lays out the range and the starting offset. A
        // negative limit lets the clip go left, a positive one right.
        c->SLIDE_LIMIT_X = limit;
        c->start();
        return c;
    }
    // A press at (x, 300), moves of dx each, then a release where the last move ended.
    void drag(double x, double dx, int moves) {
        host.press(x, 300);
        // Each position is worked out from the press point, so dx is the distance between
        // neighbouring moves. With dx 0 and one move the gesture is a press and release on one
        // spot.
        for (int i = 1; i <= moves; ++i) {
            host.move(x + dx * i, 300);
            host.stepFrame();
        }
        host.release(x + dx * moves, 300);
    }
    void settle() { host.advance(500); }  // every 0.3 s follow tween has finished

    HeadlessHost host{quietOptions()};
    std::shared_ptr<Sprite> panorama = box("panorama", 0, 0, 1400, 600);
    std::shared_ptr<Sprite> zone = box("zone", 0, 0, 720, 600);
    int taps = 0;
};

}  // namespace

TEST_F(SlideTest, DragPansTheClipByTheGainAndStopsAtTheEndOfItsRange) {
    auto c = controller(-680);
    struct Step {
        const char* what;
        double from, dx;
        int moves;
        double x;  // the panorama once its tweens are done
    };
    // The steps build on one another, since the clip stays where the last drag left it. Pointer
    // distances are multiplied by 1.1: 100 px make 110; 23 moves of 30 make 759, which is cut at
    // 680; 50 px back make 55, so -680 becomes -625.
    const Step steps[] = {
        {"right from the start: already at the range's end", 400, 10, 10, 0},
        {"left 100 px in moves of 10: 110 px with the gain", 400, -10, 10, -110},
        {"far left: held at 680 px left of the start", 700, -30, 23, -680},
        {"back right 50 px", 300, 10, 5, -625},
    };
    for (const auto& s : steps) {
        drag(s.from, s.dx, s.moves);
        settle();
        EXPECT_DOUBLE_EQ(panorama->x(), s.x) << s.what;
        // current_x runs opposite to the pan's distance: 680 with the clip at its start, 570 with
        // it at -110, and 0 at the far left end.
        EXPECT_GE(c->current_x(), 0) << s.what;
        EXPECT_LE(c->current_x(), 680) << s.what;
    }
    EXPECT_EQ(taps, 0);
}

TEST_F(SlideTest, PanFollowsThePointerWithTweensOfThreeTenthsOfASecond) {
    auto c = controller(-680);
    host.press(400, 300);
    host.move(300, 300);  // 110 px left
    host.stepFrame();
    const double early = panorama->x();
    EXPECT_LT(early, 0);
    EXPECT_GT(early, -110);
    // After 150 ms and one frame the tween is still under way; the next 200 ms take it past its
    // 300 ms, so the clip rests on the target exactly.
    host.advance(150);
    EXPECT_LT(panorama->x(), early);
    EXPECT_GT(panorama->x(), -110);
    host.advance(200);
    EXPECT_DOUBLE_EQ(panorama->x(), -110);
    host.release(300, 300);
}

TEST_F(SlideTest, PositiveRangeMovesTheClipRightUpToTheLimit) {
    auto c = controller(300);
    EXPECT_EQ(c->start_x(), 0);
    EXPECT_EQ(c->x_potential(), 300);
    // The pointer goes 400 px, 440 with the gain, and the clip is held at the 300 of the limit.
    drag(100, 40, 10);
    settle();
    EXPECT_DOUBLE_EQ(panorama->x(), 300);
}

TEST_F(SlideTest, WhichPressesCountAsTaps) {
    struct Case {
        const char* what;
        std::function<void(SlideController&)> arrange;
        std::function<void(SlideTest&)> gesture;
        int taps;
    };
    // What decides is whether a pan began, not how far the pointer went in all: eight moves of 1
    // px stay a tap, three of 5 px don't. With lock_x no pan can begin, so even a long drag ends
    // as a tap.
    const Case cases[] = {
        {"moves of 1 px (1.1 after the gain) never pan", [](SlideController&) {},
         [](SlideTest& t) { t.drag(400, -1, 8); }, 1},
        {"a press, a pan and a release", [](SlideController&) {}, [](SlideTest& t) { t.drag(400, -5, 3); }, 0},
        {"a press that leaves the zone without panning",
         [](SlideController&) {},
         [](SlideTest& t) {
             t.host.press(400, 300);
             t.host.move(400, 900);  // below the zone: the tap comes now, not at the release
             EXPECT_EQ(t.taps, 1);
             t.host.release(400, 900);
         },
         1},
        {"buttons locked", [](SlideController& c) { c.lockButtons = true; },
         [](SlideTest& t) { t.drag(400, 0, 1); }, 0},
        {"disabled at the press", [](SlideController& c) { c.enabled = false; },
         [](SlideTest& t) { t.drag(400, 0, 1); }, 0},
        {"locked horizontally: a drag never pans", [](SlideController& c) { c.lock_x = true; },
         [](SlideTest& t) { t.drag(400, -30, 5); }, 1},
    };
    for (const auto& c : cases) {
        taps = 0;
        // Each case builds its own controller on the shared zone and panorama. It has to be
        // destroyed before the next one, or both would hear the same gesture and the taps would be
        // counted twice.
        auto ctl = controller(-680);
        c.arrange(*ctl);
        c.gesture(*this);
        EXPECT_EQ(taps, c.taps) << c.what;
        ctl->destroy();
        settle();
    }
}

TEST_F(SlideTest, TapReachesEveryPannedClipThatAnswersIt_InOrder) {
    auto second = box("second", 0, 700, 100, 100);
    auto third = box("third", 0, 800, 100, 100);
    host.stage().addChildAt(second, 0);
    host.stage().addChildAt(third, 0);
    std::vector<std::string> order;
    panorama->defineMethod("onSliderClick", [&order](const List&) {
        order.push_back("panorama");
        return Value();
    });
    // The handler may also sit in a clip's extras; it is found there just as a defined method is.
    // The second clip has neither and is passed over without stopping the round.
    third->extras()["onSliderClick"] = Value(Function([&order](const List&) {
        order.push_back("third");
        return Value();
    }));
    auto shape = make<Shape>();
    auto c = make<SlideController>(zone, panorama, shape, 42, second, third);
    EXPECT_EQ(c->toSlideList().size(), 3u);  // the shape and the number are not containers
    EXPECT_EQ(c->startY, (std::vector<double>{0, 700, 800}));
    c->start();
    // The tap lands on the zone, far above the second and third clips at y 700 and 800: the call
    // goes to the clips of the list, not to what lies under the pointer.
    host.tap(400, 300);
    EXPECT_EQ(order, (std::vector<std::string>{"panorama", "third"}));
}

TEST_F(SlideTest, HooksMarkThePressEachMoveAndTheEnd) {
    auto c = controller(-680);
    std::vector<std::string> heard;
    c->onStartSlide = [&heard] { heard.push_back("start"); };
    c->onSlide = [&heard] { heard.push_back("slide"); };
    c->onStopSlide = [&heard] { heard.push_back("stop"); };
    // The press gives "start", each of the two moves "slide", and the release "stop".
    drag(400, -10, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "slide", "slide", "stop"}));
}

TEST_F(SlideTest, MovingOverTheZonesOwnChildrenKeepsTheDragGoing) {
    // The panned clip inside the zone, with buildings the pointer crosses.
    auto inner = box("inner", 0, 0, 1400, 600);
    inner->addChild(box("house1", 300, 200, 100, 200));
    inner->addChild(box("house2", 450, 200, 100, 200));
    zone->addChild(inner);
    int innerTaps = 0;
    inner->defineMethod("onSliderClick", [&innerTaps](const List&) {
        ++innerTaps;
        return Value();
    });
    auto c = make<SlideController>(zone, inner);
    c->SLIDE_LIMIT_X = -680;
    c->start();
    // The houses cover x 300 to 400 and 450 to 550, so the pointer goes from one child to another
    // and then onto inner itself. It never leaves the zone as a whole, and so the drag must not
    // end or count as a tap.
    host.press(350, 300);  // on house1
    host.move(351, 300);
    host.move(500, 300);  // over house2: the pan starts here
    host.move(200, 300);  // over the bare inner clip
    EXPECT_TRUE(c->dragging());
    host.release(200, 300);
    settle();
    EXPECT_EQ(innerTaps, 0);
    EXPECT_FALSE(c->dragging());
}

TEST_F(SlideTest, DestroyStopsListeningAndLetsRunningTweensFinish) {
    auto c = controller(-680);
    host.press(400, 300);
    host.move(300, 300);
    host.stepFrame();
    // Destroyed in mid-drag, with the tween towards -110 one frame old. The controller drops its
    // listeners but not the tween; the release that follows is no tap and the later drag moves
    // nothing.
    c->destroy();
    host.move(200, 300);  // heard by nobody now
    host.release(200, 300);
    settle();
    EXPECT_DOUBLE_EQ(panorama->x(), -110);  // the tween under way ran to its end
    EXPECT_EQ(taps, 0);
    drag(400, -20, 5);
    settle();
    EXPECT_DOUBLE_EQ(panorama->x(), -110);
    c->destroy();  // twice is harmless
    EXPECT_TRUE(c->animator);
}

TEST_F(SlideTest, StartingAgainPutsTheClipsBackToTheirStartingOffset) {
    auto c = controller(-680);
    drag(400, -20, 5);
    settle();
    EXPECT_DOUBLE_EQ(c->current_x(), 680 - 110);
    // Start can be called again on a running controller. It sets the offset back to 680, so the
    // next 10 px, 11 with the gain, lead to -11 and not to -121.
    c->start();
    EXPECT_DOUBLE_EQ(c->current_x(), 680);
    drag(400, -10, 1);  // one step from the starting offset again
    settle();
    EXPECT_DOUBLE_EQ(panorama->x(), -11);
}

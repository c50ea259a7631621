// A back-button pulse, as the salons run it: a link cycle on a private animator, asserted
// frame by frame on the headless host's virtual clock (30 fps: frame k at floor(k x 1000 / 30)).

#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "trelk/wit/Animator.h"

using namespace platform;
using trelk::wit::Animator;

namespace {
Options quietOptions() {
    Options o;
    o.assetsDir = "/nonexistent-assets";
    o.quiet = true;
    return o;
}
}  // namespace

TEST(PulseOnTheVirtualClock, ScaleGrowsAndShrinksForEverUntilTheAnimatorIsFlushed) {
    HeadlessHost host{quietOptions()};
    auto button = make<Sprite>();
    button->graphics().beginFill(0xFF3366);
    button->graphics().drawRect(0, 0, 100, 100);
    host.stage().addChild(button);
    auto animator = make<Animator>();

    const double rest = button->scaleX();
    auto grow = animator->create(button, 1000, Value::record({{"scaleX", rest * 1.2}, {"scaleY", rest * 1.2}}));
    auto shrink = animator->create(button, 1000, Value::record({{"scaleX", rest}, {"scaleY", rest}}));
    grow->setLink(shrink);
    shrink->setLink(grow);
    animator->enlist(grow);  // at clock 0, before the first frame

    struct Frame {
        std::uint64_t index;
        std::int64_t time;
        double scale;
    };
    const Frame frames[] = {
        {15, 500, 1.1},       // half way up
        {30, 1000, 1.2},      // the top, by the curve
        {31, 1033, 1.2},      // grow ends; shrink starts at 1033
        {32, 1066, 1.1934},   // 33 thousandths of the way down
        {46, 1533, 1.1},      // half way down
        {61, 2033, 1.0},      // the bottom, by the curve
        {62, 2066, 1.0},      // shrink ends; grow starts again at 2066
        {63, 2100, 1.0068},   // 34 thousandths of the way up
        {93, 3100, 1.2},      // the second top reached: shrink starts at 3100
        {94, 3133, 1.1934},   // and down again
        {108, 3600, 1.1},
    };
    for (const auto& f : frames) {
        while (host.framesRun() <= f.index) host.stepFrame();
        ASSERT_EQ(host.now(), f.time) << "frame " << f.index;
        EXPECT_NEAR(button->scaleX(), f.scale, 1e-9) << "at " << f.time;
        EXPECT_NEAR(button->scaleY(), f.scale, 1e-9) << "at " << f.time;
    }

    animator->flush();  // the salons' teardown
    const double held = button->scaleX();
    host.advance(3000);
    EXPECT_EQ(button->scaleX(), held);
    EXPECT_FALSE(animator->hasStarted());
    grow->kill();  // break the cycle so both are freed
}

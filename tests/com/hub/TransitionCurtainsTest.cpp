// The transition's curtains on every screen shape: they start outside what the screen shows,
// cover all of it when closed, and have left it again when the next screen has opened.

#include <memory>
#include <string>

#include "HubFixture.h"
#include "com/screens/playerSelectScreen.h"
#include "platform/display/Stage.h"

namespace hubtests {

using platform::Rectangle;

namespace {

struct Device {
    int w, h;
};

struct Curtains {
    Rectangle left, right;
};

}  // namespace

class TransitionCurtainsTest : public HubTest, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.deviceWidth = GetParam().w;
        o.deviceHeight = GetParam().h;
        game = std::make_unique<support::GameHarness>(o);
    }
    // The two curtains of a transition clip, on the stage; false while it shows none.
    bool curtains(const std::shared_ptr<tranzitionAnim>& clip, Curtains& out) {
        auto holder = clip ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(clip->getChildByName("curtains")) : nullptr;
        if (!holder) return false;
        auto left = holder->getChildByName("curtainLeft");
        auto right = holder->getChildByName("curtainRight");
        if (!left || !right) return false;
        out = {left->getBounds(&game->stage()), right->getBounds(&game->stage())};
        return true;
    }
};

TEST_P(TransitionCurtainsTest, StartOutsideTheScreen_CoverAllOfItClosed_AndLeaveIt) {
    toVillage();
    auto village = hub()->myVillageScreen;
    ASSERT_TRUE(village);
    const Rectangle area = game->stage().visibleArea();
    ASSERT_TRUE(game->tapName("container_mc.characterSelect"));  // the doll house
    auto closing = village->transition_mc;
    ASSERT_TRUE(village->leaving());
    Curtains c;
    ASSERT_TRUE(curtains(closing, c)) << "no curtains as the close starts";
    EXPECT_LE(c.left.right(), area.x + 0.5) << "the left curtain starts inside";
    EXPECT_GE(c.right.x, area.right() - 0.5) << "the right curtain starts inside";

    // Closed, just before the next screen is built over it.
    for (int i = 0; i < 80 && closing->currentFrame() < tranzitionAnim::COVERED_FRAME - 1; ++i) game->frames(1);
    ASSERT_TRUE(curtains(closing, c));
    EXPECT_LE(c.left.x, area.x);
    EXPECT_GE(c.right.right(), area.right());
    EXPECT_GE(c.left.right(), c.right.x) << "a gap between the curtains";
    EXPECT_LE(std::min(c.left.y, c.right.y), area.y);
    EXPECT_GE(std::min(c.left.bottom(), c.right.bottom()), area.bottom());

    // The doll choice opens under its own curtains, which part and leave the screen.
    game->frames(5);
    auto screen = hub()->myPlayerSelectScreen;
    ASSERT_TRUE(screen);
    auto opening = std::dynamic_pointer_cast<tranzitionAnim>(screen->getChildByName("tranzition_mc"));
    ASSERT_TRUE(curtains(opening, c)) << "no curtains as it opens";
    EXPECT_LE(c.left.x, area.x);
    EXPECT_GE(c.right.right(), area.right());
    for (int i = 0; i < 80 && opening->currentFrame() < tranzitionAnim::TOTAL_FRAMES - 1; ++i) game->frames(1);
    ASSERT_TRUE(curtains(opening, c));
    EXPECT_LE(c.left.right(), area.x + 0.5);
    EXPECT_GE(c.right.x, area.right() - 0.5);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, TransitionCurtainsTest,
                         ::testing::Values(Device{720, 1280}, Device{1280, 720}, Device{600, 800}, Device{2400, 1080},
                                           Device{1080, 2340}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace hubtests

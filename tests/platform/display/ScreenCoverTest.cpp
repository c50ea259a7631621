// A full-screen cover spans the device's whole visible area, whatever the device's shape, and
// is what a press anywhere on the screen lands on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/InputDispatcher.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/library/Library.h"

using namespace platform;

namespace {

struct Device {
    int w, h;
    Rectangle area;  // the visible area in stage units
};

// The expected areas follow from a 720 by 1280 stage scaled by the smaller of the two side ratios
// and centred. For 600x800 the ratios are 0.833 and 0.625, so 600 / 0.625 = 960 units are visible
// across and the extra 240 split into 120 on each side, giving x = -120. For 360x750 the scale is
// 0.5, so the height is 1500 and y = -110.
const std::vector<Device> DEVICES = {
    {720, 1280, {0, 0, 720, 1280}},
    {360, 640, {0, 0, 720, 1280}},
    {1280, 720, {-(2275.5555555555557 - 720) / 2, 0, 2275.5555555555557, 1280}},
    {600, 800, {-120, 0, 960, 1280}},
    {360, 750, {0, -110, 720, 1500}},
};

Options quiet() {
    Options o;
    o.assetsDir = "/nonexistent-assets";
    return o;
}

// The points a child would tap first: the corners, the middle of each edge and the centre.
std::vector<Point> probes(const Rectangle& a) {
    // Half a unit inside each edge, so that rounding cannot put a probe on or beyond the border.
    const double l = a.x + 0.5, r = a.right() - 0.5, t = a.y + 0.5, b = a.bottom() - 0.5;
    const double cx = a.x + a.width / 2, cy = a.y + a.height / 2;
    return {{l, t}, {r, t}, {l, b}, {r, b}, {cx, t}, {cx, b}, {l, cy}, {r, cy}, {cx, cy}};
}

void expectCovers(Stage& stage, const ScreenCover& cover, const std::string& label) {
    const Rectangle area = stage.visibleArea();
    // Bounds are taken in the stage's coordinates, so a parent's own position and scale must
    // already be cancelled out for them to match.
    const Rectangle b = cover.getBounds(&stage);
    EXPECT_NEAR(b.x, area.x, 1e-6) << label;
    EXPECT_NEAR(b.y, area.y, 1e-6) << label;
    EXPECT_NEAR(b.width, area.width, 1e-6) << label;
    EXPECT_NEAR(b.height, area.height, 1e-6) << label;
    for (const Point p : probes(area)) {
        auto hit = InputDispatcher::hitTarget(stage, p);
        // Compares identity: the hit must be the cover itself, not its parent or something behind
        // it.
        EXPECT_EQ(hit.get(), &cover) << label << " at " << p.x << ", " << p.y;
    }
}

}  // namespace

TEST(StageVisibleArea, IsTheDeviceScreenInStageUnits) {
    for (const auto& d : DEVICES) {
        Stage stage(d.w, d.h);
        const Rectangle a = stage.visibleArea();
        const std::string label = std::to_string(d.w) + "x" + std::to_string(d.h);
        EXPECT_NEAR(a.x, d.area.x, 1e-6) << label;
        EXPECT_NEAR(a.y, d.area.y, 1e-6) << label;
        EXPECT_NEAR(a.width, d.area.width, 1e-6) << label;
        EXPECT_NEAR(a.height, d.area.height, 1e-6) << label;
    }
}

TEST(ScreenCover, SpansTheVisibleAreaAndTakesEveryPressOnEveryDevice) {
    for (const auto& d : DEVICES) {
        HeadlessHost host(quiet());
        host.setDevice(d.w, d.h);
        // A panel placed and scaled as a panel may be: the cover still spans the screen.
        auto panel = make<Sprite>();
        panel->moveTo(130, -40);
        panel->setScale(0.5);
        auto under = make<Sprite>();
        under->graphics().beginFill(0x00FF00);
        // Reaches past the largest visible area in the table, so wherever the cover fell short a
        // press would find this sprite instead.
        under->graphics().drawRect(-3000, -3000, 6000, 6000);
        under->graphics().endFill();
        host.stage().addChild(under);
        host.stage().addChild(panel);
        auto cover = make<ScreenCover>(0x000000, 0.0);  // invisible, and still taking presses
        panel->addChild(cover);
        // Added after the cover, so it lies in front of it. On the stage it fills x 130 to 180 and
        // y -40 to 10, which none of the probes touch, so it does not disturb expectCovers.
        auto art = make<Sprite>();
        art->graphics().beginFill(0xFF0000);
        art->graphics().drawRect(0, 0, 100, 100);
        art->graphics().endFill();
        panel->addChild(art);
        expectCovers(host.stage(), *cover, std::to_string(d.w) + "x" + std::to_string(d.h));
        // The panel's own art still takes the presses on it.
        auto onArt = InputDispatcher::hitTarget(host.stage(), panel->localToGlobal({50, 50}));
        // With the panel's scale and position, (50, 50) becomes (130 + 25, -40 + 25) = (155, -15)
        // on the stage, the middle of the art.
        EXPECT_EQ(onArt.get(), art.get());
    }
}

TEST(ScreenCover, FollowsItsParentAndTheDeviceAfterTheNextFrame) {
    HeadlessHost host(quiet());
    auto panel = make<Sprite>();
    host.stage().addChild(panel);
    auto cover = make<ScreenCover>(0x102030, 0.6);
    panel->addChild(cover);
    // No frame has run yet: being added under a parent on the stage is enough to fit the cover.
    expectCovers(host.stage(), *cover, "first");
    panel->moveTo(-200, 300);
    host.setDevice(1280, 720);
    // Moving the parent or changing the device is only required to show in the cover once a frame
    // has run, so the step must come before the check.
    host.stepFrame();
    expectCovers(host.stage(), *cover, "moved, landscape");
    host.setDevice(360, 750);
    host.stepFrame();
    expectCovers(host.stage(), *cover, "tall");
    // Off the stage it no longer follows anything, and back on it fits at once.
    panel->removeChild(cover);
    host.setDevice(600, 800);
    host.stepFrame();
    // No frame is stepped after this, so the fit to 600x800 has to come from the adding itself.
    panel->addChild(cover);
    expectCovers(host.stage(), *cover, "back on");
}

TEST(ScreenCover, LibrarySymbolsEndingInCoverAreBuiltAsCoversWithTheirArt) {
    auto library = std::make_shared<Library>();
    ASSERT_TRUE(library->loadText(R"({"symbols": {
        "TestDimCover": {"kind": "sprite", "drawing": [{"fill": "#0d0618", "fillAlpha": 0.6, "rect": [0, 0, 720, 1280]}]},
        "TestPanel": {"kind": "sprite", "children": [{"name": "background", "symbol": "TestDimCover"}]}
    }})"));
    Library::setCurrent(library);
    // The answer is the number of symbols newly registered: TestDimCover matches and TestPanel
    // does not, hence 1. The repeat finds nothing left to register. This must precede createAs,
    // which picks the class for the nested symbol.
    EXPECT_EQ(Library::current().registerClassForSuffix<ScreenCover>(ScreenCover::SYMBOL_SUFFIX), 1u);
    EXPECT_EQ(Library::current().registerClassForSuffix<ScreenCover>(ScreenCover::SYMBOL_SUFFIX), 0u);
    auto panel = Library::current().createAs<Sprite>("TestPanel");
    ASSERT_NE(panel, nullptr);
    auto cover = std::dynamic_pointer_cast<ScreenCover>(panel->getChildByName("background"));
    ASSERT_NE(cover, nullptr);
    // On this landscape screen about 2275.56 units are visible across, so the symbol's own 720
    // wide drawing would leave some 778 uncovered on either side. The cover has to widen beyond
    // its art.
    Stage stage(1280, 720);
    stage.addChild(panel);
    expectCovers(stage, *cover, "from the library");
    stage.removeChild(panel);
    // The class registration and the current library are reached through static calls and would
    // outlast this test, so both are put back.
    Library::registerClass("TestDimCover", nullptr);
    Library::setCurrent(nullptr);
}

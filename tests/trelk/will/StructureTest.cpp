// The framework instance: what it is made of, the clips it makes, the marker cross, and that
// an empty instance on the stage lets every press through to what lies below.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "platform/host/HeadlessHost.h"
#include "trelk/force/SoundManager.h"
#include "trelk/will/Core.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/Pillar.h"
#include "trelk/will/PillarClip.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/Structure.h"

using namespace platform;
using trelk::will::Core;
using trelk::will::Pillar;
using trelk::will::PillarClip;
using trelk::will::Structure;

namespace {

// Builds framework instances and checks how their parts refer to one another, how they treat
// presses and what addCross() draws. The constructor alone makes the pillar, the screen manager
// and the sound manager, while the pillar sizes itself when the structure enters a stage. The
// tests that look at the game size or at presses therefore add the structure to a host's stage
// first.
Options quiet(int w = 720, int h = 1280) {
    Options o;
    o.assetsDir = "/nonexistent-assets";
    o.deviceWidth = w;
    o.deviceHeight = h;
    return o;
}

// A root class of the owner's choosing.
class TallPillar : public Pillar {
public:
    using Pillar::Pillar;
    // The different name lets the test tell that the factory's class was used and not the default
    // Pillar.
    [[nodiscard]] std::string className() const override { return "TallPillar"; }
};

}  // namespace

TEST(Structure, HoldsItsRootAsOnlyChildWithTheScreenManagerInsideAndASoundMixer) {
    auto structure = make<Structure>(720, 1280);
    ASSERT_TRUE(structure->pillar);
    EXPECT_EQ(structure->pillar->className(), "Pillar");
    ASSERT_EQ(structure->numChildren(), 1);
    EXPECT_EQ(structure->getChildAt(0), structure->pillar);
    ASSERT_TRUE(structure->screenManager);
    EXPECT_EQ(structure->screenManager->structure, structure.get());
    EXPECT_EQ(structure->screenManager->pillar, structure->pillar);
    EXPECT_EQ(structure->screenManager->avatar()->parent(), structure->pillar.get());
    EXPECT_TRUE(structure->soundManager);
    EXPECT_TRUE(structure->extra.isUndefined());
    EXPECT_EQ(structure->dataManager, nullptr);
}

// The base width of 800 is the one given to the constructor, while gameWidth comes from the
// device, 360 wide, at the stage entry. It is therefore not to be relied on while isInitiated is
// false.
TEST(Structure, RootIsOfTheGivenClassAndSizesItselfAtItsFirstStageEntry) {
    HeadlessHost host(quiet(360, 640));
    auto structure = make<Structure>(800, 600, [](int w, int h) -> std::shared_ptr<Core> {
        return make<TallPillar>(w, h);
    });
    EXPECT_EQ(structure->pillar->className(), "TallPillar");
    EXPECT_FALSE(structure->pillar->isInitiated);
    host.stage().addChild(structure);
    EXPECT_TRUE(structure->pillar->isInitiated);
    EXPECT_EQ(structure->pillar->baseGameWidth, 800);
    EXPECT_EQ(structure->pillar->gameWidth, 360);
}

TEST(Structure, MakesScaledClipsBoundToItsRootAndPlainRecordingClips) {
    auto structure = make<Structure>(720, 1280);
    auto game = structure->createGameClip();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->pillar(), structure->pillar);
    auto plain = structure->createCoreClip();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->className(), "CoreClip");
    // A second call makes a new clip; the structure does not hand out a shared one.
    EXPECT_NE(plain, structure->createCoreClip());
}

// The structure is added last and lies on top, so it would be hit first if it or a clip in it had
// an area of its own. targetAt() checks the search for the target and the taps check the delivery:
// five points give five presses and five clicks.
TEST(Structure, EmptyInstanceOnTheStageLetsEveryPressThroughToWhatLiesBelow) {
    HeadlessHost host(quiet());
    auto below = make<Sprite>();
    below->graphics().beginFill(0x00AA00);
    below->graphics().drawRect(0, 0, 720, 1280);
    below->graphics().endFill();
    int downs = 0, clicks = 0;
    below->addEventListener(MouseEvent::MOUSE_DOWN, [&downs](Event&) { ++downs; });
    below->addEventListener(MouseEvent::CLICK, [&clicks](Event&) { ++clicks; });
    host.stage().addChild(below);
    auto structure = make<Structure>(720, 1280);
    host.stage().addChild(structure);
    structure->pillar->correctStageScaleMode();

    const Point points[] = {{1, 1}, {360, 640}, {719, 1279}, {0, 1000}, {500, 20}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(host.input().targetAt(p), below);
    }
    for (const auto& p : points) host.tap(p.x, p.y);
    EXPECT_EQ(downs, 5);
    EXPECT_EQ(clicks, 5);
    EXPECT_TRUE(structure->getBounds(&host.stage()).isEmpty());
}

TEST(Structure, AddCrossDrawsTwoTwoPixelLinesInMagentaUnlessAColourIsGiven) {
    struct Case {
        const char* behaviour;
        std::optional<std::uint32_t> colour;
        std::uint32_t expected;
    };
    const Case cases[] = {{"DefaultColour", std::nullopt, 0xFF00FF}, {"GivenColour", 0x123456u, 0x123456}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        auto parent = make<Sprite>();
        // The default colour applies when the argument is left out, so that case needs a call of
        // its own; passing 0xFF00FF explicitly would not test the default.
        if (c.colour) {
            Structure::addCross(*parent, 10, 20, *c.colour);
        } else {
            Structure::addCross(*parent, 10, 20);
        }
        ASSERT_EQ(parent->numChildren(), 1);
        auto cross = std::dynamic_pointer_cast<Sprite>(parent->getChildAt(0));
        ASSERT_TRUE(cross);
        EXPECT_DOUBLE_EQ(cross->x(), 10);
        EXPECT_DOUBLE_EQ(cross->y(), 20);
        const auto& commands = cross->graphics().readGraphicsData();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands[0].kind, GraphicsCommand::Kind::LineStyle);
        EXPECT_DOUBLE_EQ(commands[0].thickness, 2);
        EXPECT_EQ(commands[0].color, c.expected);
        EXPECT_DOUBLE_EQ(commands[0].alpha, 1);
        using K = GraphicsCommand::Kind;
        struct Step {
            K kind;
            double x, y;
        };
        // The lines are drawn around 0, 0 and the sprite is moved to 10, 20, so both are 50 long
        // and cross at that point of the parent. The table leaves out the line style at index 0,
        // so step i is compared with command i + 1, and the ASSERT on five commands keeps that
        // index in range.
        const Step lines[] = {{K::MoveTo, -25, 0}, {K::LineTo, 25, 0}, {K::MoveTo, 0, -25}, {K::LineTo, 0, 25}};
        ASSERT_EQ(commands.size(), 5u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(commands[i + 1].kind, lines[i].kind);
            EXPECT_DOUBLE_EQ(commands[i + 1].p[0], lines[i].x);
            EXPECT_DOUBLE_EQ(commands[i + 1].p[1], lines[i].y);
        }
    }
}

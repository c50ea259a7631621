// One teardown rule for every screen: it stops the tweens of its own subtree and nothing else,
// so a gift panel opening over a screen that goes keeps moving.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"

namespace hubtests {

using com::data::Repository;

class TeardownTweensTest : public HubTest {
public:
    using HubTest::throughBuilding;
    using HubTest::toVillage;
};

TEST_F(TeardownTweensTest, EveryScreensTeardownStopsOnlyItsOwnTweens) {
    struct Case {
        std::string screen;
        std::function<void(TeardownTweensTest&)> open;
    };
    const std::vector<Case> cases = {
        {"title screen", [](TeardownTweensTest&) {}},
        {"village", [](TeardownTweensTest& t) { t.toVillage(); }},
        {"dress salon", [](TeardownTweensTest& t) { t.toVillage(); t.throughBuilding("dressSalon"); }},
        {"make-up salon", [](TeardownTweensTest& t) { t.toVillage(); t.throughBuilding("stylingSalon"); }},
        {"photo studio", [](TeardownTweensTest& t) { t.toVillage(); t.throughBuilding("photoSalon"); }},
        {"music floor", [](TeardownTweensTest& t) { t.toVillage(); t.throughBuilding("musicFloor"); }},
        {"doll choice", [](TeardownTweensTest& t) { t.toVillage(); t.throughBuilding("characterSelect"); }},
    };
    for (const auto& c : cases) {
        game.reset();  // one game at a time
        game = std::make_unique<support::GameHarness>();
        game->frames(2);
        c.open(*this);
        // A panel of the stage, as the gift module's, starts moving; the screen starts a tween of its own.
        auto panel = platform::make<platform::Sprite>();
        game->stage().addChild(panel);
        platform::Tween::to(panel, 1.0, platform::TweenOptions().set("x", 100));
        auto own = platform::make<platform::Sprite>();
        auto screen = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(hub()->getChildAt(hub()->numChildren() - 1));
        ASSERT_TRUE(screen) << c.screen;
        screen->addChild(own);
        platform::Tween::to(own, 1.0, platform::TweenOptions().set("x", 100));
        game->frames(3);
        // The task jump tears whatever screen is up down, without a transition.
        Repository::GAME_STATE = "villageScreen";
        hub()->destroyCurrentScreeen();
        EXPECT_TRUE(platform::Tween::isTweening(panel.get())) << c.screen;
        EXPECT_FALSE(platform::Tween::isTweening(own.get())) << c.screen;
        game->advance(1200);
        EXPECT_DOUBLE_EQ(panel->x(), 100) << c.screen;
        game->stage().removeChild(panel);
    }
}

}  // namespace hubtests

/*
 * Exercises the game's common button on a bare runtime: its shift towards the screen edge on wide
 * layouts, its shrink and sound on a press, and its creation from library symbols by name. Each
 * test boots a device size first, which fills in the shared layout values a button reads when it
 * reaches the stage. Buttons are then added to a holder on that stage and driven with pointer
 * presses through the harness. Because the layout values are static, boot has to come before any
 * button is added.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/data/Repository.h"
#include "com/utils/BasicButon.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/library/Library.h"
#include "support/GameHarness.h"

#if __has_include("DocumentClass.h")
#include "DocumentClass.h"
// Set when the game's document class can be included; boot then also fills in its layout width and
// height.
#define ZZ_TEST_DOCUMENT 1
#endif

using com::data::Repository;
using com::utils::BasicButon;

namespace {

// A runtime without the game, on a device of this size, with the layout start-up computes.
class BasicButonTest : public ::testing::Test {
protected:
    void boot(int w, int h) {
        support::GameHarness::Options o;
        o.document = false;
        o.contentServer = false;
        o.deviceWidth = w;
        o.deviceHeight = h;
        holder.reset();
        game.reset();  // one runtime at a time
        game = std::make_unique<support::GameHarness>(o);
        Repository::STAGE_REF = game->host().runtime().stagePtr();
        // The smaller of the two scales, so the whole 720 x 1280 design fits. On 600 x 800 that is
        // min(0.833, 0.625) = 0.625, and the layout becomes 960 x 1280.
        Repository::ration = std::min(w / 720.0, h / 1280.0);
#ifdef ZZ_TEST_DOCUMENT
        DocumentClass::wr = w / Repository::ration;
        DocumentClass::hr = h / Repository::ration;
#endif
        holder = platform::make<platform::Sprite>();
        game->stage().addChild(holder);
    }
    // The button is 80 x 60 with its origin at the top left, so at the default y its centre is (x
    // + 40, 630), the point the tests press.
    std::shared_ptr<BasicButon> button(const std::string& name, double x, double y = 600) {
        auto b = platform::make<BasicButon>();
        b->setName(name);
        b->graphics().beginFill(0x3366ff);
        b->graphics().drawRect(0, 0, 80, 60);
        b->moveTo(x, y);
        return b;
    }
    std::unique_ptr<support::GameHarness> game;
    std::shared_ptr<platform::Sprite> holder;
};

}  // namespace

TEST_F(BasicButonTest, ReachingTheStage_MovesAButtonOutwardByTheEdgeShift) {
    struct Case {
        int deviceWidth, deviceHeight;
        const char* name;
        double x, expectedX;
    };
    // On 600 x 800 the layout is 960 wide, so the shift is (960 - 720) / 2 = 120. Buttons left of
    // 360 go left and those from 360 on go right: 359 becomes 239, 360 becomes 480. On 360 x 750
    // the layout is exactly 720 wide and nothing moves. Names such as yesBtn, or playBtnnn with
    // its extra letters, keep their place.
    const Case cases[] = {
        {720, 1280, "playBtn", 100, 100},   {360, 750, "playBtn", 100, 100},    {600, 800, "playBtn", 100, -20},
        {600, 800, "moreGamesBtn", 600, 720}, {600, 800, "backBtn", 360, 480},  {600, 800, "rateBtn", 359, 239},
        {600, 800, "yesBtn", 100, 100},     {600, 800, "noBtn", 600, 600},      {600, 800, "playBtnnn", 100, 100},
        {600, 800, "pers1Btn", 100, 100},   {600, 800, "pers2Btn", 600, 600},   {600, 800, "pers3Btn", 100, 100},
    };
    int booted = 0;
    for (const auto& c : cases) {
        // Boots again only when the width differs from the previous case, so cases for one device
        // must stand together and two devices of equal width would need a different check.
        if (c.deviceWidth != booted) boot(c.deviceWidth, c.deviceHeight);
        booted = c.deviceWidth;
        auto b = button(c.name, c.x);
        holder->addChild(b);
        EXPECT_DOUBLE_EQ(b->x(), c.expectedX) << c.name << " at " << c.x << " on " << c.deviceWidth;
        EXPECT_DOUBLE_EQ(b->y(), 600) << c.name;
    }
}

TEST_F(BasicButonTest, APress_ShrinksTheButtonWithAClickAndTheReleaseRestoresIt) {
    boot(720, 1280);
    auto b = button("playBtn", 300);
    holder->addChild(b);
    EXPECT_TRUE(b->buttonMode());

    game->press(340, 630);
    EXPECT_DOUBLE_EQ(b->scaleX(), 0.9);
    EXPECT_DOUBLE_EQ(b->scaleY(), 0.9);
    // The sound belongs to the press, so it is counted before the release.
    EXPECT_EQ(game->playCount("buttonSound"), 1);
    game->release(340, 630);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(b->scaleY(), 1.0);
}

TEST_F(BasicButonTest, APressThatLeavesTheButton_RestoresFullSizeWithoutAClick) {
    boot(720, 1280);
    auto b = button("playBtn", 300);
    holder->addChild(b);
    int clicks = 0;
    b->addEventListener("click", [&](platform::Event&) { ++clicks; });

    game->press(340, 630);
    game->move(600, 1100);
    // Full size returns as soon as the pointer leaves, before the release; otherwise a button let
    // go elsewhere would stay small.
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.0);
    game->release(600, 1100);
    EXPECT_EQ(clicks, 0);
}

TEST_F(BasicButonTest, AButtonPutBackOnTheStage_KeepsItsShiftButNoLongerShrinks) {
    boot(600, 800);
    auto b = button("playBtn", 100);
    holder->addChild(b);
    holder->removeChild(b);
    // A second shift would take the button to -140; it must stay at 100 - 120 = -20.
    holder->addChild(b);
    EXPECT_DOUBLE_EQ(b->x(), -20);

    int clicks = 0;
    b->addEventListener("click", [&](platform::Event&) { ++clicks; });
    // Aimed from the button's current x, since its shifted centre is now at 20 and not at 140.
    game->press(b->x() + 40, 630);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.0);
    EXPECT_EQ(game->playCount("buttonSound"), 0);
    game->release(b->x() + 40, 630);
    EXPECT_EQ(clicks, 1);  // the owner's own listeners are unaffected
}

TEST_F(BasicButonTest, ButtonSymbols_AreBuiltAsButtonsByTheirNames) {
    boot(720, 1280);
    platform::Library& library = platform::Library::current();
    ASSERT_TRUE(library.loadText(R"({"symbols": {
        "ZzTestOkBtn": {"drawing": [{"fill": "#0c0", "rect": [0, 0, 60, 40]}]},
        "ZzTestPlayButton": {"drawing": [{"fill": "#c00", "rect": [0, 0, 60, 40]}]},
        "ZzTestPanel": {"drawing": [{"fill": "#00c", "rect": [0, 0, 60, 40]}]}
    }})", "buttons-test.json"));
    // At least two, because the library may already hold other symbols with button names.
    // Registration must come before the create calls, which then build the button class for these
    // symbols.
    EXPECT_GE(BasicButon::registerButtonSymbols(), 2u);

    auto ok = std::dynamic_pointer_cast<BasicButon>(library.create("ZzTestOkBtn"));
    ASSERT_NE(ok, nullptr);
    EXPECT_GT(ok->width(), 0.0);  // the symbol's own drawing is built into the button
    EXPECT_NE(std::dynamic_pointer_cast<BasicButon>(library.create("ZzTestPlayButton")), nullptr);
    // The name has no button ending, so the symbol is still created as something other than a
    // button.
    EXPECT_EQ(std::dynamic_pointer_cast<BasicButon>(library.create("ZzTestPanel")), nullptr);
}

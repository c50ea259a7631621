// What the child sees of the salon on phones and wide screens: the More Games button leaves the
// title and the category row alone, the row scrolled to its end shows its last button whole,
// and the item strip shows (and takes presses) only inside its view.

#include "SalonFixture.h"

#include <functional>
#include <vector>

#include "platform/display/InputDispatcher.h"
#include "platform/display/TextField.h"

namespace salontests {
namespace {

struct Device {
    int w, h;
};

class SalonLayoutTest : public SalonTest, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.deviceWidth = GetParam().w;
        o.deviceHeight = GetParam().h;
        game = std::make_unique<support::GameHarness>(o);
        game->frames(2);
    }
    [[nodiscard]] platform::Rectangle onStage(const platform::DisplayObject& o) { return o.getBounds(&game->stage()); }
    static bool overlap(const platform::Rectangle& a, const platform::Rectangle& b) {
        return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    }
    // The title: the text field of the background that names the salon.
    std::shared_ptr<platform::TextField> title(dressupScreen& salon) {
        std::shared_ptr<platform::TextField> found;
        std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
            auto t = std::dynamic_pointer_cast<platform::TextField>(o);
            if (t && t->visible() && t->text().find("SALON") != std::string::npos) found = t;
            if (auto c = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(o)) {
                for (int i = 0; i < c->numChildren(); ++i) walk(c->getChildAt(i));
            }
        };
        walk(salon.getChildByName("bg"));
        return found;
    }
};

TEST_P(SalonLayoutTest, MoreGamesLeavesTheTitleAndTheCategoryButtonsUncovered) {
    for (auto state : {dressupScreen::DRESSUP_SCREEN, dressupScreen::MAKEUP_SCREEN}) {
        auto salon = open(state);
        ASSERT_TRUE(salon) << state;
        auto more = salon->getChildByName("moreGamesBtn");
        ASSERT_TRUE(more);
        const auto button = onStage(*more);
        auto name = title(*salon);
        ASSERT_TRUE(name) << state;
        // The drawn words of the title, not its whole field.
        const auto field = onStage(*name);
        const double words = name->textWidth() * (field.width / name->width());
        const platform::Rectangle text{field.x + (field.width - words) / 2, field.y, words, field.height};
        EXPECT_FALSE(overlap(button, text)) << state;
        // Wherever the row is scrolled to, no button of it lies under More Games.
        auto row = salon->activeRow();
        for (double x : {0.0, -300.0, -600.0, -900.0}) {
            row->setX(x);
            for (int i = 0; i < row->numChildren(); ++i) {
                EXPECT_FALSE(overlap(button, onStage(*row->getChildAt(i)))) << state << " " << row->getChildAt(i)->name();
            }
        }
        salon->backClicked();
        game->frames(120);
    }
}

TEST_P(SalonLayoutTest, TheRowScrolledToItsEndShowsItsLastButtonWhole) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    auto row = salon->activeRow();
    ASSERT_TRUE(row);
    // A long drag to the left along the row: it springs back to its far end.
    const auto along = onStage(*row);
    const double y = along.y + along.height / 2;
    game->drag(700, y, -900, y, 12);
    game->frames(40);
    double right = -1e9;
    for (int i = 0; i < row->numChildren(); ++i) right = std::max(right, row->getChildAt(i)->getBounds(salon.get()).right());
    EXPECT_LE(right, 720);
    EXPECT_GE(right, 690);
}

TEST_P(SalonLayoutTest, TheItemStripShowsAndTakesPressesOnlyInsideItsView) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    openCategory(*salon, "rochii");
    auto strip = salon->itemStrip();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->mask());
    const auto view = onStage(*strip->mask());
    const auto backdrop = onStage(*salon->getChildByName("bgSlider"));
    EXPECT_GE(view.y, backdrop.y);
    EXPECT_LE(view.bottom(), backdrop.bottom());
    // Flicked up, a card above the view is neither drawn nor tapped there.
    strip->setY(strip->y() - 400);
    bool above = false;
    for (int i = 0; i < strip->numChildren(); ++i) {
        const auto card = onStage(*strip->getChildAt(i));
        if (card.bottom() > view.y || card.height < 20) continue;
        above = true;
        auto hit = platform::InputDispatcher::hitTarget(game->stage(), {card.x + card.width / 2, card.y + card.height / 2});
        for (const platform::DisplayObject* at = hit.get(); at; at = at->parent()) EXPECT_NE(at, strip.get());
    }
    EXPECT_TRUE(above) << "no card went above the view";
}

INSTANTIATE_TEST_SUITE_P(PhonesAndWideScreens, SalonLayoutTest,
                         ::testing::Values(Device{720, 1280}, Device{1280, 720}, Device{600, 800}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace salontests

// What the child sees of the village on phones and wide screens: wherever the panorama is
// dragged to, the fold-out menu and the More Games button cover no building's sign.

#include <functional>
#include <vector>

#include "VillageFixture.h"

namespace villagetests {
namespace {

// A screen size given to the harness before the game starts. Its two numbers also name the test
// instance, so two entries of the same size would clash.
struct Device {
    int w, h;
};

class VillageLayoutTest : public VillageTest, public ::testing::WithParamInterface<Device> {
protected:
    // Builds the harness itself at the parameter's size and does not call the fixture's SetUp, so
    // whatever that prepares must be repeated here if these tests come to need it.
    void SetUp() override {
        support::GameHarness::Options o;
        o.contentServer = false;
        o.deviceWidth = GetParam().w;
        o.deviceHeight = GetParam().h;
        game = std::make_unique<support::GameHarness>(o);
    }
};

TEST_P(VillageLayoutTest, TheMenuAndMoreGamesCoverNoSignWhereverThePanoramaIs) {
    toVillage();
    // The first-visit sweep moves the panorama for about 4.5 s. It has to be over before the loop
    // below sets x by hand.
    game->advance(5000);
    auto v = village();
    ASSERT_TRUE(v);
    auto panorama = v->findByName("container_mc");
    auto menu = v->findByName("menuButoane.menuBtn");
    auto more = v->findByName("moreGamesBtn");
    ASSERT_TRUE(panorama && menu && more);
    // Every sign: the words on the buildings.
    std::vector<std::shared_ptr<platform::TextField>> signs;
    // Goes depth first through a building and collects its text fields. Fields with no text are
    // skipped because they draw nothing that could be covered. It is a std::function so that it
    // can call itself.
    std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
        if (auto t = std::dynamic_pointer_cast<platform::TextField>(o); t && !t->text().empty()) signs.push_back(t);
        if (auto c = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(o)) {
            for (int i = 0; i < c->numChildren(); ++i) walk(c->getChildAt(i));
        }
    };
    for (auto name : {"characterSelect", "stylingSalon", "dressSalon", "hairSalon", "photoSalon", "musicFloor",
                      "storeButton", "promoButton"}) {
        walk(v->findByName(std::string("container_mc.") + name));
    }
    // Without this floor the loops below would pass with no sign found at all.
    ASSERT_GE(signs.size(), 8u);
    // The comparisons are strict, so boxes that only touch do not overlap: one ending at x 10 and
    // one starting at x 10 give 10 < 10, which is false.
    const auto overlap = [](const platform::Rectangle& a, const platform::Rectangle& b) {
        return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    };
    // Covers both ends of the pan range in steps of 20, which makes 35 positions.
    for (double x = 0; x >= -680; x -= 20) {
        panorama->setX(x);
        for (const auto& sign : signs) {
            // The drawn words, not the whole field.
            const auto field = sign->getBounds(&game->stage());
            // textWidth is in the field's own units, so it is scaled by how wide the field appears
            // on the stage. Words 100 wide in a field of 200 that is drawn 300 wide become 150,
            // and centring starts them 75 from the field's left edge.
            const double words = sign->textWidth() * (field.width / sign->width());
            const platform::Rectangle text{field.x + (field.width - words) / 2, field.y, words, field.height};
            EXPECT_FALSE(overlap(menu->getBounds(&game->stage()), text)) << sign->text() << " at " << x;
            EXPECT_FALSE(overlap(more->getBounds(&game->stage()), text)) << sign->text() << " at " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhonesAndWideScreens, VillageLayoutTest,
                         ::testing::Values(Device{720, 1280}, Device{1280, 720}, Device{600, 800}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, hence "720x1280".
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace villagetests

// Random play over the village: taps aimed at its buildings, task bar, info panel, menu and
// More Games button, pans, back keys, and the real gift panels: awards that change the tasks
// left, time-left answers, task picks and claims. Nothing crashes, the hub holds one current
// screen at every frame, a village that is the current screen is never torn down, and the gift
// module keeps its invariants.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/introScreen.h"
#include "com/screens/mainScreen.h"
#include "GiftMonkey.h"
#include "support/GameHarness.h"

namespace {

TEST(VillageMonkey, RandomPlayOverTheVillageKeepsOneCurrentScreen) {
    constexpr int FRAMES = 2500;
    const std::vector<std::string> targets{
        "container_mc.stylingSalon", "container_mc.storeButton", "container_mc.promoButton",
        "container_mc.hairSalon",    "container_mc.dressSalon",  "container_mc.photoSalon",
        "container_mc.characterSelect", "container_mc.musicFloor", "taskBar.hitBaraBtn",
        "taskBar.infoBtn",           "infoScreen.bgInfo",        "menuButoane.menuBtn",
        "menuButoane.shopBtn",       "moreGamesBtn",             "closeBtn"};
    for (const std::uint64_t seed : {3u, 99u}) {
        support::GameHarness::Options o;
        o.seed = seed;
        o.gifts = true;
        support::GameHarness game(o);
        ASSERT_TRUE(game.loadGifts());
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        monkeytests::GiftMonkey gifts(game, roll);
        auto doc = game.rootAs<DocumentClass>();
        ASSERT_TRUE(doc);
        auto hub = doc->hub();
        game.frames(2);
        hub->myIntroScreen->destroyIntroScreen();
        hub->addVillage();
        hub->destroyIntro();
        for (int frame = 0; frame < FRAMES; ++frame) {
            const int action = roll(100);
            if (action < 45) {
                // Whatever screen is up, aim at the village's own targets: back to the village soon.
                if (!game.tapName(targets[static_cast<std::size_t>(roll(static_cast<int>(targets.size())))]))
                    game.tap(roll(720), roll(1280));
            } else if (action < 52) {
                game.drag(roll(720), 400 + roll(800), roll(720), 400 + roll(800), 3);
            } else if (action < 56) {
                game.back();
            } else if (action < 65) {
                gifts.act();
            } else if (action == 65) {
                if (auto v = hub->myVillageScreen) v->resetBarData();
            } else if (action < 75) {
                game.advance(300 + roll(1500));
            }
            // The task bar and a done task ask the server too.
            gifts.settle();
            game.frames(1);
            ASSERT_EQ(hub->screenCount(), 1) << "seed " << seed << " frame " << frame << " state "
                                             << com::data::Repository::GAME_STATE;
            if (auto v = hub->myVillageScreen) {
                ASSERT_FALSE(v->destroyed()) << "seed " << seed << " frame " << frame;
            }
            ASSERT_TRUE(gifts.check()) << "seed " << seed << " frame " << frame;
        }
        EXPECT_TRUE(gifts.endsClean()) << "seed " << seed;
    }
}

}  // namespace

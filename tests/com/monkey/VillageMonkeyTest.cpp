// Random play over the village: taps aimed at its buildings, task bar, info panel, menu and
// More Games button, pans, back keys, task counts, time-left answers and gift events. Nothing
// crashes, the hub holds one current screen at every frame, and a village that is the current
// screen is never torn down.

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
#include "gift_system/GiftEvents.h"
#include "gift_system/Gifts_Manager.h"
#include "support/GameHarness.h"

namespace {

using com::screens::mainScreen;
using gift_system::GiftEvents;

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
        o.contentServer = false;
        support::GameHarness game(o);
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto doc = game.rootAs<DocumentClass>();
        ASSERT_TRUE(doc);
        auto hub = doc->hub();
        game.frames(2);
        hub->myIntroScreen->destroyIntroScreen();
        hub->addVillage();
        hub->destroyIntro();
        for (int frame = 0; frame < FRAMES; ++frame) {
            auto& gifts = *DocumentClass::myGifts;
            const int action = roll(100);
            if (action < 45) {
                // Whatever screen is up, aim at the village's own targets: back to the village soon.
                if (!game.tapName(targets[static_cast<std::size_t>(roll(static_cast<int>(targets.size())))]))
                    game.tap(roll(720), roll(1280));
            } else if (action < 52) {
                game.drag(roll(720), 400 + roll(800), roll(720), 400 + roll(800), 3);
            } else if (action < 56) {
                game.back();
            } else if (action < 60) {
                const int n = roll(4);
                gifts.testSetTasksNumber(n == 3 ? std::nullopt : std::optional<int>(n == 2 ? 0 : n));
            } else if (action < 63) {
                gifts.testSetTimeLeft(roll(2), roll(3), roll(4));
                gifts.testRaise(mainScreen::TIME_LEFT_UPDATE);
            } else if (action == 63) {
                gifts.testRaise(GiftEvents::CLAIM_REWARD_SELECTED);
            } else if (action == 64) {
                gifts.testSelectTask(roll(2) ? "villageScreen" : "hair");
                gifts.testRaise(GiftEvents::TASK_SELECTED);
            } else if (action == 65) {
                if (auto v = hub->myVillageScreen) v->resetBarData();
            } else if (action < 75) {
                game.advance(300 + roll(1500));
                continue;
            }
            game.frames(1);
            ASSERT_EQ(hub->screenCount(), 1) << "seed " << seed << " frame " << frame << " state "
                                             << com::data::Repository::GAME_STATE;
            if (auto v = hub->myVillageScreen) {
                ASSERT_FALSE(v->destroyed()) << "seed " << seed << " frame " << frame;
            }
        }
    }
}

}  // namespace

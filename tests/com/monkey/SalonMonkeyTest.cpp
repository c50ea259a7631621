// Random taps, drags and strokes over the salon in both modes, with leaves, returns, the
// salon's own awards and task jumps from the real task panel, among other gift panels: nothing
// crashes, the hub holds one current screen at every frame, every look record holds only item
// numbers or stroke data, and the gift module keeps its invariants.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/dressupScreen.h"
#include "com/screens/introScreen.h"
#include "GiftMonkey.h"
#include "platform/display/Shape.h"
#include "support/GameHarness.h"

namespace {

using com::data::Repository;

TEST(SalonMonkey, RandomInputOverTheSalon_KeepsOneScreenAndSoundLookRecords) {
    constexpr int FRAMES = 2500;
    for (const std::uint64_t seed : {11u, 4242u}) {
        support::GameHarness::Options o;
        o.seed = seed;
        o.gifts = true;
        support::GameHarness game(o);
        ASSERT_TRUE(game.loadGifts());
        auto doc = game.rootAs<DocumentClass>();
        ASSERT_TRUE(doc);
        auto hub = doc->hub();
        hub->myIntroScreen->destroyIntroScreen();
        hub->addVillage();
        hub->destroyIntro();
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        monkeytests::GiftMonkey gifts(game, roll);
        int visits = 0;
        for (int frame = 0; frame < FRAMES; ++frame) {
            if (!hub->myDressupScreen && hub->myVillageScreen && roll(20) == 0) {
                // Into a salon as the village would send the player.
                Repository::GAME_STATE = roll(2) ? "dressupScreen" : "makeupScreen";
                hub->destroyVillage();
                hub->addDressupScreen();
                ++visits;
            }
            const int action = roll(100);
            if (action < 45) {
                // Mostly the row and the strip, where the salon's buttons are.
                const double x = roll(3) ? 560 + roll(160) : roll(720);
                const double y = roll(3) ? (roll(2) ? 20 + roll(90) : 340 + roll(900)) : roll(1280);
                game.tap(x, y);
            } else if (action < 55) {
                game.drag(roll(720), roll(1280), roll(720), roll(1280), 4);
            } else if (action < 62) {
                game.drag(384, 1049, 200 + roll(400), 700 + roll(300), 6);  // a stroke from the tool
            } else if (action < 64) {
                game.back();
            } else if (action == 64) {
                // A jump into the salon from the real task panel.
                DocumentClass::myGifts->showTaskPanel();
                gifts.settle();
                game.advance(1500);
                (void)game.tapName(roll(2) ? "styling" : "fabdresses");
            } else if (action < 68) {
                gifts.tapPart();  // mostly the salon's own award panels
            } else if (action == 68) {
                gifts.act();
            }
            // A tick may have asked for the salon's award.
            gifts.settle();
            game.frames(1);
            ASSERT_EQ(hub->screenCount(), 1) << "seed " << seed << " frame " << frame << " state " << Repository::GAME_STATE;
            ASSERT_TRUE(gifts.check()) << "seed " << seed << " frame " << frame;
        }
        EXPECT_TRUE(gifts.endsClean()) << "seed " << seed;
        EXPECT_GT(visits, 5) << "seed " << seed;
        for (int pers = 1; pers <= 3; ++pers) {
            for (const auto& [key, value] : Repository::persRecord(pers).asRecord()) {
                EXPECT_TRUE(value.isInt() || value.as<platform::Shape>()) << key;
            }
        }
    }
}

}  // namespace

// Several thousand frames of random taps, drags, keys, pauses and real gift panels over the
// shell: nothing crashes, the hub holds exactly one current screen at every frame, and the
// gift module keeps its invariants.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "GiftMonkey.h"
#include "platform/events/Keyboard.h"
#include "support/GameHarness.h"

namespace {

TEST(ShellMonkey, RandomInputKeepsOneCurrentScreenAtEveryFrame) {
    constexpr int FRAMES = 4000;
    for (const std::uint64_t seed : {7u, 1234u}) {
        support::GameHarness::Options o;
        o.seed = seed;
        o.gifts = true;
        support::GameHarness game(o);
        ASSERT_TRUE(game.loadGifts());
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto point = [&] { return std::pair<double, double>(roll(720), roll(1280)); };
        monkeytests::GiftMonkey gifts(game, roll);
        for (int frame = 0; frame < FRAMES; ++frame) {
            const int action = roll(100);
            if (action < 30) {
                auto [x, y] = point();
                game.tap(x, y);
            } else if (action < 36) {
                auto [x, y] = point();
                auto [tx, ty] = point();
                game.drag(x, y, tx, ty, 3);
            } else if (action < 41) {
                game.back();
            } else if (action < 42) {
                game.key(platform::Keyboard::A);
            } else if (action < 43) {
                game.deactivate();
                game.activate();
            } else if (action < 50) {
                gifts.act();
            }
            // A tap or a key may have asked the server too (the task bar, a done task).
            gifts.settle();
            game.frames(1);
            auto doc = game.rootAs<DocumentClass>();
            ASSERT_TRUE(doc);
            ASSERT_EQ(doc->hub()->screenCount(), 1) << "seed " << seed << " frame " << frame << " state "
                                                    << com::data::Repository::GAME_STATE;
            ASSERT_TRUE(gifts.check()) << "seed " << seed << " frame " << frame;
        }
        EXPECT_TRUE(gifts.endsClean()) << "seed " << seed;
    }
}

}  // namespace

// Several thousand frames of random taps, drags, keys, pauses and real gift panels over the
// shell: nothing crashes, the hub holds exactly one current screen at every frame, and the
// gift module keeps its invariants. A second run does the same with the ads filling: banners,
// interstitials of every source, their close buttons tapped now and then; the loading screen
// never outstays its ad.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "GiftMonkey.h"
#include "ads/adManager.h"
#include "ads/customAdInterstitial.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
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

TEST(ShellMonkey, WithAdsFilling_KeepsOneCurrentScreen_AndTheLoadingScreenNeverOutstaysItsAd) {
    constexpr int FRAMES = 3000;
    const std::uint64_t seed = 99;
    support::GameHarness::Options o;
    o.seed = seed;
    o.gifts = true;
    o.ads = true;  // the served configuration: the own banner, and every source taking turns
    o.settings = {{"adMobLatency", "400"}, {"adColonyLatency", "700"}, {"adBuddizLatency", "500"}, {"vungleLatency", "900"},
                  {"adMobFill", "0.8"}, {"adColonyFill", "0.7"}};
    support::GameHarness game(o);
    ASSERT_TRUE(game.loadGifts());
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    monkeytests::GiftMonkey gifts(game, roll);
    const auto& layer = *game.stage().nativeLayer();
    std::int64_t loadingSince = -1;
    int adsSeen = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        const int action = roll(100);
        if (action < 30) {
            game.tap(roll(720), roll(1280));
        } else if (action < 35) {
            game.drag(roll(720), roll(1280), roll(720), roll(1280), 3);
        } else if (action < 39) {
            game.back();
        } else if (action < 44) {
            (void)game.tapName(roll(2) ? "adCloseBtn" : "closeBtn");
        } else if (action < 48) {
            (void)game.tapName(roll(2) ? "container_mc.dressSalon" : "container_mc.photoStudio");
        } else if (action < 52) {
            gifts.act();
        } else if (action < 55) {
            game.advance(1000 + roll(3000));
        }
        gifts.settle();
        game.frames(1);
        auto doc = game.rootAs<DocumentClass>();
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->hub()->screenCount(), 1) << "frame " << frame << " state " << com::data::Repository::GAME_STATE;
        ASSERT_TRUE(gifts.check()) << "frame " << frame;
        auto& ads = *DocumentClass::myAds;
        // At most one full-screen ad at a time, and the loading screen only while a request runs.
        int modal = 0;
        for (const auto& view : layer.children()) modal += view->visible() && view == layer.modalView();
        ASSERT_LE(modal, 1);
        adsSeen += layer.modalView() != nullptr;
        if (ads.loadingScreen()) {
            ASSERT_TRUE(ads.requestRunning()) << "frame " << frame;
            if (loadingSince < 0) loadingSince = game.now();
            const bool adUp = layer.modalView() != nullptr;
            if (!adUp) {
                ASSERT_LE(game.now() - loadingSince, 2000 + ads.adStartTimeoutTime + 1000) << "frame " << frame;
            }
        } else {
            loadingSince = -1;
        }
    }
    EXPECT_GT(adsSeen, 0);
    EXPECT_TRUE(gifts.endsClean());
}

}  // namespace

// The promotion document as both parts read it, fetched from the loopback server: its lists
// into the interstitial's entries, the strip's banners and the grid's tiles; the retries with
// their doubling waits while it cannot be had, also when what comes back is not the document.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoFixture.h"
#include "more_games/Z_AdvancedNetworkController.h"
#include "more_games/Z_NetworkController.h"
#include "platform/core/Log.h"

namespace promotests {

using support::PromoDocument;

TEST_F(PromoTest, Document_IsReadIntoTheInterstitialsEntriesTheBannersAndTheTiles) {
    platform::LogCapture log;
    auto document = PromoDocument::standard(6, 3, 2, {1});
    document.interstitial.push_back({"/moregames/interstitial/wide.png", "market://details?id=com.maker.wide", "com.maker.wide"});
    document.games[2].newTag = "yes";  // only "true" shows the ribbon
    bootSettled(document);
    EXPECT_TRUE(log.contains("### Vorra CrossPromotion v1.5 ###"));
    EXPECT_EQ(promo().currentGameName, "zar.udirarevedud");
    EXPECT_EQ(promo().documentAddress(), server->address() + "/moregames/moregames_config_v2.xml");

    // A portrait area reads the portrait list only.
    ASSERT_TRUE(interstitial().portrait);
    ASSERT_EQ(interstitial().length(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& entry = interstitial().adList[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.id, i);
        EXPECT_EQ(entry.image, document.interstitialPortrait[static_cast<std::size_t>(i)].image);
        EXPECT_EQ(entry.link, document.interstitialPortrait[static_cast<std::size_t>(i)].link);
        EXPECT_EQ(entry.apk, document.interstitialPortrait[static_cast<std::size_t>(i)].apk);
        ASSERT_TRUE(entry.bitmap) << i;
        EXPECT_EQ(entry.bitmap->width(), 500);
    }
    EXPECT_TRUE(interstitial().isReady());

    ASSERT_TRUE(panel().isReady());
    const auto& strip = *panel().banner;
    ASSERT_EQ(strip.links.size(), 3u);
    EXPECT_EQ(strip.apks[2], "com.maker.banner2");
    EXPECT_EQ(strip.images[1], "/moregames/banners/banner1-v3.png");
    ASSERT_EQ(panel().slideList->gameList.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        auto tile = panel().slideList->gameList[static_cast<std::size_t>(i)];
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->index, i);
        EXPECT_EQ(tile->titleText->text(), "Game " + std::to_string(i));
        EXPECT_EQ(tile->url, "market://details?id=com.maker.game" + std::to_string(i));
        EXPECT_EQ(tile->apk, "com.maker.game" + std::to_string(i));
        EXPECT_EQ(tile->new_ribbon->visible(), i == 1) << i;
        EXPECT_EQ(tile->image->bitmapData()->width(), 140);
    }
}

TEST_F(PromoTest, Document_WhileTheServerLacksIt_IsAskedForAgainAfterDoublingWaits_UntilItComes) {
    platform::LogCapture log;
    boot(nullptr);
    const std::string failure = "#CrossPromotion#!!! XML Load Error:IO error @:" + server->address() +
                                "/moregames/moregames_config_v2.xml \?\?>[IOErrorEvent type=\"ioError\" errorID=2032]";
    // Both parts ask on their own: two failures per attempt.
    std::vector<std::int64_t> attempts;
    int seen = 0;
    while (attempts.size() < 10 && game->now() < 200000) {
        game->frames(1);
        ASSERT_TRUE(settle());
        const int now = log.count(failure);
        if (now > seen) {
            EXPECT_EQ(now % 2, 0) << "the interstitial and the panel fail together";
            attempts.push_back(game->now());
            seen = now;
        }
    }
    // The eleventh attempt finds the document; nothing fails after it.
    ASSERT_EQ(attempts.size(), 10u);
    server->publish(PromoDocument::standard(2, 1, 1));
    ASSERT_TRUE(stepUntil([] { return interstitial().length() > 0; }, 70000));
    const std::int64_t arrived = game->now();
    ASSERT_TRUE(stepUntil([] { return panel().isReady() && interstitial().isReady(); }, 10000));
    EXPECT_EQ(log.count(failure), 20);
    const std::int64_t waits[] = {250, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000};
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        const auto gap = attempts[i] - attempts[i - 1];
        EXPECT_GE(gap, waits[i - 1]) << "attempt " << i;
        EXPECT_LE(gap, waits[i - 1] + 34) << "attempt " << i;  // due at the first frame at or after the wait
    }
    // The wait no longer doubles once it has reached 64 s: the eleventh came 64 s after the tenth.
    EXPECT_GE(arrived - attempts.back(), 64000);
    EXPECT_LE(arrived - attempts.back(), 64000 + 34);
}

TEST_F(PromoTest, Document_ThatDoesNotParse_IsRetriedLikeALostOne) {
    platform::LogCapture log;
    boot(nullptr);
    // A captive portal's page where the document should be.
    server->write(support::PromoServer::DOCUMENT, "<html><body><p>Sign in to the hotel wifi<br></body></html>");
    ASSERT_TRUE(stepUntil([&] { return log.count("[ErrorEvent type=\"XML is corrupt\"]") >= 4; }, 2000));
    EXPECT_FALSE(panel().isReady());
    EXPECT_FALSE(interstitial().isReady());
    EXPECT_EQ(interstitial().length(), 0);
    server->publish(PromoDocument::standard(3, 1, 1));
    ASSERT_TRUE(stepUntil([] { return panel().isReady() && interstitial().isReady(); }, 5000));
    EXPECT_EQ(panel().slideList->gameList.size(), 3u);
}

TEST_F(PromoTest, Document_IsNotAskedForWhileTheNetworkIsAway) {
    // The probe at a closed port: the monitor never reports the network there.
    auto document = PromoDocument::standard(3, 1, 1);
    server = std::make_unique<support::PromoServer>();
    server->publish(document);
    support::GameHarness::Options o;
    o.promotionServer = server->address();
    game = std::make_unique<support::GameHarness>(o);
    ASSERT_TRUE(game->settle());
    game->advance(3000);
    ASSERT_TRUE(game->settle());
    EXPECT_FALSE(more_games::Z_NetworkController::netStatus());
    EXPECT_EQ(more_games::Z_NetworkController::instance()->loading(), 0u);
    EXPECT_EQ(interstitial().length(), 0);
    EXPECT_FALSE(panel().banner) << "the panel is started only once the network is there";
}

}  // namespace promotests

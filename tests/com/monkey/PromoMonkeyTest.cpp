// Random play over the promotion: the promo interstitial on the title screen, the More Games
// panel opened from the screens' buttons, taps on its tiles, its strip and
// beside it, drags of its grid, its close mark, back and other keys, on three screen shapes.
// Nothing crashes, the hub holds one current screen at every frame, the grid never scrolls
// past its limits, the panel is up exactly while the hub's flag says so, and every link
// handed on is a store or web link.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/introScreen.h"
#include "more_games/CrossPromotion.h"
#include "platform/events/Keyboard.h"
#include "support/GameHarness.h"
#include "support/PromoServer.h"

namespace {

using com::data::Repository;

TEST(PromoMonkey, RandomPlayOverThePanelAndThePromoKeepsTheirInvariants) {
    constexpr int FRAMES = 2500;
    const std::vector<std::string> targets{"moreGamesBtn", "moreGames.close_mc", "interstitial.close_mc",
                                           "playBtn",      "menuButoane.menuBtn", "moreGames.banner",
                                           "noBtn",        "closeBtn"};
    support::PromoServer server;
    auto document = support::PromoDocument::standard(18, 3, 2, {0, 7});
    document.games[5].link = "javascript:alert(1)";
    server.publish(document);
    const std::vector<std::pair<int, int>> devices{{720, 1280}, {600, 800}, {1280, 720}};
    for (const std::uint64_t seed : {5u, 77u, 2024u}) {
        auto o = server.options();
        o.seed = seed;
        o.deviceWidth = devices[seed % devices.size()].first;
        o.deviceHeight = devices[seed % devices.size()].second;
        o.installedApps = {"com.maker.game3", "com.maker.card1"};
        support::GameHarness game(o);
        ASSERT_TRUE(support::PromoServer::settle(game));
        auto& promo = *DocumentClass::myVorra;
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        int opened = 0;
        for (int frame = 0; frame < FRAMES; ++frame) {
            const bool wasUp = promo.moreGames->isActive();
            const int action = roll(100);
            if (action < 25) {
                game.tap(-800 + roll(2300), roll(1280));
            } else if (action < 40) {
                (void)game.tapName(targets[static_cast<std::size_t>(roll(static_cast<int>(targets.size())))]);
            } else if (action < 55 && promo.moreGames->isActive()) {
                // Over the grid, slow or fast.
                const double x = 100 + roll(520), y = 300 + roll(800);
                game.drag(x, y, x + roll(40) - 20, y + roll(900) - 450, 1 + roll(8));
            } else if (action < 62 && promo.moreGames->isActive()) {
                if (auto tile = game.find("moreGames.tile" + std::to_string(roll(18)))) {
                    const auto p = tile->localToGlobal({95, 145});
                    game.tap(p.x, p.y);
                }
            } else if (action < 70) {
                (void)game.tapName("moreGamesBtn");
            } else if (action < 74) {
                game.back();
            } else if (action < 75) {
                game.key(platform::Keyboard::A);
            } else if (action < 77) {
                game.advance(roll(11000));
                ASSERT_TRUE(support::PromoServer::settle(game)) << "seed " << seed << " frame " << frame;
            }
            game.frames(1);
            if (!wasUp && promo.moreGames->isActive()) ++opened;
            auto doc = game.rootAs<DocumentClass>();
            ASSERT_TRUE(doc);
            ASSERT_EQ(doc->hub()->screenCount(), 1) << "seed " << seed << " frame " << frame;
            const auto& grid = *promo.moreGames->slideList;
            const double y = grid.container->y();
            ASSERT_LE(y, grid.botY + 1e-9) << "seed " << seed << " frame " << frame;
            ASSERT_GE(y, grid.topY - 1e-9) << "seed " << seed << " frame " << frame;
            // The panel is on the stage only while the hub's flag keeps the banner away.
            if (promo.moreGames->parent()) {
                ASSERT_TRUE(Repository::showMG) << "seed " << seed << " frame " << frame << " action " << action << " state " << Repository::GAME_STATE;
            }
            ASSERT_EQ(promo.moreGames->isActive(), promo.moreGames->parent() != nullptr)
                << "seed " << seed << " frame " << frame;
            ASSERT_EQ(promo.interstitial->isActive(), promo.interstitial->parent() != nullptr)
                << "seed " << seed << " frame " << frame;
            if (Repository::GAME_STATE == "quitScreen" && roll(3) == 0) (void)game.tapName("noBtn");
        }
        for (const auto& link : game.openedLinks()) {
            EXPECT_TRUE(link.rfind("market://", 0) == 0 || link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0)
                << link;
            EXPECT_EQ(link.find("javascript"), std::string::npos);
        }
        for (const auto& id : game.installedApps().launched()) EXPECT_EQ(id, "com.maker.game3");
        EXPECT_GT(opened, 10) << "seed " << seed;
    }
}

}  // namespace

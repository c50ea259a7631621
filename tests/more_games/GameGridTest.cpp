// The game grid: installed games last with a play button, the four-column layout, a tile's tap
// (the store page, or the installed game started), only safe links, and the drag with its
// limits and the two-unit rule that tells a drag from a tap.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PromoFixture.h"
#include "codeIgniter.h"
#include "more_games/GameBox.h"
#include "platform/core/Log.h"

namespace promotests {

using support::PromoDocument;

class GridTest : public PromoTest {
protected:
    // Boots with the panel open and fully grown.
    void open(const PromoDocument& document, std::vector<std::string> installed = {}) {
        support::GameHarness::Options o;
        o.installedApps = std::move(installed);
        bootSettled(document, o);
        ASSERT_TRUE(panel().isReady());
        codeIgniter::showMoreGames();
        game->advance(600);
    }
    [[nodiscard]] std::vector<int> order() const {
        std::vector<int> out;
        for (const auto& tile : panel().slideList->gameList) out.push_back(tile->index);
        return out;
    }
    [[nodiscard]] static platform::Point centreOf(const more_games::GameBox& tile) {
        return tile.localToGlobal({95, 145});
    }
    [[nodiscard]] static std::shared_ptr<more_games::GameBox> tile(int index) {
        for (const auto& t : panel().slideList->gameList)
            if (t->index == index) return t;
        return nullptr;
    }
    [[nodiscard]] static double scrolled() { return panel().slideList->container->y(); }
    // Stage units per grid unit.
    [[nodiscard]] static double r() { return panel().baseScale; }
};

TEST_F(GridTest, InstalledGamesGoLastWithAPlayButton_AndTheirCountIsReported) {
    open(PromoDocument::standard(6, 1, 0), {"com.maker.game1", "com.maker.game3"});
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 4, 5, 1, 3}));
    const auto& art = *more_games::CrossPromotion::assets;
    for (int i = 0; i < 6; ++i) {
        const auto t = tile(i);
        const bool installed = i == 1 || i == 3;
        EXPECT_EQ(t->isInstalled(), installed) << i;
        auto face = std::dynamic_pointer_cast<platform::Bitmap>(t->button->getChildAt(0));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->bitmapData(), installed ? art.precache_playbutton_background : art.precache_button_background) << i;
        EXPECT_DOUBLE_EQ(face->x(), art.pc_btn_background_x);
    }
    const auto count = events("Installed games number");
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0].action, "2");
    EXPECT_EQ(count[0].label, "event");
    // Every tile reported its view when it was made.
    std::vector<std::string> views;
    for (int i = 0; i < 6; ++i) views.push_back("com.maker.game" + std::to_string(i) + "/view/icon-p" + std::to_string(i));
    auto seen = actions("panel-more-games-icon");
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, views);
    EXPECT_EQ(events("panel-more-games-icon")[0].label, FROM);
}

TEST_F(GridTest, AllInstalled_KeepTheDocumentOrder_FiveGamesMakeTwoRows) {
    open(PromoDocument::standard(5, 1, 0),
         {"com.maker.game0", "com.maker.game1", "com.maker.game2", "com.maker.game3", "com.maker.game4"});
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(events("Installed games number")[0].action, "5");
    const double sx = (903 - 4 * 190) / 5.0;  // 28.6
    for (int k = 0; k < 5; ++k) {
        const auto& t = *panel().slideList->gameList[static_cast<std::size_t>(k)];
        EXPECT_DOUBLE_EQ(t.x(), sx + (k % 4) * (190 + sx)) << k;
        EXPECT_DOUBLE_EQ(t.y(), 30 + (k / 4) * 320.0) << k;
    }
    // The tile's own size, and its drawn height with the outline and the ribbon's overhang.
    const auto& first = *panel().slideList->gameList[0];
    EXPECT_DOUBLE_EQ(first.$width, 190);
    EXPECT_DOUBLE_EQ(first.$height, 290);
    EXPECT_NEAR(first.drawnTop(), -5, 1e-9);
    EXPECT_NEAR(first.drawnHeight(), 296, 1e-9);
    EXPECT_DOUBLE_EQ(first.image->x(), 25);
    EXPECT_DOUBLE_EQ(first.image->y(), 14.5);
    EXPECT_DOUBLE_EQ(first.titleText->x(), 19);
    EXPECT_DOUBLE_EQ(first.titleText->y(), 169);
    EXPECT_DOUBLE_EQ(first.button->x(), 95);
    EXPECT_DOUBLE_EQ(first.button->y(), 290 - 14.5 - first.button->height());
}

TEST_F(GridTest, ATileTap_OpensTheStorePage_OrStartsTheInstalledGame_AndThePanelStays) {
    open(PromoDocument::standard(6, 1, 0), {"com.maker.game3"});
    auto p = centreOf(*tile(2));
    game->tap(p.x, p.y);
    EXPECT_EQ(game->openedLinks(), std::vector<std::string>{"market://details?id=com.maker.game2"});
    EXPECT_EQ(actions("panel-more-games-icon").back(), "com.maker.game2/click/icon-p2/go-to-market");
    p = centreOf(*tile(3));
    game->tap(p.x, p.y);
    EXPECT_EQ(game->installedApps().launched(), std::vector<std::string>{"com.maker.game3"});
    EXPECT_EQ(actions("panel-more-games-icon").back(), "com.maker.game3/click/icon-p3/play");
    EXPECT_EQ(game->openedLinks().size(), 1u);
    EXPECT_TRUE(panel().isActive());
}

TEST_F(GridTest, ALinkThatIsNeitherWebNorStore_IsNeverOpened) {
    auto document = PromoDocument::standard(4, 1, 0);
    document.games[0].link = "javascript:alert(1)";
    document.games[1].link = "file:///etc/passwd";
    document.games[2].link = "intent://scan/#Intent;scheme=zxing;end";
    document.games[3].link = "https://example.com/game3";
    open(document);
    platform::LogCapture log;
    for (int i = 0; i < 4; ++i) {
        const auto p = centreOf(*tile(i));
        game->tap(p.x, p.y);
    }
    EXPECT_EQ(game->openedLinks(), std::vector<std::string>{"https://example.com/game3"});
    EXPECT_EQ(log.count("LinkOpener"), 3);
}

TEST_F(GridTest, Dragging_StopsAtEitherLimit_AndShortContentStillMovesTwentyUp) {
    for (int games : {40, 10}) {
        open(PromoDocument::standard(games, 1, 0));
        const auto& grid = *panel().slideList;
        // From the middle of the window, far up, then far down.
        const auto start = grid.localToGlobal({451, grid.$height / 2});
        game->drag(start.x, start.y, start.x, start.y - 900, 10);
        game->advance(500);
        EXPECT_DOUBLE_EQ(scrolled(), grid.topY) << games;
        EXPECT_FALSE(grid.pressed());
        game->drag(start.x, start.y, start.x, start.y + 900, 10);
        game->advance(500);
        EXPECT_DOUBLE_EQ(scrolled(), grid.botY) << games;
        EXPECT_TRUE(game->openedLinks().empty()) << "a drag ends in no tap";
    }
}

TEST_F(GridTest, Dragging_FollowsTheFingerAmplified_AndGlidesAtMost400ms) {
    open(PromoDocument::standard(40, 1, 0));
    const auto start = centreOf(*tile(4));
    game->press(start.x, start.y);
    game->frames(1);
    // Ten grid units in one frame aim the content 90 units up, over 100 + 10 x 10 ms.
    game->move(start.x, start.y - 10 * r());
    game->frames(1);
    const auto& scroll = *panel().slideList->scroll();
    EXPECT_EQ(scroll.animationTime, 200);
    EXPECT_NEAR(scroll.targetProperties.at("y"), -90, 1e-6);
    game->move(start.x, start.y - 30 * r());
    game->frames(1);
    EXPECT_EQ(scroll.animationTime, 300);
    EXPECT_TRUE(panel().slideList->sliding);
    game->release(start.x, start.y - 30 * r());
    game->advance(450);
    const double rest = scrolled();
    game->advance(500);
    EXPECT_DOUBLE_EQ(scrolled(), rest) << "nothing moves 400 ms after the release";
    EXPECT_FALSE(panel().slideList->sliding);
}

TEST_F(GridTest, ASlowDragStaysATap_AThreeUnitMoveDoesNot) {
    open(PromoDocument::standard(8, 1, 0));
    // Under two units per frame: the release over another tile than the pressed one is a tap there.
    auto from = centreOf(*tile(0));
    game->press(from.x, from.y);
    const auto to = centreOf(*tile(4));
    double y = from.y;
    while (y < to.y) {
        y = std::min(to.y, y + 1.9 * r());
        game->frames(1);
        game->move(from.x, y);
    }
    game->frames(1);
    EXPECT_FALSE(panel().slideList->sliding);
    game->release(to.x, to.y);
    ASSERT_EQ(game->openedLinks().size(), 1u);
    EXPECT_EQ(game->openedLinks()[0], "market://details?id=com.maker.game4");

    // Three units in one frame make the press a slide: its release is no tap, wherever it ends.
    from = centreOf(*tile(1));
    game->press(from.x, from.y);
    game->frames(1);
    game->move(from.x, from.y + 3 * r());
    game->frames(1);
    EXPECT_TRUE(panel().slideList->sliding);
    game->move(from.x, from.y);
    game->frames(1);
    game->release(from.x, from.y);
    EXPECT_EQ(game->openedLinks().size(), 1u);

    // A press outside the window, released over a tile, is a tap on that tile.
    const auto header = panel().banner->localToGlobal({450, 100});
    game->press(header.x, header.y);
    const auto over = centreOf(*tile(2));
    game->release(over.x, over.y);
    ASSERT_EQ(game->openedLinks().size(), 3u) << "the strip's press opens its link, the release the tile's";
    EXPECT_EQ(game->openedLinks()[2], "market://details?id=com.maker.game2");
}

}  // namespace promotests

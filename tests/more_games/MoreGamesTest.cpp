// The More Games panel: its readiness after the strip's first banner and every tile, its sizes
// and places on the screen, its opening and closing, the banner strip's rotation and views, a
// tap on the strip, the dimmed area that takes every press, and the lists that leave it unready.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PromoFixture.h"
#include "codeIgniter.h"
#include "com/screens/introScreen.h"
#include "platform/core/Log.h"
#include "platform/display/InputDispatcher.h"
#include "platform/display/Stage.h"

namespace promotests {

using support::PromoDocument;

namespace {
// The panel's arithmetic for a game area and its grid's content height.
struct Expected {
    double r, baseHeight;
    int whiteHeight, cardHeight;
    double grid;
};
Expected expected(double width, double height, double contentHeight) {
    Expected e{};
    e.r = std::min(width / 983, height / 631);
    e.baseHeight = height / e.r - 98;
    const int offered = static_cast<int>(e.baseHeight - 36);
    e.grid = std::min(contentHeight, offered - 192.0);
    e.whiteHeight = static_cast<int>(e.grid + 192 - 40);
    e.cardHeight = e.whiteHeight + 36;
    return e;
}
// Rows of tiles 290 high, 30 apart, below a 30 margin, the last row's tile drawn with its
// outline and ribbon (-5 .. 291), then the bottom margin.
double contentHeight(int games) { return 30 + std::floor((games - 1) / 4.0) * 320 + 296 + 30; }
}  // namespace

TEST_F(PromoTest, Panel_SizesAndPlaces_FewGamesShrinkTheCard_ManyFillTheScreenAndScroll) {
    for (int games : {10, 40}) {
        platform::LogCapture log;
        bootSettled(PromoDocument::standard(games, 1, 0));
        ASSERT_TRUE(panel().isReady()) << games;
        const auto e = expected(720, 1280, contentHeight(games));
        EXPECT_TRUE(log.contains("#CrossPromotion# Game sizes-> width:720 x height:1280 >> ratio to scale MG:0.7324516785350966"));
        EXPECT_DOUBLE_EQ(panel().baseScale, 720.0 / 983);
        EXPECT_DOUBLE_EQ(panel().baseHeight, e.baseHeight);
        const auto& grid = *panel().slideList;
        EXPECT_DOUBLE_EQ(grid.max_y, contentHeight(games)) << games;
        EXPECT_DOUBLE_EQ(grid.$height, e.grid) << games;
        EXPECT_DOUBLE_EQ(grid.botY, 0);
        EXPECT_DOUBLE_EQ(grid.topY, e.grid - 20 - contentHeight(games)) << games;
        EXPECT_EQ(panel().whiteHeight, e.whiteHeight) << games;
        EXPECT_EQ(panel().$height, e.cardHeight) << games;
        EXPECT_DOUBLE_EQ(grid.x(), 0);
        EXPECT_DOUBLE_EQ(grid.y(), 192);
        EXPECT_DOUBLE_EQ(panel().baseX, (720 - 903 * e.r) / 2);
        EXPECT_DOUBLE_EQ(panel().baseY, (1280 - e.cardHeight * e.r) / 2);
        // Ten games: a card shorter than the screen, centred. Forty: the height less the margins.
        if (games == 10) {
            EXPECT_LT(e.cardHeight * e.r, 1280 - 200);
            EXPECT_DOUBLE_EQ(grid.topY, -20) << "shorter content still moves 20 up";
        } else {
            EXPECT_NEAR((e.cardHeight + 18) * e.r, 1280 - 2 * 40 * e.r - 18 * e.r, 40 * e.r);
        }
        // The close mark at 0.9 of its picture, over the card's top-right corner.
        const double c = 0.9 * more_games::CrossPromotion::assets->close_button->width();
        EXPECT_DOUBLE_EQ(panel().closeHolder->x(), 903 - 0.7 * c);
        EXPECT_DOUBLE_EQ(panel().closeHolder->y(), 18 - 0.3 * c);
        // Bottom to top: white card, gold outline, strip, grid, close mark.
        const auto& body = *panel().container;
        EXPECT_EQ(body.getChildIndex(panel().banner.get()), 2);
        EXPECT_EQ(body.getChildIndex(panel().slideList.get()), 3);
        EXPECT_EQ(body.getChildIndex(panel().closeHolder.get()), body.numChildren() - 1);
    }
}

TEST_F(PromoTest, Panel_OpensFromEveryMoreGamesButtonThroughTheHub_AndEachCloseRaisesItsOwnEvent) {
    platform::LogCapture log;
    bootSettled(PromoDocument::standard(6, 2, 0));
    int closes = 0;
    panel().addEventListener(more_games::CrossPromotion::EVENT_CLOSE, [&closes] { ++closes; });
    game->advance(5200);  // the title screen's loading overlay has gone
    ASSERT_TRUE(game->tapName("moreGamesBtn"));
    ASSERT_TRUE(panel().isActive());
    EXPECT_TRUE(com::data::Repository::showMG);
    EXPECT_EQ(panel().parent(), &game->stage());
    EXPECT_TRUE(log.contains("#CrossPromotion# Opening MoreGames :>"));
    EXPECT_TRUE(game->openedLinks().empty());
    game->advance(250);
    EXPECT_NEAR(panel().overlay->alpha(), 0.4, 0.05);
    game->advance(300);
    EXPECT_DOUBLE_EQ(panel().container->scaleX(), panel().baseScale);
    EXPECT_DOUBLE_EQ(panel().container->x(), panel().baseX);
    EXPECT_DOUBLE_EQ(panel().container->y(), panel().baseY);
    EXPECT_DOUBLE_EQ(panel().overlay->alpha(), 0.8);

    // Its close mark; a second close during the animation gives a second event.
    ASSERT_TRUE(game->tapName("moreGames.close_mc"));
    panel().close();
    game->advance(100);
    EXPECT_TRUE(panel().isActive());
    game->advance(150);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(panel().isActive());
    EXPECT_FALSE(panel().parent());
    EXPECT_FALSE(com::data::Repository::showMG);
    EXPECT_EQ(log.count("#CrossPromotion# More Games Closed <:"), 2);
    EXPECT_DOUBLE_EQ(panel().container->scaleX(), 0);
    EXPECT_DOUBLE_EQ(panel().container->x(), 360);
    EXPECT_DOUBLE_EQ(panel().container->y(), 640);

    // From the village's button too; the next opening grows from the centre.
    auto hub = game->rootAs<DocumentClass>()->hub();
    hub->myIntroScreen->destroyIntroScreen();
    hub->addVillage();
    hub->destroyIntro();
    game->advance(4600);
    ASSERT_TRUE(game->tapName("moreGamesBtn"));
    EXPECT_TRUE(panel().isActive());
    game->frames(1);
    EXPECT_NEAR(panel().container->x(), 360, 30);
}

TEST_F(PromoTest, Panel_TheDimmedAreaTakesEveryPressOnEveryScreenShape) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{720, 1280}, {600, 800}, {1280, 720}, {360, 750}}) {
        support::GameHarness::Options o;
        o.deviceWidth = w;
        o.deviceHeight = h;
        bootSettled(PromoDocument::standard(6, 1, 0), o);
        codeIgniter::showMoreGames();
        game->advance(600);
        ASSERT_TRUE(panel().isActive());
        const double ratio = std::min(w / 720.0, h / 1280.0);
        const double left = (720 - w / ratio) / 2, top = (1280 - h / ratio) / 2;
        const double right = 720 - left, bottom = 1280 - top;
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {left + 2, top + 2}, {right - 2, top + 2}, {left + 2, bottom - 2}, {right - 2, bottom - 2},
                 {left + 2, 640}, {right - 2, 640}, {360, top + 2}, {360, bottom - 2}}) {
            auto hit = platform::InputDispatcher::hitTarget(game->stage(), {x, y});
            EXPECT_EQ(hit.get(), panel().overlay.get()) << w << "x" << h << " at " << x << "," << y;
            game->tap(x, y);
        }
        EXPECT_TRUE(panel().isActive());
        EXPECT_TRUE(game->openedLinks().empty());
    }
}

TEST_F(PromoTest, Banner_EachStaysTenSeconds_SwitchesAreViewsOnlyWhileThePanelIsOpen) {
    platform::LogCapture log;
    bootSettled(PromoDocument::standard(4, 3, 0));
    const auto& strip = *panel().banner;
    ASSERT_TRUE(strip.isReady());
    EXPECT_EQ(strip.shownIndex(), 0);
    EXPECT_FALSE(strip.switchAllowed());
    // Closed: the rotation runs, unreported.
    game->advance(10000);
    ASSERT_TRUE(settle());
    EXPECT_EQ(strip.shownIndex(), 1);
    EXPECT_TRUE(actions("panel-more-games-banner").empty());

    // Opening reports nothing of the banner already showing; the next switch is a view.
    codeIgniter::showMoreGames();
    game->advance(9000);
    EXPECT_TRUE(actions("panel-more-games-banner").empty());
    ASSERT_TRUE(stepUntil([&] { return strip.shownIndex() == 2; }, 2000));
    EXPECT_EQ(actions("panel-more-games-banner"), std::vector<std::string>{"com.maker.banner2/view/banner-v4"});
    EXPECT_EQ(events("panel-more-games-banner")[0].label, FROM);
    EXPECT_EQ(log.count("TRACK BANNER CHANGE"), 1);
    // Past the last: the first again, its picture kept.
    game->advance(10000);
    ASSERT_TRUE(settle());
    EXPECT_EQ(strip.shownIndex(), 0);
    EXPECT_EQ(actions("panel-more-games-banner").back(), "com.maker.banner0/view/banner-v2");

    // A tap on the strip reports the click and opens the shown banner's link; the panel stays.
    ASSERT_TRUE(game->tapColouredPixel("moreGames.body.banner.image_holder"));
    EXPECT_EQ(actions("panel-more-games-banner").back(), "com.maker.banner0/click/banner-v2");
    ASSERT_EQ(game->openedLinks().size(), 1u);
    EXPECT_EQ(game->openedLinks()[0], "market://details?id=com.maker.banner0");
    EXPECT_TRUE(panel().isActive());

    // After the close nothing is reported.
    panel().close();
    game->advance(300);
    const auto before = actions("panel-more-games-banner").size();
    game->advance(20000);
    ASSERT_TRUE(settle());
    EXPECT_EQ(actions("panel-more-games-banner").size(), before);
}

TEST_F(PromoTest, Banner_ASingleOne_IsShownAgainEveryTenSeconds_EachTimeAView) {
    bootSettled(PromoDocument::standard(2, 1, 0));
    codeIgniter::showMoreGames();
    for (int i = 0; i < 3; ++i) {
        game->advance(10000);
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(actions("panel-more-games-banner"),
              std::vector<std::string>(3, "com.maker.banner0/view/banner-v2"));
}

TEST_F(PromoTest, Banner_AndIcons_ThatCannotBeLoaded_GetTheDefaultPictures) {
    auto document = PromoDocument::standard(3, 2, 0);
    document.banners[0].image = "/moregames/banners/missing.png";
    document.games[1].image = "/moregames/icons/missing.png";
    server = std::make_unique<support::PromoServer>();
    server->publish(document);
    server->remove("moregames/banners/missing.png");
    server->remove("moregames/icons/missing.png");
    boot(nullptr);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(panel().isReady());
    const auto& art = *more_games::CrossPromotion::assets;
    EXPECT_EQ(panel().banner->pictures[0], art.default_banner);
    EXPECT_EQ(panel().slideList->gameList[1]->image->bitmapData(), art.default_img);
    EXPECT_NE(panel().slideList->gameList[0]->image->bitmapData(), art.default_img);
}

TEST_F(PromoTest, Panel_AnIconThatNeverComes_DoesNotKeepThePanelFromBecomingReady) {
    server = std::make_unique<support::PromoServer>();
    auto document = PromoDocument::standard(3, 1, 0);
    document.games[2].image = server->address() + "/__test/slow?ms=60000";
    boot(&document);
    // Every tile but the hanging one's made, on the frozen clock.
    ASSERT_TRUE(support::PromoServer::pumpUntil(*game, [] { return panel().tilesCount == 2; }));
    EXPECT_FALSE(panel().isReady());
    game->advance(more_games::Z_NetworkController::LOAD_LIMIT_MS + 100);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(panel().isReady());
    EXPECT_EQ(panel().slideList->gameList[2]->image->bitmapData(), more_games::CrossPromotion::assets->default_img);
}

TEST_F(PromoTest, Panel_WithoutBannersOrGames_NeverGetsReady_AndMoreGamesOpensThePublisherPage) {
    struct Case {
        const char* what;
        int banners, games;
        const char* line;
    };
    const Case cases[] = {
        {"no banner_config entries", 0, 4, "#CrossPromotion#!!!!! XML IS NOT VALID. PLEASE CHECK IT ASAP! Error is at banner tag"},
        {"no games", 2, 0, nullptr},
    };
    for (const auto& c : cases) {
        platform::LogCapture log;
        bootSettled(PromoDocument::standard(c.games, c.banners, 0));
        game->advance(11000);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(panel().isReady()) << c.what;
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.what;
        }
        EXPECT_FALSE(panel().showMoreGames(&game->stage())) << c.what;
        EXPECT_TRUE(log.contains("#CrossPromotion# More games not ready")) << c.what;
        codeIgniter::showMoreGames();
        ASSERT_EQ(game->openedLinks().size(), 1u) << c.what;
        EXPECT_EQ(game->openedLinks()[0], com::data::Repository::publisherURL) << c.what;
    }
}

}  // namespace promotests

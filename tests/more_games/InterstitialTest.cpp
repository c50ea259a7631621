// The promo interstitial on the title screen: readiness and its events, the card's size and
// place, the opening and closing animations, the entry it picks (never an installed game's), a
// tap on the picture, and a dimmed area that takes every press.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoFixture.h"
#include "codeIgniter.h"
#include "more_games/Z_NetworkController.h"
#include "platform/core/Log.h"
#include "platform/display/InputDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"

namespace promotests {

using support::PromoDocument;

namespace {
// Counts an event of the interstitial.
struct Counter {
    int n = 0;
    // The lambda holds a pointer to its own Counter, so a copied Counter would go on raising the
    // count of the one it was copied from.
    platform::Listener listener = [this] { ++n; };
};
}  // namespace

TEST_F(PromoTest, Interstitial_ReadyWithItsFirstPicture_ShownByTheTitleScreen_EachCloseRaisesItsOwnEvent) {
    platform::LogCapture log;
    auto document = PromoDocument::standard(2, 1, 2);
    boot(&document);
    // The listeners go on between boot() and settle(), because the readiness events are raised
    // while the document and pictures load. Added after settle() they would count nothing.
    Counter available, loaded, closed;
    interstitial().addEventListener(more_games::CrossPromotion::EVENT_AVAILABLE, available.listener);
    interstitial().addEventListener(more_games::CrossPromotion::EVENT_LOADED, loaded.listener);
    interstitial().addEventListener(more_games::CrossPromotion::EVENT_CLOSE, closed.listener);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(log.contains("#CrossPromotion# Game sizes-> width:720 x height:1280 >> ratio to scale MG:1 ...... Is portrait:true"));
    // Both events come once for the whole list, although the document holds two entries.
    EXPECT_EQ(available.n, 1);
    EXPECT_EQ(loaded.n, 1);
    ASSERT_TRUE(interstitial().isReady());

    // The title screen's poll opens it on the stage, growing from the bottom centre.
    game->frames(1);
    ASSERT_TRUE(interstitial().isActive());
    EXPECT_EQ(interstitial().parent(), &game->stage());
    // The last child is drawn on top and is hit first, so the promo has to be there to cover the
    // title screen.
    EXPECT_EQ(game->stage().getChildIndex(&interstitial()), game->stage().numChildren() - 1);
    EXPECT_TRUE(log.contains("#CrossPromotion# Openning interstitial:>"));
    const auto& card = *interstitial().container;
    // Half way through the opening: the scale is near 0.5 of 1 and the dimming near 0.4 of 0.8.
    // The tolerances absorb the frame steps, and the next 300 ms go past the end.
    game->advance(250);
    EXPECT_NEAR(card.scaleX(), 0.5, 0.05);
    EXPECT_NEAR(interstitial().overlay->alpha(), 0.4, 0.05);
    game->advance(300);
    // A 500 x 900 card at scale 1, centred.
    EXPECT_DOUBLE_EQ(card.scaleX(), 1.0);
    // On the 720 x 1280 stage, (720 - 500) / 2 = 110 and (1280 - 900) / 2 = 190.
    EXPECT_DOUBLE_EQ(card.x(), 110);
    EXPECT_DOUBLE_EQ(card.y(), 190);
    EXPECT_DOUBLE_EQ(interstitial().overlay->alpha(), 0.8);
    // The close mark at 0.9 of its picture overhangs the top-right corner.
    const double c = 0.9 * more_games::CrossPromotion::assets->close_button->width();
    // 0.7 of the mark lies inside the card's right edge and 0.3 beyond it. The vertical overhang
    // is taken from the mark's width as well.
    EXPECT_DOUBLE_EQ(interstitial().closeHolder->x(), 500 - 0.7 * c);
    EXPECT_DOUBLE_EQ(interstitial().closeHolder->y(), -0.3 * c);

    // Two closes, two events; active until the animation ends, which leaves it off the stage.
    interstitial().close();
    // A frame passes between the two calls, so the second close arrives while the first one's
    // animation is under way.
    game->frames(1);
    interstitial().close();
    game->advance(100);
    EXPECT_TRUE(interstitial().isActive());
    // Closing is quicker than opening: after about 100 ms the dimming is already down to half of
    // 0.8.
    EXPECT_NEAR(interstitial().overlay->alpha(), 0.4, 0.1);
    game->advance(200);
    EXPECT_EQ(closed.n, 2);
    EXPECT_FALSE(interstitial().isActive());
    EXPECT_FALSE(interstitial().parent());
    EXPECT_EQ(log.count("#CrossPromotion# Closing interstitial <:"), 2);
    EXPECT_DOUBLE_EQ(card.scaleX(), 0.0);
    // The card shrinks to the middle of the stage, 720 / 2 and 1280 / 2, not to the bottom centre
    // it first grew from.
    EXPECT_DOUBLE_EQ(card.x(), 360);
    EXPECT_DOUBLE_EQ(card.y(), 640);
    EXPECT_EQ(game->gameState(), "introScreen");

    // A close while it is not open still runs and reports.
    interstitial().close();
    game->advance(300);
    EXPECT_EQ(closed.n, 3);
}

TEST_F(PromoTest, Interstitial_OnALandscapeArea_ReadsTheLandscapeListInAWideCard) {
    platform::LogCapture log;
    auto document = PromoDocument::standard(2, 1, 1);
    // One entry in each list, with different package ids: the length of 1 and the id checked below
    // show that the landscape list was read and the portrait one left out.
    document.interstitial.push_back({"/moregames/interstitial/wide-r9.png", "https://example.com/wide", "com.maker.wide"});
    support::GameHarness::Options o;
    o.deviceWidth = 1280;
    o.deviceHeight = 720;
    bootSettled(document, o);
    EXPECT_FALSE(interstitial().portrait);
    // The portrait card's 500 x 900 with its sides exchanged.
    EXPECT_DOUBLE_EQ(interstitial().baseWidth, 900);
    EXPECT_DOUBLE_EQ(interstitial().baseHeight, 500);
    ASSERT_EQ(interstitial().length(), 1);
    EXPECT_EQ(interstitial().adList[0].apk, "com.maker.wide");
    EXPECT_TRUE(log.contains("Is portrait:false"));
}

TEST_F(PromoTest, Interstitial_PictureTap_OpensTheLinkReportsTheClickAndCloses) {
    struct Case {
        std::string link, apk;
        // The two results are independent: the link decides whether something opens, the package
        // id whether a click is reported.
        bool opened, clicked;
    };
    const std::vector<Case> cases = {
        {"market://details?id=com.maker.card0", "com.maker.card0", true, true},
        {"", "com.maker.card0", false, true},      // no link: nothing opens
        {"https://example.com/card", "", true, false},  // no package id: no click event
    };
    for (const auto& c : cases) {
        auto document = PromoDocument::standard(1, 1, 1);
        document.interstitialPortrait[0].link = c.link;
        document.interstitialPortrait[0].apk = c.apk;
        // Each case boots afresh, so the events and opened links counted below belong to that case
        // alone.
        bootSettled(document);
        game->frames(1);
        ASSERT_TRUE(interstitial().isActive());
        // Lets the opening animation finish, so that the tap meets the card at its final size and
        // place.
        game->advance(600);
        const auto views = actions("interstitial");
        ASSERT_EQ(views.size(), 1u);
        // The view is reported whatever the package id; only the click depends on it.
        EXPECT_EQ(views[0], c.apk + "/view/interstitial-r1");
        EXPECT_EQ(events("interstitial")[0].label, FROM);
        ASSERT_TRUE(game->tapColouredPixel("interstitial.card.image_holder"));
        game->advance(300);
        EXPECT_FALSE(interstitial().isActive()) << c.link;
        EXPECT_EQ(game->openedLinks().size(), c.opened ? 1u : 0u) << c.link;
        if (c.opened) {
            EXPECT_EQ(game->openedLinks()[0], c.link);
        }
        const auto all = actions("interstitial");
        // The list still holds the view from the opening, so a reported click makes two and a
        // missing one leaves one.
        EXPECT_EQ(all.size(), c.clicked ? 2u : 1u) << c.apk;
        if (c.clicked) {
            EXPECT_EQ(all.back(), c.apk + "/click/interstitial-r1");
        }
        EXPECT_EQ(game->gameState(), "introScreen");
    }
}

TEST_F(PromoTest, Interstitial_ThePressOnTheDimmedAreaDoesNothing_AndReachesNothingBeneath) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{720, 1280}, {600, 800}, {1280, 720}}) {
        support::GameHarness::Options o;
        o.deviceWidth = w;
        o.deviceHeight = h;
        auto document = PromoDocument::standard(1, 1, 1);
        // The 1280 x 720 round reads the landscape list, so it needs an entry there for the promo
        // to open at all.
        document.interstitial.push_back({"/moregames/interstitial/wide.png", "https://example.com/wide", "com.maker.wide"});
        bootSettled(document, o);
        game->frames(1);
        game->advance(600);
        ASSERT_TRUE(interstitial().isActive()) << w << "x" << h;
        // The corners and edges of the visible area, in stage units.
        const double ratio = std::min(w / 720.0, h / 1280.0);
        const double left = (720 - w / ratio) / 2, top = (1280 - h / ratio) / 2;
        const double right = 720 - left, bottom = 1280 - top;
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {left + 2, top + 2}, {right - 2, top + 2}, {left + 2, bottom - 2}, {right - 2, bottom - 2},
                 {left + 2, 640}, {right - 2, 640}, {360, top + 2}, {360, bottom - 2}}) {
            // The hit target is checked before the tap, since a tap without effect would not tell
            // which object took it.
            auto hit = platform::InputDispatcher::hitTarget(game->stage(), {x, y});
            EXPECT_EQ(hit.get(), interstitial().overlay.get()) << w << "x" << h << " at " << x << "," << y;
            game->tap(x, y);
        }
        // The title screen under it took none of them.
        EXPECT_TRUE(interstitial().isActive());
        EXPECT_TRUE(game->openedLinks().empty());
        EXPECT_EQ(game->gameState(), "introScreen");
    }
}

TEST_F(PromoTest, Interstitial_NeverShowsAnInstalledGame_AndWithNoneLeftClosesAndReports) {
    auto document = PromoDocument::standard(1, 1, 3);
    support::GameHarness::Options o;
    // Only card0 may be shown, so every search below has to end at index 0.
    o.installedApps = {"com.maker.card1", "com.maker.card2"};
    bootSettled(document, o);
    game->frames(1);
    ASSERT_TRUE(interstitial().isActive());
    EXPECT_EQ(interstitial().shownIndex(), 0);
    game->advance(600);
    interstitial().close();
    game->advance(300);
    // A start at an installed game's entry goes on to the next valid one, wrapping; a start
    // past the end searches from the first.
    for (int start : {1, 2, 7}) {
        ASSERT_TRUE(interstitial().show(&game->stage(), start));
        EXPECT_EQ(interstitial().shownIndex(), 0) << start;
        interstitial().close();
        game->advance(300);
    }

    platform::LogCapture log;
    o.installedApps = {"com.maker.card0", "com.maker.card1", "com.maker.card2"};
    bootSettled(document, o);
    int closes = 0;
    // The listener is added after the second boot, so that it sits on the interstitial the title
    // screen is about to poll.
    interstitial().addEventListener(more_games::CrossPromotion::EVENT_CLOSE, [&closes] { ++closes; });
    game->frames(1);
    EXPECT_TRUE(log.contains("#CrossPromotion# No valid interstitial"));
    EXPECT_FALSE(interstitial().show(&game->stage(), 0));
    game->advance(300);
    // One close comes from the title screen's own attempt during the frame, the other from the
    // direct show() call.
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(interstitial().isActive());
    EXPECT_TRUE(actions("interstitial").empty());
}

TEST_F(PromoTest, Interstitial_WithNothingToShow_ReportsItsCloseAndStaysNotReady) {
    struct Case {
        const char* what;
        PromoDocument document;
        // Null where no log line is expected; the check of the loaded event below also uses it to
        // tell the two cases apart.
        const char* line;
    };
    auto missingPictures = PromoDocument::standard(1, 1, 2);
    missingPictures.interstitialPortrait[0].image = "/moregames/interstitial/none.png";
    missingPictures.interstitialPortrait[1].image = "";
    std::vector<Case> cases = {
        {"no entries", PromoDocument::standard(1, 1, 0), "#CrossPromotion# There is no interstitial avaiable"},
        {"no picture loads", missingPictures, nullptr},
    };
    for (auto& c : cases) {
        platform::LogCapture log;
        // Booting without a document leaves time to add the listeners; a later retry then fetches
        // what is written below. With waits of 250, 500 and 1000 ms between attempts, 3000 ms is
        // enough.
        boot(nullptr);
        int loaded = 0, closes = 0;
        interstitial().addEventListener(more_games::CrossPromotion::EVENT_LOADED, [&loaded] { ++loaded; });
        interstitial().addEventListener(more_games::CrossPromotion::EVENT_CLOSE, [&closes] { ++closes; });
        // The pictures of the second case are never there.
        server->write(support::PromoServer::DOCUMENT, c.document.xml());
        ASSERT_TRUE(stepUntil([&closes] { return closes > 0; }, 3000)) << c.what;
        EXPECT_FALSE(interstitial().isReady()) << c.what;
        // The loaded event marks the end of loading, not its success: it is raised once even when
        // no picture came, and not at all for an empty list.
        EXPECT_EQ(loaded, c.line ? 0 : 1) << c.what;
        EXPECT_EQ(closes, 1) << c.what;
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.what;
        }
        EXPECT_FALSE(interstitial().show(&game->stage(), 0));
        EXPECT_TRUE(log.contains("#CrossPromotion# Interstitials not ready"));
        // The title screen heard the close: the promo is over for it.
        EXPECT_EQ(game->gameState(), "introScreen");
    }
}

TEST_F(PromoTest, Interstitial_APictureThatNeverComes_IsGivenUpAfterItsTimeAndTheNextOneLoads) {
    // The server is made before boot() because its address goes into the document.
    server = std::make_unique<support::PromoServer>();
    auto document = PromoDocument::standard(1, 1, 2);
    // The first picture hangs on the server.
    document.interstitialPortrait[0].image = server->address() + "/__test/slow?ms=60000";
    boot(&document);
    ASSERT_TRUE(support::PromoServer::pumpUntil(*game, [] { return interstitial().length() == 2 && panel().isReady(); }));
    // The one load still open is the hanging picture, so everything else has finished before the
    // clock is moved.
    ASSERT_EQ(more_games::Z_NetworkController::instance()->loading(), 1u);
    EXPECT_FALSE(interstitial().isReady());
    // Goes just past the load limit, which gives up the hanging request without waiting out the
    // server's delay.
    game->advance(more_games::Z_NetworkController::LOAD_LIMIT_MS + 100);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(interstitial().isReady());
    // The failed entry stays in the list without a bitmap, so the second keeps its index, and its
    // picture alone is enough for readiness.
    EXPECT_FALSE(interstitial().adList[0].bitmap);
    EXPECT_TRUE(interstitial().adList[1].bitmap);
}

}  // namespace promotests

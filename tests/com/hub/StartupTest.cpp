// Start-up order, the layout ratio, the analytics it reports and the return reminders.

#include "HubFixture.h"
#include "com/screens/simonGameScreen.h"
#include "com/utils/MouseTrailer.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/AppFolder.h"
#include "gift_system/data/CookieData.h"
#include "gift_system/utils/LayoutKnobs.h"

namespace hubtests {

using com::data::Repository;

// Boots the game with different devices, modules and server times and checks what the start leaves
// behind: layout numbers, module settings, analytics hits, reminders and the first award. The
// plain tests build a harness from their own options, while the others use the fixture's and
// replace it where a module is needed. For a new day the order is fixed: move the server clock,
// reboot, listen, then load the gifts, because the reset is announced during that load. Much of
// the outcome is read from statics on Repository, DocumentClass and the layout knobs.
TEST(StartupLayout, RatioAndVisibleCanvasFollowTheDevice) {
    struct Case {
        int w, h;
        double ration, wr, hr;
    };
    // The ratio is the smaller of width / 720 and height / 1280, and the visible canvas is the
    // device size divided by it. For 600 by 800 that is min(0.833, 0.625) = 0.625, giving 960 by
    // 1280; for 360 by 750 it is min(0.5, 0.586) = 0.5, giving 720 by 1500.
    const Case cases[] = {{360, 750, 0.5, 720, 1500}, {600, 800, 0.625, 960, 1280}, {720, 1280, 1, 720, 1280},
                          {1440, 2560, 2, 720, 1280}};
    for (const auto& c : cases) {
        support::GameHarness::Options o;
        o.deviceWidth = c.w;
        o.deviceHeight = c.h;
        support::GameHarness game(o);
        EXPECT_DOUBLE_EQ(Repository::ration, c.ration) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(DocumentClass::wr, c.wr) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(DocumentClass::hr, c.hr) << c.w << "x" << c.h;
        // The promo panels move left by the edge shift.
        EXPECT_DOUBLE_EQ(DocumentClass::myVorra->moreGames->x(), -std::abs(720 - c.wr) / 2);
        // On the 600 by 800 device wr is 960, so both panels sit at -240 / 2 = -120. On the other
        // three wr is 720 and there is no shift.
        EXPECT_DOUBLE_EQ(DocumentClass::myVorra->interstitial->x(), -std::abs(720 - c.wr) / 2);
    }
}

TEST_F(HubTest, StartupConfiguresEveryModuleInOrder) {
    game->frames(1);
    EXPECT_EQ(Repository::STAGE_REF.get(), &game->stage());
    EXPECT_EQ(ads().gameId(), "zar.udirarevedud");
    EXPECT_FALSE(ads().allowTrace);
    EXPECT_EQ(gifts().gameId(), "air.com.veraziduda.zuvella");
    EXPECT_EQ(gifts().tasksArray(), (std::vector<std::string>{"styling", "hair", "fabdresses", "photo", "musicfloor"}));
    EXPECT_EQ(gifts().assetsPath(), "AssetsQuelm");
    // The nine layout knobs the shell sets, and no other (the list window share is the
    // module's own default, set by its start).
    using Knobs = gift_system::utils::LayoutKnobs;
    using Offset = std::optional<std::pair<double, double>>;
    // Turns a knob into an optional pair that can be compared. An unset knob becomes an empty
    // optional, so the comparison fails without reading a missing value.
    auto offset = [](const std::optional<Knobs::Offset>& k) {
        return k ? Offset(std::pair(k->moveX, k->moveY)) : Offset();
    };
    auto percent = [](const std::optional<Knobs::Percent>& k) { return k ? std::optional(k->percent) : std::nullopt; };
    // Has to stop the test when the knob is unset, because the next line reads through it.
    ASSERT_TRUE(Knobs::task.SliderPoz);
    EXPECT_EQ(Knobs::task.SliderPoz->y, 10);
    EXPECT_EQ(offset(Knobs::task.CloseBtnPoz), Offset(std::pair(-25.0, 35.0)));
    EXPECT_EQ(percent(Knobs::task.TitlePoz), 22);
    EXPECT_EQ(offset(Knobs::award.CloseBtnPoz), Offset(std::pair(-25.0, 35.0)));
    EXPECT_EQ(percent(Knobs::award.TitlePoz), 25);
    EXPECT_EQ(offset(Knobs::award.TaskAwardPoz), Offset(std::pair(0.0, 10.0)));
    EXPECT_EQ(percent(Knobs::reward.ImagePercent), 80);
    EXPECT_EQ(offset(Knobs::chooseReward.GiftsPoz), Offset(std::pair(-25.0, 200.0)));
    EXPECT_EQ(offset(Knobs::reward.myPanelPoz), Offset(std::pair(0.0, 90.0)));
    EXPECT_EQ(percent(Knobs::task.SliderMaskPoz), 100);
    // These have to stay empty: a knob set here by accident would move a part of the gift panels
    // that the shell means to leave at its default.
    for (const auto& unset : {Knobs::task.BackgroundPoz, Knobs::task.PannelPoz, Knobs::award.BackgroundPoz,
                              Knobs::award.PannelPoz, Knobs::award.ClaimRewardBtnPoz, Knobs::award.MoreGiftsBtnPoz,
                              Knobs::award.GiftPoz, Knobs::award.XPoz, Knobs::award.NumberPoz,
                              Knobs::chooseReward.BackgroundPoz, Knobs::reward.BackgroundPoz}) {
        EXPECT_FALSE(unset);
    }
    EXPECT_EQ(Repository::lastGifts, gifts().getGifts());
    EXPECT_EQ(DocumentClass::vorraStore->gameID, "zar.udirarevedud");
    EXPECT_EQ(DocumentClass::myVorra->currentGameName, "zar.udirarevedud");
    EXPECT_EQ(DocumentClass::myVorra->xmlPath(), "/moregames/moregames_config_v2.xml");
    EXPECT_EQ(DocumentClass::myFreeElements, 135);
    // The hub under the root, the tap trail last and deaf to input.
    auto doc = game->rootAs<DocumentClass>();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->hub()->parent(), doc.get());
    // Guards the index below, which would be -1 for a root without children.
    ASSERT_GT(doc->numChildren(), 0);
    // The last child is drawn on top, so the trail covers the hub.
    EXPECT_EQ(doc->getChildAt(doc->numChildren() - 1), doc->trailer());
    EXPECT_FALSE(doc->trailer()->mouseEnabled());
    // Both switches are needed: the first concerns the trail itself, the second the objects inside
    // it. With either one on, the trail could take taps meant for the hub below.
    EXPECT_FALSE(doc->trailer()->mouseChildren());
}

TEST_F(HubTest, StartupReportsVersionPlayerLevelAndTitleScreen) {
    game->frames(1);
    bool page = false, level = false, intro = false;
    // The flags gather over the whole list, so the three reports may come in any order and among
    // others.
    for (const auto& h : game->hits()) {
        page |= h.type == "pageview" && h.page == platform::appVersion() + "/zar.udirarevedud";
        level |= h.type == "event" && h.category == "Player Level: " && h.action == "135";
        intro |= h.type == "screenview" && h.page == "zar.udirarevedud/intro";
    }
    EXPECT_TRUE(page);
    EXPECT_TRUE(level);
    EXPECT_TRUE(intro);
}

TEST_F(HubTest, DataResetSchedulesTheFiveRemindersFromScratch) {
    bootOnlineAndCloseTheClock();
    EXPECT_TRUE(game->notifications().empty());  // a first run starts its period without a reset
    // A start a day later resets at load; an award a day after that resets again.
    ASSERT_TRUE(game->moveServerClock(comtests::GiftSteps::DAY + 3600));
    game->reboot();
    // The reboot made a new game, so the recorder has to be attached again, and before the load
    // that sends the reset.
    road->listen();
    ASSERT_TRUE(game->loadGifts());
    EXPECT_EQ(road->count(gift_system::GiftEvents::DATA_RESETED), 1);
    ASSERT_TRUE(game->settle());  // the day's "Clock"
    ASSERT_TRUE(road->closeAward());
    // At least DAY + 3600 past the previous move, so the period is over again. No reboot follows
    // this time: the award itself has to notice it.
    ASSERT_TRUE(game->moveServerClock(2 * comtests::GiftSteps::DAY + 7200));
    ASSERT_TRUE(road->earn("hair"));
    EXPECT_EQ(road->count(gift_system::GiftEvents::DATA_RESETED), 2);
    struct Row {
        std::uint32_t id;
        double days;
        std::string text, extra;
    };
    // Each extra is the day number as text. A start from a reminder hands it back, and the
    // "Clicked" event's label is made from it.
    const Row rows[] = {
        {2000, 1, "Let\u2019s dance! Time to have fun on the floor!", "1"},
        {3000, 2, "Your Zuvella needs to get ready! Let\u2019s fab up!", "2"},
        {4000, 3, "Hey there! Don\u2019t forget to style up your brisomel!", "3"},
        {5000, 7, "Get your dancing shoes on and come discover your new prizez and fun tasks!", "7"},
        {6000, 14, "It\u2019s been a while since you\u2019ve visited your dancers. Let\u2019s play!", "14"},
    };
    const auto& scheduled = game->notifications();
    // Two resets have run by now. Five entries and not ten show that the second took the first set
    // away before scheduling its own.
    ASSERT_EQ(scheduled.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(scheduled[i].id, rows[i].id);
        // Days become milliseconds: 7 days are 604800000.
        EXPECT_DOUBLE_EQ(scheduled[i].delayMs, rows[i].days * 86400000.0);
        EXPECT_EQ(scheduled[i].title, "Zuvella Zevez");
        EXPECT_EQ(scheduled[i].body, rows[i].text);
        EXPECT_EQ(scheduled[i].actionText, "Cool!");
        EXPECT_EQ(scheduled[i].extra, rows[i].extra);
        // The texts use the curly apostrophe throughout, so a straight one means a text was
        // changed.
        EXPECT_EQ(scheduled[i].body.find('\''), std::string::npos);
    }
    int pushed = 0;
    for (const auto& h : game->hitsOfType("event")) pushed += h.category == "Notifications" && h.action == "Pushed";
    // One event for each reset, not for each reminder, which would make 10.
    EXPECT_EQ(pushed, 2);
}

TEST(StartupReminders, NoServiceMeansNoReminders) {
    support::GameHarness::Options o;
    o.notificationsSupported = false;
    o.gifts = true;
    support::GameHarness game(o);
    // The first load starts a period, without which the later load would have nothing to reset.
    ASSERT_TRUE(game.loadGifts());
    ASSERT_TRUE(game.moveServerClock(comtests::GiftSteps::DAY + 3600));
    game.reboot();
    comtests::GiftSteps road(game);
    road.listen();
    ASSERT_TRUE(game.loadGifts());
    // Checked first, so that the empty list below is due to the missing service and not to a reset
    // that never came.
    ASSERT_EQ(road.count(gift_system::GiftEvents::DATA_RESETED), 1);
    EXPECT_TRUE(game.notifications().empty());
    EXPECT_EQ(game.gameState(), "introScreen");
}

TEST(StartupReminders, OpeningFromTheSevenDayReminderReportsItsDay) {
    support::GameHarness::Options o;
    o.fromNotification = "7";
    support::GameHarness game(o);
    bool clicked = false;
    // The event goes out during the start, so no frame has to run before looking for it.
    for (const auto& h : game.hitsOfType("event")) clicked |= h.category == "Notifications" && h.action == "Clicked" && h.label == "Day 7";
    EXPECT_TRUE(clicked);
}

TEST_F(HubTest, GiftSystemLoadedAsksForTheClockAwardUnlessThePromoIsUp) {
    bootOnline();
    ASSERT_TRUE(game->loadGifts());
    EXPECT_TRUE(Repository::giftSystemLoaded);
    // The load only asks for the award; the panel itself comes up later, while the game settles.
    EXPECT_EQ(Repository::showAwardFor, "clock");
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(gifts().awardPanel());
    EXPECT_EQ(road->count(gift_system::GiftEvents::SHOW_AWARD), 1);
    EXPECT_TRUE(gifts().tasksStore()->flag("Clock"));

    // Loaded while the promo interstitial is up: no award now.
    bootWithPromotion(support::PromoDocument::standard(4, 1, 1), true, true);
    // The promotion boot dropped the old recorder along with its game, so a new one is tied to the
    // new game.
    road = std::make_unique<comtests::GiftSteps>(*game);
    road->listen();
    ASSERT_TRUE(promo().interstitial->isActive());
    // Server time was held until the interstitial was up. Letting it go now puts the gift load
    // behind the promo, which is the order under test.
    ASSERT_TRUE(game->holdServerTime(false));
    ASSERT_TRUE(game->loadGifts());
    EXPECT_TRUE(Repository::giftSystemLoaded);
    // Gives a late panel its chance to appear, so that finding none means something.
    ASSERT_TRUE(game->settle());
    EXPECT_FALSE(gifts().awardPanel());
    EXPECT_FALSE(gifts().awardInProgress());
    EXPECT_EQ(road->count(gift_system::GiftEvents::SHOW_AWARD), 0);
    // The request was not made at all, so no award is waiting for the promo to close.
    EXPECT_NE(Repository::showAwardFor, "clock");
}

TEST_F(HubTest, MoreGamesCloseDuringTheMusicFloorEndPanelKeepsTheBannerHidden) {
    bootWithPromotion(panelOnly());
    game->frames(1);
    // The end panel's flag is set by hand in place of playing the game through.
    com::screens::simonGameScreen::endPannelIsOn = true;
    Repository::showMG = true;
    ads().hideBanner();
    promo().moreGames->close();
    game->advance(300);
    EXPECT_FALSE(Repository::showMG);
    // Without the end panel this same close brings the banner back. Here it clears showMG and must
    // leave the banner down.
    EXPECT_FALSE(ads().bannerShown());
}

}  // namespace hubtests

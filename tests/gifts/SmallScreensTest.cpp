/*
 * Drives four small screens, a countdown, an alert that closes itself, a loading cover and a
 * shrinking cover, on a headless host and checks their text, layout, timing and callbacks. Apart
 * from the plain format checks, a test builds a host, shows a screen and then advances time or
 * taps. Closing is left to the callback, which takes the screen off its parent; more time is then
 * run to show that no timer or tween lives on. The ratios in PublicMethods outlast a host, so the
 * fixture sets them for its device and puts the 720 x 1280 ones back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gift_system/ui/AlertScreen.h"
#include "gift_system/ui/AnimationScreen.h"
#include "gift_system/ui/LoadingScreen.h"
#include "gift_system/ui/TimeScreen.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Object.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tween.h"

using gift_system::ui::AlertScreen;
using gift_system::ui::AnimationScreen;
using gift_system::ui::LoadingScreen;
using gift_system::ui::TimeScreen;
using gift_system::utils::PublicMethods;
using platform::HeadlessHost;
using platform::make;

namespace {

// The default device has the size of the 720 x 1280 canvas, so nothing is scaled; the layout tests
// pass other sizes to get a visible area larger than the canvas.
platform::Options headless(int w = 720, int h = 1280) {
    platform::Options o;
    o.headless = true;
    o.quiet = true;
    o.assetsDir = std::string(ZZ_SOURCE_DIR) + "/assets";
    o.deviceWidth = w;
    o.deviceHeight = h;
    return o;
}

// A host whose screen ratios are those of its device, as the manager's init sets them.
struct Fixture {
    explicit Fixture(int w = 720, int h = 1280) : host(headless(w, h)) { PublicMethods::createRations(host.stage()); }
    // The ratios are static state: without this reset the next code to use them would inherit
    // those of, say, a 360 x 750 device.
    ~Fixture() { PublicMethods::createRations(720, 1280, 720, 1280); }
    HeadlessHost host;
};

// Goes by name through the panel to its text field. A part that is absent gives a marker text
// instead of a null access, so the comparison fails with a readable message.
std::string shown(const TimeScreen& screen) {
    auto pannel = screen.getChildByName(TimeScreen::PANNEL);
    auto field = pannel ? platform::child<platform::TextField>(*pannel, TimeScreen::TIME_TXT) : nullptr;
    return field ? field->text() : "(no time_txt)";
}

// Opens a countdown on the stage; closing removes it, as the manager does.
struct Countdown {
    // Both callbacks keep a pointer to this object, so a Countdown has to stay where it was built.
    // They append to one list, which lets a test check the order of reset and close as well as
    // their number.
    Countdown(HeadlessHost& host, int h, int m, int s) {
        screen = make<TimeScreen>(
            h, m, s, &host.stage(), [this] { events.push_back("reset"); },
            [this, &host] {
                events.push_back("close");
                // The screen is taken down from inside its own callback; the shared pointer held
                // here keeps it alive until that call returns.
                host.stage().removeChild(screen.get());
            });
        host.stage().addChild(screen);
    }
    std::shared_ptr<TimeScreen> screen;
    std::vector<std::string> events;
};

TEST(TimeScreenText, PadsEachPartBelowTenAndJoinsThemWithColons) {
    EXPECT_EQ(TimeScreen::format(9, 5, 30), "09:05:30");
    EXPECT_EQ(TimeScreen::format(12, 0, 0), "12:00:00");
    EXPECT_EQ(TimeScreen::format(0, 0, 0), "00:00:00");
    EXPECT_EQ(TimeScreen::format(23, 59, 59), "23:59:59");
}

// Three seconds need four ticks: 00:00:03 shows at once, three ticks lead to 00:00:00 without an
// event, and the fourth fires reset before close.
TEST(TimeScreen, CountsDownEachSecondThenResetsAndClosesOnTheTickAfterZero) {
    Fixture f;
    Countdown c(f.host, 0, 0, 3);
    EXPECT_EQ(shown(*c.screen), "00:00:03");
    for (const char* expected : {"00:00:02", "00:00:01", "00:00:00"}) {
        f.host.advance(1000);
        EXPECT_EQ(shown(*c.screen), expected);
        EXPECT_TRUE(c.events.empty());
    }
    f.host.advance(1000);
    EXPECT_EQ(c.events, (std::vector<std::string>{"reset", "close"}));
    EXPECT_EQ(c.screen->parent(), nullptr);
    f.host.advance(5000);
    EXPECT_EQ(c.events.size(), 2u);
}

TEST(TimeScreen, BorrowsFromMinutesAndHours) {
    struct Case {
        int h, m, s;
        const char* afterOneTick;
    };
    // 1:00:00 is 3600 seconds and one less is 59:59, so both lower parts borrow; 2:10:00 borrows a
    // minute only; 9:05:30 borrows nothing.
    const Case cases[] = {{1, 0, 0, "00:59:59"}, {0, 1, 0, "00:00:59"}, {2, 10, 0, "02:09:59"}, {9, 5, 30, "09:05:29"}};
    for (const auto& k : cases) {
        Fixture f;
        Countdown c(f.host, k.h, k.m, k.s);
        f.host.advance(1000);
        EXPECT_EQ(shown(*c.screen), k.afterOneTick);
    }
}

TEST(TimeScreen, ATapClosesWithoutResetAndStopsTheCount) {
    Fixture f;
    Countdown c(f.host, 0, 0, 2);
    f.host.tap(360, 640);
    EXPECT_EQ(c.events, (std::vector<std::string>{"close"}));
    f.host.advance(10000);
    EXPECT_EQ(c.events, (std::vector<std::string>{"close"}));
    // The tap came before the first tick, so the count stays at the 2 seconds it opened with.
    EXPECT_EQ(c.screen->seconds(), 2);
}

TEST(TimeScreen, NothingRunsOnceItIsTakenOffTheStage) {
    Fixture f;
    Countdown c(f.host, 0, 0, 1);
    f.host.stage().removeChild(c.screen.get());
    f.host.advance(5000);
    EXPECT_TRUE(c.events.empty());
    EXPECT_EQ(c.screen->seconds(), 1);
    c.screen->destroy();
    c.screen->destroy();
}

TEST(TimeScreen, CoversTheVisibleAreaWithTheCloseButtonInsideItsTopRightCorner) {
    Fixture f(360, 750);  // visible area 720 x 1500, shown on the centred canvas
    Countdown c(f.host, 1, 2, 3);
    auto background = c.screen->getChildByName(TimeScreen::BACKGROUND);
    auto close = c.screen->getChildByName(TimeScreen::CLOSE_BTN);
    ASSERT_TRUE(background && close);
    // The device is 360 / 720 = 0.5 of the canvas width, so its 750 pixels of height show 1500
    // units. The canvas takes 1280 of them, which leaves 110 above and below, hence a top edge at
    // -110.
    EXPECT_NEAR(background->width(), 720, 0.01);
    EXPECT_NEAR(background->height(), 1500, 0.01);
    EXPECT_NEAR(background->y(), -110, 0.01);
    // On the stage the background spans the whole visible area around the centred canvas.
    const auto corner = background->concatenatedMatrix().apply({0, 0});
    EXPECT_NEAR(corner.x, 0, 0.01);
    EXPECT_NEAR(corner.y, -110, 0.01);
    // The button is placed by its centre: 5 units plus half its size in from the right edge at 720
    // and down from the top edge at -110.
    EXPECT_NEAR(close->x(), 720 - 5 - close->width() / 2, 0.01);
    EXPECT_NEAR(close->y(), 5 + close->height() / 2 - 110, 0.01);
}

TEST(AlertScreen, LeftAloneClosesAfterTwoSecondsOnce) {
    Fixture f;
    int closes = 0;
    std::shared_ptr<AlertScreen> alert;
    // The variable is declared first because the callback names the alert it belongs to. Capturing
    // it by reference also avoids a shared pointer cycle that would keep the alert alive.
    alert = make<AlertScreen>(&f.host.stage(), [&] {
        ++closes;
        f.host.stage().removeChild(alert.get());
    });
    f.host.stage().addChild(alert);
    EXPECT_TRUE(alert->waiting());
    // 1900 and then 2100 ms bracket the two seconds without depending on the exact frame in which
    // the timer fires.
    f.host.advance(1900);
    EXPECT_EQ(closes, 0);
    f.host.advance(200);
    EXPECT_EQ(closes, 1);
    f.host.advance(5000);
    EXPECT_EQ(closes, 1);
}

TEST(AlertScreen, ATapClosesAtOnceAndCancelsTheTimer) {
    Fixture f;
    int closes = 0;
    std::shared_ptr<AlertScreen> alert;
    alert = make<AlertScreen>(&f.host.stage(), [&] {
        ++closes;
        f.host.stage().removeChild(alert.get());
    });
    f.host.stage().addChild(alert);
    f.host.tap(100, 100);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(alert->waiting());
    f.host.advance(3000);
    EXPECT_EQ(closes, 1);
}

TEST(AlertScreen, TakenOffTheStageItNeverCallsBack) {
    Fixture f;
    int closes = 0;
    auto alert = make<AlertScreen>(&f.host.stage(), [&] { ++closes; });
    f.host.stage().addChild(alert);
    f.host.stage().removeChild(alert.get());
    EXPECT_FALSE(alert->waiting());
    f.host.advance(3000);
    EXPECT_EQ(closes, 0);
    auto dropped = make<AlertScreen>(&f.host.stage(), [&] { ++closes; });
    f.host.stage().addChild(dropped);
    f.host.stage().removeChild(dropped.get());
    // With the test's reference gone too, a timer still bound to the alert could reach a destroyed
    // object; the removal has to have unhooked it.
    dropped.reset();
    f.host.advance(3000);
    EXPECT_EQ(closes, 0);
}

TEST(LoadingScreen, CoversTheVisibleAreaAndCentresItsLoader) {
    Fixture f(600, 960);  // visible area 800 x 1280, shown on the centred canvas
    auto loading = make<LoadingScreen>(&f.host.stage());
    f.host.stage().addChild(loading);
    auto background = loading->getChildByName(LoadingScreen::BACKGROUND);
    auto loader = loading->getChildByName(LoadingScreen::LOADER);
    ASSERT_TRUE(background && loader);
    EXPECT_NEAR(background->width(), 800, 0.01);
    EXPECT_NEAR(background->height(), 1280, 0.01);
    EXPECT_NEAR(background->x(), -40, 0.01);
    // The middle of the 800 wide view is 400, less the 40 by which the view starts left of the
    // canvas, so the loader is centred on 360.
    EXPECT_NEAR(loader->x(), 400 - loader->width() / 2 - 40, 0.5);
    f.host.advance(1000);
    f.host.stage().removeChild(loading.get());
    loading->destroy();
    loading->destroy();
}

TEST(AnimationScreen, CoversTwiceTheVisibleAreaThenShrinksAwayInAFifthOfASecond) {
    Fixture f;
    auto panel = make<platform::Sprite>();
    f.host.stage().addChild(panel);
    int done = 0;
    std::shared_ptr<AnimationScreen> cover;
    cover = make<AnimationScreen>([&] {
        ++done;
        panel->removeChild(cover.get());
    });
    panel->addChild(cover);
    EXPECT_NEAR(cover->width(), 1440, 0.01);
    EXPECT_NEAR(cover->height(), 2560, 0.01);
    EXPECT_DOUBLE_EQ(cover->x(), 360);
    EXPECT_DOUBLE_EQ(cover->y(), 640);
    f.host.advance(100);
    EXPECT_EQ(done, 0);
    // Half of the 200 ms has gone. A linear shrink from 1 would be at 0.5, while a circular
    // ease-in has covered 1 - sqrt(1 - 0.25), about 0.13 of the way.
    EXPECT_GT(cover->scaleX(), 0.5);  // the circular ease-in starts slowly
    f.host.advance(200);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cover->parent(), nullptr);
    EXPECT_EQ(cover->numChildren(), 0);
    EXPECT_NEAR(cover->scaleX(), 0, 1e-9);
}

TEST(AnimationScreen, TakenDownBeforeItEndsItNeverCallsBack) {
    Fixture f;
    auto panel = make<platform::Sprite>();
    f.host.stage().addChild(panel);
    int done = 0;
    auto cover = make<AnimationScreen>([&] { ++done; });
    panel->addChild(cover);
    // A quarter of the run, so the tween is live when destroy stops it; the cover is not removed
    // from the panel first.
    f.host.advance(50);
    cover->destroy();
    cover->destroy();
    f.host.advance(500);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(platform::Tween::isTweening(cover.get()));
}

}  // namespace

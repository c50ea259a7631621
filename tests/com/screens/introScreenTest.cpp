// The title screen through the whole game: default looks, music, sound toggle, the loading
// overlay and the promo interstitial, play, and its teardown.

#include <gtest/gtest.h>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/introScreen.h"
#include "com/screens/mainScreen.h"
#include "more_games/CrossPromotion.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "platform/tween/Tween.h"
#include "support/GameHarness.h"
#include "support/PromoServer.h"
#include "com/GiftSteps.h"
#include "gift_system/data/CookieData.h"

namespace {

using com::data::Repository;
using com::screens::introScreen;
using support::GameHarness;

// Runs the title screen inside a whole game and checks what it leaves behind in Repository, the
// sound volumes, the ads and the tweens. hubOf looks for the hub among the root's direct children,
// and the fixture keeps it. Tests ask the hub for the title screen afresh through intro(), so a
// null answer means the hub has let it go. The derived fixtures differ in the harness options they
// pass down: gifts online, a promotion server, or both. Each test moves the game's clock itself,
// so overlay, banner and promo are checked at chosen moments.
std::shared_ptr<codeIgniter> hubOf(GameHarness& h) {
    auto root = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(h.root());
    if (!root) return nullptr;
    for (const auto& c : root->children()) {
        if (auto hub = std::dynamic_pointer_cast<codeIgniter>(c)) return hub;
    }
    return nullptr;
}

// Dispatches to the object itself with no hit test, so a press arrives even while something lies
// on top. A failed assertion here ends only this helper, not the calling test.
void click(const std::shared_ptr<platform::DisplayObject>& target) {
    ASSERT_TRUE(target);
    platform::MouseEvent e(std::string(platform::MouseEvent::CLICK), true, 0, 0);
    target->dispatchEvent(e);
}

// A missing ads object gives -1, which cannot be mistaken for zero calls.
int showBannerCalls() { return DocumentClass::myAds ? DocumentClass::myAds->count("showBanner") : -1; }

struct IntroScreen : ::testing::Test {
    explicit IntroScreen(GameHarness::Options options = {}) : h(std::move(options)) {}
    GameHarness h;
    // Must stay declared after h, because members are initialised in declaration order and this
    // one searches the game that h has built.
    std::shared_ptr<codeIgniter> hub = hubOf(h);
    std::shared_ptr<introScreen> intro() { return hub ? hub->myIntroScreen : nullptr; }
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the hub,
    // the title screen and its three buttons.
    void SetUp() override {
        ASSERT_TRUE(intro());
        for (const char* name : {"playBtn", "soundBtn", "moreGamesBtn"}) {
            ASSERT_TRUE(intro()->getChildByName(name)) << "the title screen has no " << name;
        }
    }
    more_games::Interstitial& promo() { return *DocumentClass::myVorra->interstitial; }
};

// The same with the gift module going online.
struct IntroScreenOnline : IntroScreen {
    // Static because it is called for the base constructor's argument, before this object exists.
    static GameHarness::Options online() {
        GameHarness::Options o;
        o.gifts = true;
        return o;
    }
    IntroScreenOnline() : IntroScreen(online()) {}
};

// A promotion server of its own, made before the game; its document is published when a test says.
struct PromoHolder {
    // Held in a base class listed ahead of IntroScreen: bases are built in that order and
    // destroyed in reverse, so the server is there when the options are read from it and outlives
    // the game.
    support::PromoServer server;
};

// With the promotion module online against a server that has no document until publish().
struct IntroScreenPromo : PromoHolder, IntroScreen {
    static GameHarness::Options with(const support::PromoServer& s, bool gifts) {
        auto o = s.options();
        o.gifts = gifts;
        return o;
    }
    // The default argument lets the test framework build the fixture without parameters.
    explicit IntroScreenPromo(bool gifts = false) : IntroScreen(with(server, gifts)) {}
    void publish() { server.publish(support::PromoDocument::standard(4, 1, 1)); }
    // Steps the game while it waits, so the clock moves by however long loading takes. Tests that
    // depend on the time must check it afterwards.
    bool untilReady() {
        return support::PromoServer::stepUntil(h, [this] { return promo().isReady(); });
    }
};

struct IntroScreenPromoOnline : IntroScreenPromo {
    IntroScreenPromoOnline() : IntroScreenPromo(true) {}
};

TEST_F(IntroScreen, FirstTitleScreenOfARunGivesTheDollsTheirDefaultLooks) {
    ASSERT_TRUE(intro());
    EXPECT_EQ(h.gameState(), "introScreen");
    EXPECT_FALSE(Repository::firstSetup);
    EXPECT_TRUE(codeIgniter::fromIntro);
    struct Case {
        int doll;
        const char* key;
        int value;
    };
    const Case cases[] = {
        {1, "ochiA", 7},   {2, "ochiB", 1},     {3, "ochiC", 1},     {1, "sprancene", 3}, {2, "sprancene", 2},
        {3, "sprancene", 3}, {1, "par", 2},     {2, "par", 1},       {3, "par", 3},       {1, "rochii", 3},
        {2, "rochii", 4},  {3, "rochii", 0},    {1, "top", 0},       {3, "top", 1},       {3, "bottom", 1},
        {1, "overtop", 1}, {2, "overtop", 0},   {3, "overtop", 3},   {1, "shoes", 2},     {2, "shoes", 4},
        {3, "shoes", 3},   {3, "ochelari", 29}, {1, "ochelari", 0},  {1, "lipsA", 0},     {2, "geneB", 0},
        {3, "blush", 0},   {1, "machiaj", 0},   {2, "stickere", 0},  {3, "hat", 0},
    };
    for (const auto& c : cases) {
        const auto look = Repository::persRecord(c.doll);
        // Many expected values are 0, so the key's presence is checked apart from its value.
        ASSERT_TRUE(look.has(c.key)) << "doll " << c.doll << " " << c.key;
        EXPECT_EQ(look.get(c.key).toInt(), c.value) << "doll " << c.doll << " " << c.key;
    }
    // Every key of a doll's own list and of the shared list is there: 21 keys.
    EXPECT_EQ(Repository::persRecord(1).size(), 21u);
    // Doll 1 has ochiA instead. The count of 21 alone would not notice one key swapped for the
    // other.
    EXPECT_FALSE(Repository::persRecord(1).has("ochiB"));
}

TEST_F(IntroScreen, ASecondTitleScreenLeavesTheLooksAndTheMusicAsTheyAre) {
    // Doll 3 starts with 29 here, so 12 surviving shows that the defaults were not applied again.
    Repository::persRecord(3).set("ochelari", 12);
    // Goes straight on the stage, outside the hub, so the test has to take it down itself.
    auto second = platform::make<introScreen>(nullptr, nullptr, nullptr);
    h.stage().addChild(second);
    h.frames(2);
    EXPECT_EQ(Repository::persRecord(3).get("ochelari").toInt(), 12);
    EXPECT_EQ(h.playCount("gameSoundMp3"), 1);
    second->destroyIntroScreen();
    h.stage().removeChild(second);
}

TEST_F(IntroScreen, SoundButtonTogglesBothVolumesAndItsFrame) {
    h.advance(5200);  // the loading overlay takes every tap until then
    auto button = h.findAs<platform::MovieClip>("soundBtn");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentFrame(), 1);
    ASSERT_TRUE(h.tapName("soundBtn"));
    EXPECT_EQ(Repository::FX_VOLUME, 0.0);
    EXPECT_EQ(Repository::MUSIC_VOLUME, 0.0);
    EXPECT_EQ(button->currentFrame(), 2);
    // The two volumes come back to different levels, 1.0 for effects and 0.3 for music, so one
    // shared value would not do.
    ASSERT_TRUE(h.tapName("soundBtn"));
    EXPECT_EQ(Repository::FX_VOLUME, 1.0);
    EXPECT_EQ(Repository::MUSIC_VOLUME, 0.3);
    EXPECT_EQ(button->currentFrame(), 1);
}

TEST_F(IntroScreen, WithoutAPromoTheOverlayGoesAfterFiveSecondsAndTheBannerShows) {
    ASSERT_TRUE(intro());
    ASSERT_TRUE(intro()->myLoadingHolder);
    EXPECT_EQ(intro()->myLoadingHolder->parent(), intro().get());
    // Only the increase counts, since the banner may have been asked for before this point.
    const int before = showBannerCalls();
    // 4800 ms is just short of the five seconds, and the next 400 bring the clock to 5200, just
    // past them.
    h.advance(4800);
    EXPECT_TRUE(intro()->myLoadingHolder);
    h.advance(400);
    EXPECT_FALSE(intro()->myLoadingHolder);
    EXPECT_EQ(showBannerCalls(), before + 1);
    EXPECT_TRUE(intro()->polling());  // a promo that gets ready later is still shown
}

TEST_F(IntroScreenPromoOnline, APromoReadyUnderTheOverlayShowsAtOnceAndItsCloseAsksForTheClockAward) {
    comtests::GiftSteps road(h);
    road.listen();
    // The module cannot load before the promo is up.
    ASSERT_TRUE(h.holdServerTime(true));
    // Leaves about three seconds of overlay for the promo to load in; the check against 5000 below
    // confirms that it was in time.
    h.advance(2000);
    const int before = showBannerCalls();
    publish();
    ASSERT_TRUE(untilReady());
    EXPECT_LT(h.now(), 5000);
    // One frame is enough for the polling title screen to notice that the promo is ready.
    h.frames(1);
    EXPECT_TRUE(promo().isActive());
    EXPECT_TRUE(Repository::showVorraInterstitial);
    EXPECT_FALSE(intro()->myLoadingHolder);
    EXPECT_FALSE(intro()->polling());
    EXPECT_EQ(showBannerCalls(), before);
    // Loaded under the promo: no award yet.
    ASSERT_TRUE(h.holdServerTime(false));
    ASSERT_TRUE(h.loadGifts());
    EXPECT_TRUE(Repository::giftSystemLoaded);
    ASSERT_TRUE(h.settle());
    EXPECT_FALSE(DocumentClass::myGifts->awardPanel());
    EXPECT_FALSE(DocumentClass::myGifts->awardInProgress());
    // Runs well past the five-second mark, where the banner would have come had the promo not
    // taken the overlay away first.
    h.advance(6000);
    EXPECT_EQ(showBannerCalls(), before);

    // A state set by hand, so finding introScreen after the close proves that closing the promo
    // wrote it.
    Repository::GAME_STATE = "elsewhere";
    ASSERT_TRUE(h.holdServerTime(true));  // the award's request seen pending
    promo().close();
    h.advance(300);  // its closing animation
    EXPECT_EQ(h.gameState(), "introScreen");
    EXPECT_EQ(Repository::showAwardFor, "clock");
    EXPECT_TRUE(DocumentClass::myGifts->awardInProgress());
    ASSERT_TRUE(h.holdServerTime(false));
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(DocumentClass::myGifts->awardPanel());
    EXPECT_EQ(road.count(gift_system::GiftEvents::SHOW_AWARD), 1);
    EXPECT_TRUE(DocumentClass::myGifts->tasksStore()->flag("Clock"));
}

TEST_F(IntroScreenPromo, APromoReadyOnlyAfterTheOverlayWentIsStillShown) {
    h.advance(5200);
    EXPECT_FALSE(intro()->myLoadingHolder);
    ASSERT_TRUE(DocumentClass::myAds->bannerShown());
    // The clock now stands at 12200 ms, long after the overlay's end, so only polling that has
    // kept going can find the promo.
    h.advance(7000);
    publish();
    ASSERT_TRUE(untilReady());
    h.frames(1);
    EXPECT_TRUE(promo().isActive());
    EXPECT_FALSE(DocumentClass::myAds->bannerShown());
}

TEST_F(IntroScreenPromo, PlayAtOneSecondOpensTheVillageWithoutTransitionAndNoPromoFollows) {
    h.advance(1000);
    // The loading overlay takes pointer taps, so the press goes to the button itself.
    click(platform::child<platform::DisplayObject>(*intro(), "playBtn"));
    // A single frame without any longer wait shows that no transition stands between the two
    // screens.
    h.frames(1);
    EXPECT_FALSE(hub->myIntroScreen);
    EXPECT_TRUE(hub->myVillageScreen);
    EXPECT_FALSE(codeIgniter::fromIntro);
    EXPECT_GE(h.playCount("buttonSound"), 1);
    publish();
    ASSERT_TRUE(untilReady());
    // Gives any polling left over from the title screen a second in which it would show the ready
    // promo over the village.
    h.advance(1000);
    EXPECT_FALSE(promo().isActive());
}

TEST_F(IntroScreen, ASecondPlayPressDuringTheLeaveBuildsOneVillage) {
    auto screen = intro();
    ASSERT_TRUE(screen);
    auto play = platform::child<platform::DisplayObject>(*screen, "playBtn");
    ASSERT_TRUE(play);
    click(play);
    // No frame runs between the two clicks, so the second meets a screen that is already leaving.
    click(play);
    h.frames(2);
    EXPECT_EQ(hub->screenCount(), 1);
    EXPECT_TRUE(hub->myVillageScreen);
    EXPECT_EQ(h.findAll("playBtn").size(), 0u);
}

TEST_F(IntroScreen, TeardownStopsOnlyTheTweensOfItsOwnSubtree) {
    auto outside = platform::make<platform::Sprite>();
    h.stage().addChild(outside);
    // Two seconds long, and no frame is run in this test, so neither tween can end by itself:
    // whatever has stopped was stopped by the teardown.
    platform::Tween::to(outside, 2.0, platform::TweenOptions().set("x", 100));
    auto screen = intro();
    ASSERT_TRUE(screen);
    auto play = platform::child<platform::DisplayObject>(*screen, "playBtn");
    ASSERT_TRUE(play);
    platform::Tween::to(play, 2.0, platform::TweenOptions().set("x", 100));
    screen->destroyIntroScreen();
    // Repeating the teardown must change nothing. The local pointer keeps the screen available for
    // the checks that follow.
    screen->destroyIntroScreen();
    EXPECT_TRUE(platform::Tween::isTweening(outside.get()));
    EXPECT_FALSE(platform::Tween::isTweening(play.get()));
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_FALSE(screen->polling());
    h.stage().removeChild(outside);
}

}  // namespace

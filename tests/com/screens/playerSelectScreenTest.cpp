// The doll choice through the hub: zoom in and out, voice lines, select and back, the leave
// with its transition, and its teardown.

#include <gtest/gtest.h>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/mainScreen.h"
#include "com/screens/playerSelectScreen.h"
#include "com/sounds/FxSound.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/Sound.h"
#include "platform/tween/Tween.h"
#include "support/GameHarness.h"

namespace {

using com::data::Repository;
using com::screens::playerSelectScreen;
using support::GameHarness;

// Reaches the doll choice through a running game and follows it until the hub has the village
// back. SetUp plays from the title to the village, swaps in the doll choice and waits out its
// opening transition, so each test starts on a screen at rest. Dolls are mostly tapped by pointer
// through the harness, while the screen's other buttons get their click directly from tapInside. A
// leave takes time: tests call leaveFully before they look at what the hub holds.
std::shared_ptr<codeIgniter> hubOf(GameHarness& h) {
    auto root = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(h.root());
    if (!root) return nullptr;
    for (const auto& c : root->children()) {
        if (auto hub = std::dynamic_pointer_cast<codeIgniter>(c)) return hub;
    }
    return nullptr;
}

struct PlayerSelect : ::testing::Test {
    GameHarness h;
    std::shared_ptr<codeIgniter> hub = hubOf(h);
    // Filled in by SetUp. Sharing ownership lets a test inspect the screen after the hub has
    // dropped it.
    std::shared_ptr<playerSelectScreen> screen;

    void SetUp() override {
        ASSERT_TRUE(hub);
        h.advance(5200);  // the title screen's loading overlay takes every tap until then
        ASSERT_TRUE(h.tapName("playBtn"));
        h.frames(2);
        ASSERT_TRUE(hub->myVillageScreen);
        ASSERT_FALSE(hub->myIntroScreen);
        // As the village leaves for the doll choice.
        Repository::GAME_STATE = "playerSelectScreen";
        // The doll choice is added before the village is destroyed, and the pointer can be taken
        // only after this call has built the screen.
        hub->addPlayerSelect();
        hub->destroyVillage();
        screen = hub->myPlayerSelectScreen;
        ASSERT_TRUE(screen);
        for (const char* name : {"pers1Btn", "pers2Btn", "pers3Btn", "panouPers", "numePers", "selectBtn", "closeBtn",
                                 "backBtn", "blackScreen", "tranzition_mc"}) {
            ASSERT_TRUE(screen->findByName(name)) << "the doll choice has no " << name;
        }
        h.advance(3000);  // the opening transition
        ASSERT_FALSE(Repository::transitionIsOpen);
    }
    std::shared_ptr<platform::DisplayObject> doll(int n) { return platform::child<platform::DisplayObject>(*screen, "pers" + std::to_string(n) + "Btn"); }
    // Taps a named object wherever it is inside the screen.
    void tapInside(std::string_view name) {
        auto target = screen->findByName(name);
        ASSERT_TRUE(target) << name;
        // Sent to the object with no hit test, so its position and whatever covers it do not
        // matter.
        platform::MouseEvent click(std::string(platform::MouseEvent::CLICK), true, 0, 0);
        target->dispatchEvent(click);
    }
    // Long enough for the closing transition and the hub's change of screens.
    void leaveFully() { h.advance(4000); }
};

TEST_F(PlayerSelect, TheConstructorSetsTheStateAndTheDimmerAndPanelStartHidden) {
    EXPECT_EQ(h.gameState(), "playerSelectScreen");
    EXPECT_FALSE(screen->findByName("panouPers")->visible());
    EXPECT_FALSE(screen->findByName("blackScreen")->visible());
    // Zero stands for no doll chosen; the dolls count from 1.
    EXPECT_EQ(screen->persSelected, 0u);
}

TEST_F(PlayerSelect, ADollTapZoomsItInAndHidesTheOthers) {
    // Read before the tap, as the zoom changes them and closing must bring back exactly these
    // values.
    const double x0 = doll(2)->x(), y0 = doll(2)->y(), s0 = doll(2)->scaleX();
    ASSERT_TRUE(h.tapName("pers2Btn"));
    EXPECT_EQ(screen->persSelected, 2u);
    EXPECT_TRUE(screen->findByName("panouPers")->visible());
    EXPECT_TRUE(screen->findByName("blackScreen")->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<platform::MovieClip>(screen->findByName("numePers"))->currentFrame(), 2);
    EXPECT_FALSE(doll(1)->visible());
    EXPECT_FALSE(doll(3)->visible());
    EXPECT_FALSE(doll(2)->mouseEnabled());
    // Outlasts the zoom, so the exact end values can be compared.
    h.advance(600);
    EXPECT_DOUBLE_EQ(doll(2)->x(), 475);
    EXPECT_DOUBLE_EQ(doll(2)->y(), 1298);
    EXPECT_DOUBLE_EQ(doll(2)->scaleX(), 2.22);
    EXPECT_DOUBLE_EQ(doll(2)->scaleY(), 2.22);

    tapInside("closeBtn");
    // The other dolls return with the tap itself; only the zoomed doll needs time to travel back.
    EXPECT_TRUE(doll(1)->visible());
    EXPECT_TRUE(doll(3)->visible());
    EXPECT_FALSE(screen->findByName("panouPers")->visible());
    EXPECT_TRUE(doll(2)->mouseEnabled());
    h.advance(600);
    EXPECT_DOUBLE_EQ(doll(2)->x(), x0);
    EXPECT_DOUBLE_EQ(doll(2)->y(), y0);
    EXPECT_DOUBLE_EQ(doll(2)->scaleX(), s0);
}

TEST_F(PlayerSelect, CloseBeforeAnyDollOnlyShowsTheDolls) {
    tapInside("closeBtn");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(doll(n)->visible());
    // With no doll zoomed there is nothing to move back, so closing starts no tween on doll 1.
    EXPECT_FALSE(platform::Tween::isTweening(doll(1).get()));
}

TEST_F(PlayerSelect, TapDollThreeCloseTapDollOneSelectPicksDollOneWithAFreshDoll) {
    auto before = Repository::currentCharacter;
    ASSERT_TRUE(h.tapName("pers3Btn"));
    tapInside("closeBtn");
    // Lets doll 3 finish shrinking before doll 1 is tapped by pointer.
    h.advance(600);
    ASSERT_TRUE(h.tapName("pers1Btn"));
    tapInside("selectBtn");
    EXPECT_EQ(Repository::persSelected, 1);
    ASSERT_TRUE(Repository::currentCharacter);
    EXPECT_NE(Repository::currentCharacter, before);
    EXPECT_TRUE(Repository::showMG);
    leaveFully();
    // Raised by the selection above and lowered again by the time the leave is over.
    EXPECT_FALSE(Repository::showMG);
    EXPECT_FALSE(hub->myPlayerSelectScreen);
    EXPECT_TRUE(hub->myVillageScreen);
    EXPECT_EQ(hub->screenCount(), 1);
}

TEST_F(PlayerSelect, BackLeavesWithTheSelectionUnchanged) {
    ASSERT_TRUE(h.tapName("pers2Btn"));
    // Differs from the zoomed doll 2 on purpose: if going back stored the doll in view, this would
    // turn into 2.
    Repository::persSelected = 3;
    tapInside("backBtn");
    leaveFully();
    EXPECT_EQ(Repository::persSelected, 3);
    EXPECT_TRUE(hub->myVillageScreen);
    EXPECT_FALSE(hub->myPlayerSelectScreen);
}

TEST_F(PlayerSelect, TheBackKeyWhileZoomedLeavesAtOnce) {
    ASSERT_TRUE(h.tapName("pers1Btn"));
    h.back();
    // Checked before any time passes, so the leave does not wait for a zoom out.
    EXPECT_TRUE(screen->leaving());
    leaveFully();
    EXPECT_TRUE(hub->myVillageScreen);
}

TEST_F(PlayerSelect, SecondPressesDuringTheLeaveRunItOnce) {
    int villages = 0;
    // Wraps the screen's own callback: the capture takes the old one before the assignment
    // replaces it, so calls are counted and the village is still built.
    screen->addNextScreen = [&, next = screen->addNextScreen] {
        ++villages;
        if (next) next();
    };
    tapInside("backBtn");
    tapInside("backBtn");
    // A direct call and the back key join the two taps, four requests in all for one leave.
    screen->destroyPlayerSelectScreen();
    h.back();
    leaveFully();
    EXPECT_EQ(villages, 1);
    EXPECT_EQ(hub->screenCount(), 1);
}

TEST_F(PlayerSelect, VoiceLinesCycleThroughTheSeriesTheLibraryHolds) {
    // Counts the numbered sounds from 1 up to the first gap, stopping at 50, so the test follows
    // the size of the library.
    int lines = 0;
    while (lines < 50 && platform::Sound::byName("genericsound" + std::to_string(lines + 1))) ++lines;
    ASSERT_GE(lines, 1);
    h.clearSounds();
    // Two taps more than there are lines makes the series wrap: with 3 lines the five taps must
    // give 1, 2, 3, 1, 2.
    for (int i = 0; i < lines + 2; ++i) {
        tapInside("pers1Btn");
        tapInside("closeBtn");
    }
    std::vector<std::string> voices;
    for (const auto& s : h.playedSounds()) {
        // Keeps names that begin with the prefix, leaving out other sounds the taps may play.
        if (s.rfind("genericsound", 0) == 0) voices.push_back(s);
    }
    ASSERT_EQ(voices.size(), static_cast<std::size_t>(lines + 2));
    for (int i = 0; i < lines + 2; ++i) EXPECT_EQ(voices[i], "genericsound" + std::to_string(i % lines + 1));
}

TEST_F(PlayerSelect, TheLeaveStopsOnlyItsOwnTweens) {
    auto outside = platform::make<platform::Sprite>();
    h.stage().addChild(outside);
    // Ten seconds outlasts the four of the leave, so this tween still running means nothing
    // stopped it.
    platform::Tween::to(outside, 10.0, platform::TweenOptions().set("x", 100));
    ASSERT_TRUE(h.tapName("pers1Btn"));
    tapInside("backBtn");
    leaveFully();
    EXPECT_TRUE(platform::Tween::isTweening(outside.get()));
    EXPECT_EQ(screen->numChildren(), 0);
    h.stage().removeChild(outside);
}

TEST_F(PlayerSelect, TeardownWithoutTransitionCallsNoCallback) {
    int calls = 0;
    // Both hub callbacks are replaced by counters, so either one being called would show.
    screen->addNextScreen = [&] { ++calls; };
    screen->destroyParent = [&] { ++calls; };
    screen->teardown();
    screen->teardown();
    screen->destroyPlayerSelectScreen();
    // Leaves time for a late callback from a transition, which must not have been started.
    h.advance(3000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(screen->numChildren(), 0);
}

}  // namespace

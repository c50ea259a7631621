// The dress-up salon through the hub and the player's taps: strips built from the library,
// picks and the look record, companions, ticks and the award, both modes, leaving and teardown.

#include "SalonFixture.h"
#include "gift_system/data/CookieData.h"

#include "platform/library/Library.h"
#include "platform/tween/Tween.h"
#include "trelk/wit/Animator.h"

namespace salontests {
namespace {

// Test categories: three items, and two before a gap.
constexpr std::string_view EXTRA_SYMBOLS = R"({"symbols": {
  "zzrowBtn": {"frames": 2, "actions": {"1": ["stop"]}, "drawing": [{"fill": "#ff00ff", "rect": [0, 0, 100, 100]}],
               "children": [{"name": "bifa", "drawing": [{"fill": "#00ff00", "rect": [70, 0, 30, 30]}]}]},
  "zztB1": {"kind": "sprite", "drawing": [{"fill": "#ff0000", "rect": [0, -25, 50, 50]}]},
  "zztB2": {"kind": "sprite", "drawing": [{"fill": "#00ff00", "rect": [0, -50, 200, 100]}]},
  "zztB3": {"kind": "sprite", "drawing": [{"fill": "#0000ff", "rect": [0, -10, 100, 20]}]},
  "zzgB1": {"kind": "sprite", "drawing": [{"fill": "#ff0000", "rect": [0, -25, 50, 50]}]},
  "zzgB2": {"kind": "sprite", "drawing": [{"fill": "#ff0000", "rect": [0, -25, 50, 50]}]},
  "zzgB4": {"kind": "sprite", "drawing": [{"fill": "#ff0000", "rect": [0, -25, 50, 50]}]},
  "zzeB1": {"kind": "sprite"}
}})";

// Counts the salon's two callbacks. The lambdas in handBuilt hold it by reference, so it must
// outlive the salon; the tests declare it first for that.
struct Calls {
    int toVillage = 0;
    int destroy = 0;
};

// For strip and leaving tests that need known items or their own callbacks instead of the hub's.
class SalonStripTest : public SalonTest {
protected:
    // A salon built by hand, with three test buttons in its dress row.
    std::shared_ptr<dressupScreen> handBuilt(Calls& calls) {
        // EXPECT is used because a fatal ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(platform::Library::current().loadText(EXTRA_SYMBOLS, "salon-test"));
        Repository::GAME_STATE = std::string(dressupScreen::DRESSUP_SCREEN);
        // The order of the arguments matters: the first callback counts the destroy, the second
        // the return to the village.
        auto salon = platform::make<dressupScreen>([&calls] { ++calls.destroy; }, [&calls] { ++calls.toVillage; });
        auto row = platform::child<platform::DisplayObjectContainer>(*salon, dressupScreen::DRESSUP_BUTTONS_HOLDER);
        int x = 20;
        for (const char* name : {"zzt", "zzg", "zze"}) {
            auto button = platform::Library::current().create("zzrowBtn");
            button->setName(name);
            // The buttons are 100 wide and 120 apart, at x 20, 140 and 260, so they don't overlap
            // and a tap on a centre hits just one.
            button->moveTo(x, 400);
            x += 120;
            row->addChild(button);
        }
        row->setX(0);
        game->stage().addChild(salon);
        game->frames(40);
        return salon;
    }
};

// Checks the strip against the default layout, using categories whose symbols have known sizes.
// The three categories cover a full run of items, a gap in the numbering and an item with no
// width.
TEST_F(SalonStripTest, Strip_ListsTheLibrarySymbolsUpToTheFirstMissing_WithTheLayoutTables) {
    Calls calls;
    auto salon = handBuilt(calls);
    openCategory(*salon, "zzt");
    EXPECT_EQ(salon->currentCategory, "zztB");  // not a shared key: the doll's letter follows
    auto strip = salon->itemStrip();
    // Backdrop, clear button, three items.
    ASSERT_EQ(strip->numChildren(), 5);
    auto clear = strip->getChildAt(1);
    const double clearH = clear->height();
    EXPECT_DOUBLE_EQ(clear->y(), 18 + clearH / 2);
    // H is the running height of what stands above, without the gaps, which are added as 30 for
    // each item so far. Item 2 thus has its centre at clearH + 15 + the height of item 1 + half
    // its own + 60.
    double H = clearH + 15;
    for (int n = 1; n <= 3; ++n) {
        auto it = item(*salon, n);
        ASSERT_TRUE(it) << n;
        EXPECT_NEAR(it->width(), 100, 1e-6) << n;  // default width
        EXPECT_DOUBLE_EQ(it->x(), -50);
        EXPECT_NEAR(it->y(), H + it->height() / 2 + 30 * n, 1e-6) << n;  // default gap, k = n with a clear button
        H += it->height();
    }
    openCategory(*salon, "zzg");
    // Backdrop, clear button, zzgB1 and zzgB2 make four; the listing ends at the first missing
    // number.
    EXPECT_EQ(strip->numChildren(), 4) << "zzgB3 is missing: zzgB4 is not listed";
    EXPECT_FALSE(item(*salon, 4));
    // An item of no width keeps its scale.
    openCategory(*salon, "zze");
    // zzeB1 has no drawing, so no scale could bring its width to 100, and it stays at 1.
    ASSERT_TRUE(item(*salon, 1));
    EXPECT_DOUBLE_EQ(item(*salon, 1)->scaleX(), 1.0);
    salon->destroyDressup();
}

TEST_F(SalonStripTest, Strip_OfASpecialCategory_HasNoClearButton_AndTakesItsWidthAndGap) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    openCategory(*salon, "par");
    auto strip = salon->itemStrip();
    auto first = item(*salon, 1);
    ASSERT_TRUE(first);
    // Index 0 is the backdrop, so the first item follows it directly.
    EXPECT_EQ(strip->getChildIndex(first), 1) << "no clear button before the first item";
    EXPECT_NEAR(first->width(), 80, 1e-6);
    EXPECT_NEAR(first->y(), 18 + first->height() / 2, 1e-6);
    auto second = item(*salon, 2);
    // Without a clear button the gaps count from n - 1: item 1 has none and item 2 has one gap of
    // 60. With the button, item 1 already has a gap.
    EXPECT_NEAR(second->y(), 18 + first->height() + second->height() / 2 + 60, 1e-6);
    EXPECT_NEAR(strip->y(), 344, 1e-6) << "the rebuilt strip goes to its resting place";
}

TEST_F(SalonTest, Pick_DressesTheDoll_RecordsIt_AndATickAndAVoiceOnce) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    ASSERT_TRUE(salon);
    EXPECT_FALSE(salon->makeupMode());
    openCategory(*salon, "hat");
    const int before = static_cast<int>(Repository::PERS2.get("hat").toInt());
    // Picks a hat that isn't worn yet, because tapping the worn one does nothing: 3 if hat 2 is
    // on, otherwise 2.
    const int n = before == 2 ? 3 : 2;
    game->clearSounds();
    tapOn(*item(*salon, n));
    EXPECT_TRUE(worn(*salon, "hat_" + std::to_string(n)));
    // A record of 0 means no hat was on, so there is nothing to have been taken off.
    if (before) {
        EXPECT_FALSE(worn(*salon, "hat_" + std::to_string(before)));
    }
    EXPECT_EQ(Repository::PERS2.get("hat").toInt(), n);
    EXPECT_TRUE(tickShown(*salon, "hat"));
    EXPECT_EQ(game->playCount("clingMp3"), 1);
    // The same item again: nothing at all.
    game->clearSounds();
    tapOn(*item(*salon, n));
    EXPECT_EQ(game->playCount("clingMp3"), 0);
    EXPECT_EQ(salon->elemSelectRepeat, 3);
}

TEST_F(SalonTest, Garments_DressClearsTopAndBottom_TopAloneBringsBottom1) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    openCategory(*salon, "rochii");
    // Again a dress other than the worn one, so the tap counts as a change.
    const int dress = Repository::PERS2.get("rochii").toInt() == 1 ? 2 : 1;
    tapOn(*item(*salon, dress));
    EXPECT_EQ(Repository::PERS2.get("top").toInt(), 0);
    EXPECT_EQ(Repository::PERS2.get("bottom").toInt(), 0);
    EXPECT_FALSE(worn(*salon, "top_1"));
    openCategory(*salon, "top");
    // The dress has just cleared both parts, so the top goes on with no bottom in the record. The
    // salon must then add bottom 1 by itself and take the dress off.
    tapOn(*item(*salon, 2));
    EXPECT_EQ(Repository::PERS2.get("rochii").toInt(), 0);
    EXPECT_FALSE(worn(*salon, "rochii_" + std::to_string(dress)));
    EXPECT_EQ(Repository::PERS2.get("top").toInt(), 2);
    EXPECT_EQ(Repository::PERS2.get("bottom").toInt(), 1);
    EXPECT_TRUE(worn(*salon, "bottom_1"));
}

TEST_F(SalonTest, Companion_IsShownAndHiddenWithItsItem) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    openCategory(*salon, "par");
    // Chosen to be neither the worn item nor 1, so this tap and the later one on item 1 are both
    // real changes.
    const int first = Repository::PERS2.get("par").toInt() == 3 ? 2 : 3;
    tapOn(*item(*salon, first));
    EXPECT_TRUE(worn(*salon, "par_" + std::to_string(first) + "Aux"));
    tapOn(*item(*salon, 1));
    EXPECT_TRUE(worn(*salon, "par_1"));
    // Item 1 has a companion of its own, so the old pair must go as the new pair comes.
    EXPECT_TRUE(worn(*salon, "par_1Aux"));
    EXPECT_FALSE(worn(*salon, "par_" + std::to_string(first)));
    EXPECT_FALSE(worn(*salon, "par_" + std::to_string(first) + "Aux"));
}

TEST_F(SalonTest, Glasses_HideForEyesAndBrows_AndComeBackElsewhere) {
    // Set before the salon opens, so the doll comes up already wearing them.
    Repository::PERS2.set("ochelari", 4);
    auto salon = open(dressupScreen::MAKEUP_SCREEN);
    EXPECT_TRUE(worn(*salon, "ochelari_4"));
    openCategory(*salon, "ochi");
    EXPECT_FALSE(worn(*salon, "ochelari_4"));
    // The glasses are hidden on the doll only; the record keeps them, so the look isn't lost.
    EXPECT_EQ(Repository::PERS2.get("ochelari").toInt(), 4);
}

// The state to open the salon with, the mode that must result, and the award asked for once all of
// its categories are ticked.
struct ModeCase {
    std::string_view state;
    bool makeup;
    std::string_view award;
};

class SalonModeTest : public SalonTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    // Replaces the plain boot, since the award needs the gift module online. The Clock award is
    // already shown and closed by then.
    void SetUp() override { bootOnline(); }
};

// Ticks the whole row one category at a time, checks that the request goes out on the last tick
// and not before, then lets the reply in and checks the award. A further pick must not ask again.
TEST_P(SalonModeTest, EveryCategoryTicked_AsksForTheModesAwardOnce_AndPulsesBack) {
    const ModeCase& c = GetParam();
    auto salon = open(c.state);
    ASSERT_TRUE(salon);
    EXPECT_EQ(salon->makeupMode(), c.makeup);
    EXPECT_EQ(Repository::GAME_STATE, c.makeup ? "makeupScreen" : "dressupScreen");
    auto row = salon->activeRow();
    std::vector<std::string> names;
    for (int i = 0; i < row->numChildren(); ++i) names.push_back(row->getChildAt(i)->name());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(salon->bifeNumber, static_cast<int>(names.size()));
    // The award's reply waits, so the request shows as pending on the tick that made it.
    ASSERT_TRUE(game->holdServerTime(true));
    for (const auto& name : names) {
        // Scroll the row so the button is in view, as the player would.
        auto button = row->getChildByName(name);
        // Aims to put the button at x 300 but keeps the row within its ends. With a row 1500 wide,
        // a button at 800 gives -500, one at 100 would give 200 and is held at 0, and one at 1400
        // would give -1100 and is held at -780.
        row->setX(std::max(720.0 - row->width(), std::min(0.0, 300.0 - button->x())));
        openCategory(*salon, name);
        // The worn item is avoided, as tapping it would not tick the category.
        const int worn = static_cast<int>(Repository::PERS2.get(salon->currentCategory).toInt());
        tapOn(*item(*salon, worn == 1 ? 2 : 1));
        EXPECT_TRUE(tickShown(*salon, name)) << name;
        // Pending must be true for the last name alone.
        EXPECT_EQ(gifts().awardInProgress(), name == names.back()) << name;
    }
    EXPECT_EQ(Repository::showAwardFor, c.award);
    ASSERT_TRUE(game->holdServerTime(false));
    // With the server time let go, the waiting reply arrives and the award panel can open.
    ASSERT_TRUE(game->settle());
    ASSERT_TRUE(gifts().awardPanel());
    EXPECT_EQ(road->count(gift_system::GiftEvents::SHOW_AWARD), 2);  // the Clock, then this one
    EXPECT_TRUE(gifts().tasksStore()->flag(std::string(c.award)));
    EXPECT_GT(salon->animator()->getAnimationsNumber(), 0) << "the back button pulses";
    ASSERT_TRUE(road->closeAward());
    // Another tap in a ticked row asks nothing more.
    openCategory(*salon, names.front());
    // The loop picked item 1 or 2, so item 3 is a real change and not a repeat that would be
    // ignored anyway.
    tapOn(*item(*salon, 3));
    EXPECT_FALSE(gifts().awardInProgress());
    ASSERT_TRUE(game->settle());
    EXPECT_FALSE(gifts().awardPanel());
    EXPECT_EQ(road->count(gift_system::GiftEvents::SHOW_AWARD), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, SalonModeTest,
                         ::testing::Values(ModeCase{"dressupScreen", false, "fabdresses"},
                                           ModeCase{"makeupScreen", true, "styling"}));

TEST_F(SalonTest, Start_InNeitherMode_OpensTheDressMode) {
    // A state that belongs to neither mode; the salon must choose the dress mode and write it back
    // to GAME_STATE.
    auto salon = open("villageScreen");
    ASSERT_TRUE(salon);
    EXPECT_FALSE(salon->makeupMode());
    EXPECT_EQ(Repository::GAME_STATE, "dressupScreen");
    EXPECT_TRUE(salon->activeRow()->visible());
}

TEST_F(SalonTest, NewVisit_StartsWithEveryTickHidden_AndKeepsTheLook) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    openCategory(*salon, "shoes");
    const int n = Repository::PERS2.get("shoes").toInt() == 2 ? 3 : 2;
    tapOn(*item(*salon, n));
    salon->backClicked();
    game->frames(120);
    // Once the transition has run, the hub has let go of the salon and shows the village.
    EXPECT_FALSE(hub()->myDressupScreen);
    EXPECT_TRUE(hub()->myVillageScreen);
    auto again = open(dressupScreen::DRESSUP_SCREEN);
    ASSERT_TRUE(again);
    // Ticks belong to a visit, while the look lives in the doll's record and is put on again.
    EXPECT_FALSE(tickShown(*again, "shoes"));
    EXPECT_TRUE(worn(*again, "shoes_" + std::to_string(n)));
}

TEST_F(SalonStripTest, Leave_RunsOnce_WhateverIsTappedDuringTheTransition) {
    Calls calls;
    auto salon = handBuilt(calls);
    // Held from before the teardown, to check afterwards that the doll survives outside the salon
    // and is still the current character.
    auto doll = salon->doll();
    salon->backClicked();
    salon->backClicked();
    game->frames(10);
    salon->backClicked();
    salon->destroyDressup();  // a task jump while it closes
    game->frames(120);
    EXPECT_TRUE(salon->tornDown());
    EXPECT_EQ(calls.toVillage, 0) << "torn down before \"closed\": no callback";
    EXPECT_EQ(doll->parent(), nullptr) << "the doll left characterHolder";
    EXPECT_EQ(Repository::currentCharacter, doll);

    // A fresh count for a run with no teardown in between: two back taps, the second during the
    // transition, must give each callback once.
    Calls second;
    auto again = handBuilt(second);
    again->backClicked();
    game->frames(10);
    again->backClicked();
    game->frames(120);
    EXPECT_EQ(second.toVillage, 1);
    EXPECT_EQ(second.destroy, 1);
}

TEST_F(SalonTest, Teardown_StopsOnlyItsOwnTweens_AndIsSafeTwice) {
    auto salon = open(dressupScreen::DRESSUP_SCREEN);
    auto other = platform::make<platform::Sprite>();
    game->stage().addChild(other);
    // A tween on a sprite outside the salon, long enough to be still running at the checks; the
    // teardown must not touch it.
    platform::Tween::to(other, 5.0, platform::TweenOptions().set("x", 100));
    openCategory(*salon, "rochii");
    salon->destroyDressup();
    // Called twice on purpose: the second call must find nothing left to do.
    salon->destroyDressup();
    EXPECT_TRUE(platform::Tween::isTweening(other.get()));
    EXPECT_FALSE(platform::Tween::isTweening(salon->itemStrip().get()));
    EXPECT_EQ(salon->numChildren(), 0);
}

}  // namespace
}  // namespace salontests

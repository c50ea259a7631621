// The fold-out menu in a screen of the running game: open and close, sound, rate, its store
// panel, picture saving with the notice, and its placement on wide screens.

#include <gtest/gtest.h>

#include "DocumentClass.h"
#include "codeIgniter.h"
#include "com/data/Repository.h"
#include "com/screens/shopScreen.h"
#include "com/utils/menuButtons.h"
#include "platform/core/Log.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/time/Timer.h"
#include "support/GameHarness.h"

namespace {

using com::data::Repository;
using com::utils::menuButtons;
using support::GameHarness;

// Sends the click straight to the target instead of tapping a point on the stage, so it also
// reaches a button that is folded away or covered. A failed ASSERT in here leaves only this
// helper, not the calling test.
void click(const std::shared_ptr<platform::DisplayObject>& target) {
    ASSERT_TRUE(target);
    platform::MouseEvent e(std::string(platform::MouseEvent::CLICK), true, 0, 0);
    target->dispatchEvent(e);
}

// Tests compare this count before and after a step, because the running game makes ad calls of its
// own. Without an ads object it stays at -1, so an expected rise by one fails instead of passing
// unnoticed.
int adCalls(std::string_view call) { return DocumentClass::myAds ? DocumentClass::myAds->count(call) : -1; }

// A screen of our own on top of the game: a few controls and the library menu at (72, 506).
struct MenuInAScreen : ::testing::Test {
    // Created in open() and not in SetUp, so each test can choose its screen state and device
    // size.
    std::unique_ptr<GameHarness> h;
    std::shared_ptr<platform::Sprite> screen = platform::make<platform::Sprite>();
    std::shared_ptr<menuButtons> menu;

    // Boots the game, then builds the screen with its controls and menu. GAME_STATE is set before
    // the menu is created, since the menu records the state it finds. The ASSERTs only end this
    // method, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open(std::string state, int deviceWidth = 720, int deviceHeight = 1280) {
        GameHarness::Options o;
        o.deviceWidth = deviceWidth;
        o.deviceHeight = deviceHeight;
        h = std::make_unique<GameHarness>(o);
        h->frames(2);
        Repository::GAME_STATE = std::move(state);
        // Blue fills the whole picture area and the controls are red, so a single pixel of a saved
        // picture tells whether a control was left out.
        screen->graphics().beginFill(0x3366ff);
        screen->graphics().drawRect(0, 0, 720, 1280);
        for (const char* name : {"moreGamesBtn", "bgSlider", "mySlider", "slider", "dressupButtonsHolder"}) {
            auto control = platform::make<platform::Sprite>();
            control->setName(name);
            control->graphics().beginFill(0xff0000);
            control->graphics().drawRect(0, 0, 40, 40);
            screen->addChild(control);
        }
        screen->getChildByName("moreGamesBtn")->moveTo(600, 100);
        // Hidden from the start, to check that saving a picture does not reveal what it did not
        // hide itself.
        screen->getChildByName("bgSlider")->setVisible(false);
        screen->getChildByName("mySlider")->moveTo(300, 300);
        ASSERT_TRUE(platform::Library::current().has(menuButtons::SYMBOL)) << "no menu in the library";
        menu = platform::Library::current().createAs<menuButtons>(menuButtons::SYMBOL);
        ASSERT_TRUE(menu);
        // The tests use these parts without further checks, so a missing one has to stop the
        // set-up here.
        for (auto name : {menuButtons::MENU_BTN, menuButtons::RATE_BTN, menuButtons::SHOP_BTN, menuButtons::SOUND_BTN,
                          menuButtons::SAVE_BTN, menuButtons::BACK_BTN, menuButtons::BG}) {
            ASSERT_TRUE(menu->getChildByName(name)) << name;
        }
        menu->setName(std::string(menuButtons::INSTANCE_NAME));
        menu->moveTo(72, 506);
        screen->addChild(menu);
        h->stage().addChild(screen);
        h->frames(1);
    }
    void TearDown() override {
        // The screen has no parent if open() failed early or the test already took it off the
        // stage.
        if (screen->parent()) screen->parent()->removeChild(screen);
    }
    std::shared_ptr<platform::DisplayObject> part(std::string_view name) { return menu->getChildByName(name); }
};

// A height of 800 for 1280 units gives a scale of 0.625, at which 600 pixels show 960 units. That
// is 120 more than 720 on each side, and 72 - 120 = -48.
TEST_F(MenuInAScreen, OnAWideScreenTheMenuMovesOutward) {
    ASSERT_NO_FATAL_FAILURE(open("villageScreen", 600, 800));
    EXPECT_DOUBLE_EQ(menu->x(), -48);
}

TEST_F(MenuInAScreen, InTheVillageTheBackButtonIsHidden) {
    ASSERT_NO_FATAL_FAILURE(open("villageScreen"));
    EXPECT_FALSE(part("backBtn")->visible());
    EXPECT_EQ(menu->myState, "villageScreen");
}

// Five buttons have a home position. While the menu is closed four of them lie invisible on the
// menu button, but the back button stays usable in the rate button's place and moves to its own
// home on opening.
TEST_F(MenuInAScreen, OpeningFansTheButtonsHomeAndClosingFoldsThemOntoTheMenuButton) {
    ASSERT_NO_FATAL_FAILURE(open("dressupScreen"));
    // Gives the folding movement time to finish before positions are compared.
    h->advance(600);
    const auto homes = menu->homes();
    ASSERT_EQ(homes.size(), 5u);
    const auto menuBtn = part("menuBtn");
    EXPECT_FALSE(menu->menuOpened);
    EXPECT_FALSE(Repository::menuActive);
    EXPECT_FALSE(part("bg")->visible());
    for (const char* name : {"rateBtn", "shopBtn", "soundBtn", "saveBtn"}) {
        EXPECT_DOUBLE_EQ(part(name)->x(), menuBtn->x()) << name;
        EXPECT_DOUBLE_EQ(part(name)->alpha(), 0.0) << name;
    }
    EXPECT_DOUBLE_EQ(part("backBtn")->x(), homes.at("rateBtn").ix);
    EXPECT_DOUBLE_EQ(part("backBtn")->y(), homes.at("rateBtn").iy);
    EXPECT_DOUBLE_EQ(part("backBtn")->alpha(), 1.0);

    const int hides = adCalls("hideBanner");
    click(menuBtn);
    // The flags, the background and the banner change at once on the click; only the buttons need
    // the 600 ms to arrive.
    EXPECT_TRUE(menu->menuOpened);
    EXPECT_TRUE(Repository::menuActive);
    EXPECT_TRUE(part("bg")->visible());
    EXPECT_EQ(adCalls("hideBanner"), hides + 1);
    h->advance(600);
    for (const auto& [name, home] : homes) {
        EXPECT_DOUBLE_EQ(part(name)->x(), home.ix) << name;
        EXPECT_DOUBLE_EQ(part(name)->y(), home.iy) << name;
        EXPECT_DOUBLE_EQ(part(name)->alpha(), 1.0) << name;
    }
    EXPECT_DOUBLE_EQ(part("bg")->alpha(), 1.0);

    const int shows = adCalls("showBanner");
    // The background doubles as a close button. It is hidden immediately, without waiting for the
    // buttons to fold.
    click(part("bg"));
    EXPECT_FALSE(menu->menuOpened);
    EXPECT_FALSE(Repository::menuActive);
    EXPECT_FALSE(part("bg")->visible());
    EXPECT_EQ(adCalls("showBanner"), shows + 1);
}

// Muting sets both volumes to 0 and shows frame 2. The second click brings back 1.0 for effects
// but 0.3 for music.
TEST_F(MenuInAScreen, SoundButtonTogglesBothVolumesAndRateOpensTheStorePage) {
    ASSERT_NO_FATAL_FAILURE(open("dressupScreen"));
    auto sound = std::dynamic_pointer_cast<platform::MovieClip>(part("soundBtn"));
    ASSERT_TRUE(sound);
    click(sound);
    EXPECT_EQ(Repository::FX_VOLUME, 0.0);
    EXPECT_EQ(Repository::MUSIC_VOLUME, 0.0);
    EXPECT_EQ(sound->currentFrame(), 2);
    click(sound);
    EXPECT_EQ(Repository::FX_VOLUME, 1.0);
    EXPECT_EQ(Repository::MUSIC_VOLUME, 0.3);
    EXPECT_EQ(sound->currentFrame(), 1);

    click(part("rateBtn"));
    ASSERT_FALSE(h->openedLinks().empty());
    EXPECT_EQ(h->openedLinks().back(), "market://details?id=air.veraziduda.brisomel");
}

TEST_F(MenuInAScreen, ItsStorePanelOpensOnTheScreenAndTheBackKeyRestoresTheRecordedState) {
    ASSERT_NO_FATAL_FAILURE(open("makeupScreen"));
    click(part("shopBtn"));
    EXPECT_EQ(h->gameState(), "shopScreen");
    ASSERT_TRUE(menu->myStorePanel);
    EXPECT_EQ(Repository::CURRENT_MENU.lock(), menu);
    // The last child is drawn on top, so the panel covers the rest of the screen.
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), menu->myStorePanel);
    // Keeps the panel alive so that its parent can still be checked after the menu lets go of it.
    auto panel = menu->myStorePanel;
    click(part("shopBtn"));  // a second tap opens no second panel
    EXPECT_EQ(menu->myStorePanel, panel);

    h->back();
    EXPECT_EQ(h->gameState(), "makeupScreen");
    EXPECT_FALSE(menu->myStorePanel);
    EXPECT_EQ(panel->parent(), nullptr);
    // Closing twice must not change the game state a second time.
    menu->closeStorePanel();  // nothing left to close
    EXPECT_EQ(h->gameState(), "makeupScreen");
}

TEST_F(MenuInAScreen, ThePanelsCloseButtonClosesIt) {
    ASSERT_NO_FATAL_FAILURE(open("dressupScreen"));
    click(part("shopBtn"));
    auto panel = menu->myStorePanel;
    ASSERT_TRUE(panel);
    click(panel->getChildByName("closeBtn"));
    EXPECT_FALSE(menu->myStorePanel);
    EXPECT_EQ(h->gameState(), "dressupScreen");
}

// The controls are 40 units square, so (310, 310) lies in mySlider and (610, 110) in moreGamesBtn.
// Blue at both points shows they were hidden while the picture was drawn, and afterwards only
// those the save hid come back.
TEST_F(MenuInAScreen, SavingLeavesTheControlsOutOfThePictureAndRestoresWhatItHid) {
    ASSERT_NO_FATAL_FAILURE(open("dressupScreen"));
    click(part("saveBtn"));
    ASSERT_EQ(h->pictures().size(), 1u);
    const auto& picture = *h->pictures()[0];
    EXPECT_EQ(picture.width(), 720);
    EXPECT_EQ(picture.height(), 1280);
    EXPECT_EQ(picture.getPixel(310, 310), 0x3366ffu);  // mySlider was hidden for it
    EXPECT_EQ(picture.getPixel(610, 110), 0x3366ffu);  // and moreGamesBtn
    EXPECT_TRUE(menu->visible());
    EXPECT_TRUE(screen->getChildByName("moreGamesBtn")->visible());
    EXPECT_TRUE(screen->getChildByName("mySlider")->visible());
    EXPECT_FALSE(screen->getChildByName("bgSlider")->visible());  // it was hidden before
    EXPECT_EQ(h->playCount("saveSound"), 1);
}

// Checked at 2900, 3100 and 4200 ms: still opaque, fading with the banner back, and gone. The fade
// runs from 3000 to 4000 ms.
TEST_F(MenuInAScreen, TheNoticeStaysThreeSecondsThenFadesForOne) {
    ASSERT_NO_FATAL_FAILURE(open("dressupScreen"));
    click(part("saveBtn"));
    auto notice = menu->savingScreen;
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->parent(), screen.get());
    EXPECT_EQ(notice->currentFrame(), 2);
    const int shows = adCalls("showBanner");
    h->advance(2900);
    EXPECT_DOUBLE_EQ(notice->alpha(), 1.0);
    h->advance(200);
    EXPECT_EQ(adCalls("showBanner"), shows + 1);  // when the fade starts
    EXPECT_EQ(notice->parent(), screen.get());
    h->advance(1100);
    EXPECT_EQ(notice->parent(), nullptr);
    EXPECT_FALSE(menu->savingScreen);
}

TEST_F(MenuInAScreen, ASecondSaveReplacesTheFirstNotice) {
    ASSERT_NO_FATAL_FAILURE(open("villageScreen"));
    click(part("saveBtn"));
    // The first notice is still up after one second, so the second save has to remove it.
    h->advance(1000);
    click(part("saveBtn"));
    int notices = 0;
    for (const auto& c : screen->children()) notices += c->symbolName() == "pictureSavedScreen";
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(h->pictures().size(), 2u);
}

// The hidden controls must come back on the failure path too, or the screen would stay without its
// buttons.
TEST_F(MenuInAScreen, AFailedGalleryWriteShowsNoNotice) {
    ASSERT_NO_FATAL_FAILURE(open("villageScreen"));
    h->gallery().setFailing(true);
    platform::LogCapture log;
    click(part("saveBtn"));
    EXPECT_FALSE(menu->savingScreen);
    EXPECT_TRUE(log.contains("Camera Roll Error: Pe Desktop/Nu merge"));
    EXPECT_TRUE(screen->getChildByName("moreGamesBtn")->visible());
    EXPECT_TRUE(menu->visible());
}

// In this state no picture is taken, yet the sound plays as usual.
TEST_F(MenuInAScreen, InAPanelStateSavingOnlyPlaysTheSound) {
    ASSERT_NO_FATAL_FAILURE(open("infoPannel"));
    click(part("saveBtn"));
    EXPECT_TRUE(h->pictures().empty());
    EXPECT_EQ(h->playCount("saveSound"), 1);
}

TEST_F(MenuInAScreen, LeavingTheStageCancelsTheNotice) {
    ASSERT_NO_FATAL_FAILURE(open("villageScreen"));
    h->advance(5200);  // the title screen underneath is done with its own banner
    click(part("saveBtn"));
    auto notice = menu->savingScreen;
    ASSERT_TRUE(notice);
    h->stage().removeChild(screen);
    // Read after the removal, so only a banner call from a leftover timer or fade could raise it.
    // The 5000 ms that follow exceed the 4000 ms the notice would have lasted.
    const int shows = adCalls("showBanner");
    h->advance(5000);
    EXPECT_EQ(adCalls("showBanner"), shows);
    EXPECT_FALSE(menu->savingScreen);
    EXPECT_FALSE(menu->myTimer);
    EXPECT_DOUBLE_EQ(notice->alpha(), 1.0);
}

// The lists are compared as vectors, so their order counts as well. Panel and quit states hide
// nothing, and the two dressing screens differ only in their buttons holder.
TEST(MenuControls, TheControlsHiddenForThePictureFollowTheScreenState) {
    struct Case {
        const char* state;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"dressupScreen", {"moreGamesBtn", "slider", "dressupButtonsHolder", "bgSlider", "mySlider"}},
        {"makeupScreen", {"moreGamesBtn", "slider", "makeupButtonsHolder", "bgSlider", "mySlider"}},
        {"cleanupScreen", {"moreGamesBtn"}},
        {"photoScreen", {"pers1Btn", "pers2Btn", "pers3Btn", "saveBtn", "bgBtn", "stickerSlider", "slider", "recicle"}},
        {"playerSelectScreen", {"moreGamesBtn"}},
        {"villageScreen", {"moreGamesBtn"}},
        {"MiniGameScreen", {"moreGamesBtn", "output_txt"}},
        {"shopScreen", {}},
        {"quitScreen", {}},
        {"storePanel", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(menuButtons::controlsHiddenFor(c.state), c.names) << c.state;
}

}  // namespace

// The module's popups as its factories make them: the dark box fitted to the screen with its
// light title, the countdown popup, the check-mark ok button, the X mark in the game area's
// corner and the reward popup's layers.

#include "VorraFixture.h"

#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/MouseEvent.h"
#include "trelk/will/Core.h"
#include "trelk/will/Overlay.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/Structure.h"
#include "vorra_store/InfoPopup.h"
#include "vorra_store/RewardPopup.h"
#include "vorra_store/WaitPopup.h"
#include "ContainerPopupMc.h"
#include "platform/library/Library.h"

namespace vorratests {

using vorra_store::InfoPopup;
using vorra_store::VORRAStore;
using vorra_store::WaitPopup;

namespace {

// Both helpers reach through the running game's structure, so they may be called only while a game
// is booted. The manager comes as a plain pointer that the structure keeps owning.
trelk::will::ScreenManager* manager() { return DocumentClass::vorraStore->structure->screenManager.get(); }
std::shared_ptr<trelk::will::Core> pillar() { return DocumentClass::vorraStore->structure->pillar; }

}  // namespace

TEST_F(VorraTest, InfoPopupIsADarkBoxFittedToTheScreenWithALightTitleInTheModuleFont) {
    auto popup = VORRAStore::createInfopopup(manager(), pillar(), "Please wait...", true);
    // A factory only builds the popup: it is already attached to the pillar, at the middle of the
    // 720 x 1280 stage, but stays hidden until show().
    EXPECT_FALSE(popup->visible());
    EXPECT_EQ(popup->parent(), pillar().get());
    EXPECT_DOUBLE_EQ(popup->x(), 360);
    EXPECT_DOUBLE_EQ(popup->y(), 640);
    EXPECT_EQ(popup->titleText->text(), "Please wait...");
    EXPECT_EQ(popup->messageText->text(), "");
    EXPECT_EQ(popup->offsetX, 5);
    const auto format = popup->titleText->defaultTextFormat();
    EXPECT_EQ(format.size, 22);
    EXPECT_EQ(format.color, 0xEEEEEEu);
    EXPECT_EQ(format.leading, 4);
    EXPECT_EQ(format.font, std::optional<std::string>("DejaVu Sans"));
    // The 300 x 100 box (and its outline) fills three quarters of the width or 15 % of the height.
    ASSERT_TRUE(popup->contentRectangle);
    const auto box = *popup->contentRectangle;
    EXPECT_NEAR(box.width, 304, 1);
    EXPECT_NEAR(box.height, 104, 1);
    // 540 is three quarters of 720 and 192 is 15 % of 1280. For a box of 304 x 104 the ratios are
    // about 1.78 and 1.85; the smaller one is taken, so the box fits both limits and here the
    // width decides.
    EXPECT_NEAR(popup->container->baseScaleX, std::min(540 / box.width, 192 / box.height), 1e-9);
    // The title leaves offsetX, 5 units, free on both sides: 304 - 10 = 294.
    EXPECT_DOUBLE_EQ(popup->titleText->width(), box.width - 10);
    // Text-sized and centred.
    EXPECT_GT(popup->titleText->textHeight(), 0);
    EXPECT_NEAR(popup->titleText->x(), -popup->titleText->width() / 2, 1e-9);
    popup->show();
    EXPECT_TRUE(popup->visible());
    game->advance(700);
    EXPECT_TRUE(popup->overlay->visible());
}

TEST_F(VorraTest, CountdownPopupIsSizedForThreeLinesAndShowsThePrefixAndTheTime) {
    auto popup = VORRAStore::createWaitPopup(manager(), pillar(), "ignored", true);
    // The text passed in is not used. Two line breaks stand in for three empty lines, so the box
    // gets its final size before any time is known.
    EXPECT_EQ(popup->titleText->text(), "\n\n");
    const double boxHeight = popup->background->height();
    popup->changeTime("30:05:09");
    EXPECT_EQ(popup->titleText->text(), "Daily Reward\nWait:30:05:09");
    EXPECT_EQ(popup->messageText->text(), "");
    popup->changeTime("00:00:01", "Soon:");
    EXPECT_EQ(popup->titleText->text(), "Soon:00:00:01");
    // Changing the time or the prefix replaces only the text. The box keeps its height, so it does
    // not jump at each tick.
    EXPECT_DOUBLE_EQ(popup->background->height(), boxHeight);
    // A host's own countdown class is used, until the defaults come back.
    int made = 0;
    // The factory is a static member shared by all tests, and this one holds a reference to a
    // local variable, so it must be replaced before the test ends; resetForTests() does that.
    VORRAStore::WAIT_POPUP_CLASS = [&made](trelk::will::BaseScreenManager* m, bool overlay) {
        ++made;
        return trelk::will::makePopup<WaitPopup>(m, overlay);
    };
    (void)VORRAStore::createWaitPopup(manager(), pillar(), "", false);
    EXPECT_EQ(made, 1);
    VORRAStore::resetForTests();
    (void)VORRAStore::createWaitPopup(manager(), pillar(), "", false);
    EXPECT_EQ(made, 1);
}

// A plain TEST without the fixture, because each shape needs a harness of its own with other
// device sizes.
TEST(VorraXMark, StandsTwentyUnitsInsideTheTopRightCornerOfTheGameArea) {
    // On the 1280 x 720 device the stage is scaled by 720 / 1280 = 0.5625, so the visible width is
    // 1280 / 0.5625, about 2276 units, while the height stays 1280.
    for (auto [w, h, gameWidth, gameHeight] : {std::tuple{720, 1280, 720, 1280}, {1280, 720, 2276, 1280}}) {
        support::GameHarness::Options o;
        o.deviceWidth = w;
        o.deviceHeight = h;
        support::GameHarness game(o);
        auto x = VORRAStore::createX(manager());
        auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(x);
        ASSERT_TRUE(bitmap);
        ASSERT_TRUE(bitmap->bitmapData());
        EXPECT_EQ(bitmap->bitmapData()->width(), 100);
        EXPECT_TRUE(bitmap->smoothing());
        EXPECT_DOUBLE_EQ(x->scaleX(), 0.6);
        EXPECT_NEAR(x->width(), 60, 0.5);
        // Positions are measured from the centre of the game area. On the upright device x is 360
        // - 60 - 20 = 280 and y is -640 + 20 = -620; on the wide one x is 1138 - 60 - 20 = 1058.
        EXPECT_NEAR(x->x(), gameWidth / 2.0 - x->width() - 20, 1e-9);
        EXPECT_DOUBLE_EQ(x->y(), -gameHeight / 2.0 + 20);
    }
}

TEST_F(VorraTest, CheckMarkRunsItsPressFunctionAtTheFirstReleaseOnly) {
    auto mark = VORRAStore::createCheckMark();
    EXPECT_DOUBLE_EQ(mark->scaleX(), 0.5);
    // Measured in the mark's own coordinates, so the 0.5 scale is not included: 68 x 63 here is
    // about 34 x 31.5 in its parent.
    const auto bounds = mark->getBounds(mark.get());
    EXPECT_NEAR(bounds.x, 0, 1);
    EXPECT_NEAR(bounds.right(), 68, 1);
    EXPECT_NEAR(bounds.bottom(), 63, 1);
    platform::LogCapture log;
    platform::MouseEvent up(std::string(platform::MouseEvent::MOUSE_UP), true);
    // The same release is sent twice, but the default press function, which only logs, runs once;
    // a double tap therefore cannot confirm twice.
    mark->dispatchEvent(up);
    mark->dispatchEvent(up);
    EXPECT_EQ(log.count(VORRAStore::OVERRIDE_ON_PRESS), 1);
}

TEST_F(VorraTest, OkPopupClosesWhenItsCheckMarkIsTapped) {
    auto popup = VORRAStore::createOkInfopopup(manager(), pillar(), "Done!", true);
    ASSERT_TRUE(popup->okButton);
    EXPECT_EQ(popup->okButton->parent(), popup->container.get());
    EXPECT_EQ(popup->titleText->text(), "Done!");
    const double okWidth = popup->okButton->width();
    // The button's left edge depends on the width of the text as drawn, not on the width of the
    // field, so it moves with the length of the title. Vertically it is centred on the box.
    EXPECT_NEAR(popup->okButton->x(), popup->titleText->textWidth() / 2 - okWidth / 2 + 25, 1e-9);
    EXPECT_NEAR(popup->okButton->y(), -popup->okButton->height() / 2, 1e-9);
    int destroyed = 0;
    popup->addEventListener(trelk::will::Popup::EVENT_DESTROYED, [&](platform::Event&) { ++destroyed; });
    popup->show();
    game->advance(700);
    const auto b = popup->okButton->getBounds(popup->okButton.get());
    // The button sits inside a scaled container, so its centre is taken in its own coordinates and
    // converted to stage coordinates before the tap.
    const auto at = popup->okButton->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
    game->tap(at.x, at.y);
    game->advance(500);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(VorraTest, RewardPopupPutsTheXMarkAboveTheOverlayAndBelowTheContent) {
    auto clip = platform::Library::current().createAs<ContainerPopupMc>(ContainerPopupMc::SYMBOL);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->reward_image_container);
    auto popup = trelk::will::makePopup<vorra_store::RewardPopup>(manager(), clip, true);
    // init() puts the layers together, so the child order can be checked only after it. Later
    // children are drawn on top: the overlay covers the game, the X mark lies over it, and the
    // prize content comes last.
    popup->init(pillar());
    ASSERT_EQ(popup->numChildren(), 3);
    EXPECT_EQ(popup->getChildAt(0), popup->overlay);
    EXPECT_EQ(popup->getChildAt(1), popup->x_mark);
    EXPECT_EQ(popup->getChildAt(2), popup->container);
    EXPECT_EQ(popup->background, clip);
    EXPECT_EQ(clip->parent(), popup->container.get());
}

// The slot's origin is its middle, while a picture drawn from (0, 0) has its origin at the top
// left. addImage() therefore moves it back by half its size: 200 x 100 goes to (-100, -50).
TEST_F(VorraTest, PrizePopupClipCentresThePictureItIsGivenInItsSlot) {
    auto clip = platform::Library::current().createAs<ContainerPopupMc>(ContainerPopupMc::SYMBOL);
    ASSERT_TRUE(clip && clip->reward_image_container);
    EXPECT_TRUE(clip->has_overlay);
    auto slot = clip->reward_image_container;
    auto first = platform::make<platform::Sprite>();
    first->graphics().beginFill(0xFF0000);
    first->graphics().drawRect(0, 0, 200, 100);
    clip->addImage(first);
    EXPECT_EQ(slot->getChildAt(0), first);
    EXPECT_DOUBLE_EQ(first->x(), -100);
    EXPECT_DOUBLE_EQ(first->y(), -50);
    // A second picture takes the first one's place, beneath what else the slot holds.
    auto sparkle = platform::make<platform::Sprite>();
    slot->addChild(sparkle);
    auto second = platform::make<platform::Sprite>();
    second->graphics().beginFill(0x00FF00);
    second->graphics().drawRect(0, 0, 80, 80);
    clip->addImage(second);
    EXPECT_EQ(first->parent(), nullptr);
    // The new picture goes in at index 0 instead of being appended, so the sparkle stays above it,
    // and the count of two shows that the old picture was really removed.
    EXPECT_EQ(slot->getChildAt(0), second);
    EXPECT_EQ(slot->getChildAt(1), sparkle);
    EXPECT_EQ(slot->numChildren(), 2);
}

}  // namespace vorratests

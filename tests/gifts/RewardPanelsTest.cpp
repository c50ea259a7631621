/*
 * Drives the two reward panels on a headless host: one offers the gifts picture and reports a
 * pick, the other shows the won clip and reports being closed. Tests open a panel through the
 * fixture, move time on with the host, tap at stage coordinates and compare the counters that the
 * panel callbacks raise. Positions are worked out for a 720 x 1280 canvas, or for a taller device
 * whose layout is shifted by a correction. Layout knobs and screen ratios are static state, so a
 * test sets them before it opens a panel and the fixture restores them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gift_system/GiftPosition.h"
#include "gift_system/ui/ChooseRewardPanel.h"
#include "gift_system/ui/RewardPanel.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tween.h"

using gift_system::GiftPosition;
using gift_system::assetsManagement::ImageList;
using gift_system::ui::ChooseRewardPanel;
using gift_system::ui::RewardPanel;
using gift_system::utils::LayoutKnobs;
using gift_system::utils::PublicMethods;
using platform::HeadlessHost;

namespace {

// Both colours carry full alpha in the top byte, so black here is an opaque pixel and differs from
// the transparent 0x00000000 in the gifts picture.
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t BLACK = 0xFF000000;

platform::Options headless() {
    platform::Options o;
    o.headless = true;
    o.quiet = true;
    o.assetsDir = std::string(ZZ_SOURCE_DIR) + "/assets";
    return o;
}

std::shared_ptr<platform::Bitmap> picture(int w, int h, std::uint32_t fill) {
    return platform::make<platform::Bitmap>(std::make_shared<platform::BitmapData>(w, h, true, fill), true);
}

// The gifts picture: a transparent left third, a black middle third and a red right third.
std::shared_ptr<platform::Bitmap> giftsPicture() {
    auto data = std::make_shared<platform::BitmapData>(600, 420, true, 0x00000000);
    data->fillRect({200, 0, 200, 420}, BLACK);
    data->fillRect({400, 0, 200, 420}, RED);
    return platform::make<platform::Bitmap>(data, true);
}

// A won clip: a red rectangle whose origin is its centre or its top-left corner.
std::shared_ptr<platform::Sprite> clip(double w, double h, bool centred) {
    auto s = platform::make<platform::Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(centred ? -w / 2 : 0, centred ? -h / 2 : 0, w, h);
    s->graphics().endFill();
    return s;
}

// Owns the host, the panel opened last of each kind and the callback counters. Opening another
// panel overwrites the stored pointer, so tests that loop deconstruct each panel and remove it
// from the stage before they open the next one.
class RewardPanelsTest : public ::testing::Test {
protected:
    void SetUp() override { PublicMethods::createRations(host_.stage()); }
    // Runs after every test, also for panels a test has already taken down, so deconstruct has to
    // stand repeated calls. Knobs and ratios are reset because they are static and would otherwise
    // move the panels of the next test.
    void TearDown() override {
        if (chooser_) chooser_->deconstruct();
        if (reward_) reward_->deconstruct();
        LayoutKnobs::reset();
        PublicMethods::createRations(720, 1280, 720, 1280);
    }

    ImageList chooseImages() {
        return {{picture(720, 1280, 0xFF6EC6FF), "ChoseRewardBackground"}, {giftsPicture(), "ChoseRewardGifts"}};
    }
    ImageList rewardImages() {
        return {{picture(720, 1280, 0xFFFFF1C2), "RewardBackground"}, {picture(500, 400, 0xFFFFD54F), "RewardPanel"}};
    }

    std::shared_ptr<ChooseRewardPanel> openChooser(const ImageList& images) {
        chooser_ = platform::make<ChooseRewardPanel>();
        host_.stage().addChild(chooser_);
        // The callback may run inside construct itself, as it does when images are missing, so the
        // counter can already be 1 when this function returns.
        chooser_->construct(&host_.stage(), images, [this] { ++picks_; });
        return chooser_;
    }
    std::shared_ptr<RewardPanel> openReward(const ImageList& images, std::shared_ptr<platform::DisplayObject> won,
                                            std::string_view position = GiftPosition::ZERO_POSITION) {
        reward_ = platform::make<RewardPanel>();
        host_.stage().addChild(reward_);
        reward_->construct(&host_.stage(), images, std::move(won), [this] { ++closes_; }, std::string(position));
        return reward_;
    }
    // Lets the opening effect end, so taps reach the panel.
    void settle() { host_.advance(300); }

    // Declared before the panels, so it is destroyed after the fixture has dropped its own
    // references to them.
    HeadlessHost host_{headless()};
    std::shared_ptr<ChooseRewardPanel> chooser_;
    std::shared_ptr<RewardPanel> reward_;
    int picks_ = 0;
    int closes_ = 0;
};

// Gifts picture 600 x 420 centred on 720 x 1280: top-left corner at (60, 430).
TEST_F(RewardPanelsTest, ChooseReward_OnlyATapOnAColouredPixelOfTheGiftsPicturePicks_AndOnlyOnce) {
    auto panel = openChooser(chooseImages());
    EXPECT_DOUBLE_EQ(panel->gifts()->x(), 60);
    EXPECT_DOUBLE_EQ(panel->gifts()->y(), 430);
    settle();
    // Each row gives a stage point and the running total of picks after it, not the picks that
    // this tap adds.
    struct Tap {
        const char* what;
        double x, y;
        int picksAfter;
    };
    // Subtracting the corner (60, 430) gives the picture pixel: 160 becomes column 100 in the
    // transparent third, 360 becomes 300 in the black third, and 560 becomes 500 in the red third.
    // The tap at y 200 lies above the picture. Black is opaque yet must not pick, so a test on
    // alpha alone would not be enough.
    const Tap taps[] = {
        {"transparent pixel", 160, 640, 0}, {"black pixel", 360, 640, 0}, {"background", 360, 200, 0},
        {"red pixel", 560, 640, 1},         {"red pixel again", 600, 700, 1},
    };
    for (const auto& t : taps) {
        host_.tap(t.x, t.y);
        EXPECT_EQ(picks_, t.picksAfter) << t.what;
    }
    EXPECT_TRUE(panel->picked());
}

TEST_F(RewardPanelsTest, ChooseReward_TheOpeningEffectTakesTapsWhileItCovers) {
    openChooser(chooseImages());
    // At 50 the effect still covers the panel, so the tap on a red pixel is swallowed. The same
    // tap counts after settle, which shows that the early one did not use up the single pick.
    host_.advance(50);
    host_.tap(560, 640);
    EXPECT_EQ(picks_, 0);
    settle();
    host_.tap(560, 640);
    EXPECT_EQ(picks_, 1);
}

TEST_F(RewardPanelsTest, ChooseReward_WithoutItsImagesPicksAtOnceWithItsLogLine) {
    struct Case {
        const char* label;
        ImageList images;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"empty list", {}, "[GIFT SYSTEM]: Images not Loaded Yet : cant show Chose Reward Panel"},
        {"no gifts picture",
         {{picture(720, 1280, RED), "ChoseRewardBackground"}, {picture(500, 400, RED), "RewardPanel"}},
         "[GIFT SYSTEM]: Image missing: ChoseRewardGifts : cant show Chose Reward Panel"},
        {"no background", {{giftsPicture(), "ChoseRewardGifts"}},
         "[GIFT SYSTEM]: Image missing: ChoseRewardBackground : cant show Chose Reward Panel"},
    };
    for (const auto& c : cases) {
        picks_ = 0;
        // A fresh capture for each case keeps a line logged by an earlier case from satisfying
        // this one.
        platform::LogCapture log;
        auto panel = openChooser(c.images);
        // No time has passed and nothing was tapped, so the pick must have come from construct.
        // Whoever waits for the callback is therefore not left hanging when the panel cannot be
        // shown.
        EXPECT_EQ(picks_, 1) << c.label;
        EXPECT_TRUE(log.contains(c.line)) << c.label;
        EXPECT_EQ(panel->numChildren(), 0) << c.label;
        // Taking down a panel that never got its parts is reported with its own log line, unlike
        // the take-down of a fully built one.
        panel->deconstruct();
        EXPECT_TRUE(log.contains("ERROR GIFTS : Force deconstruct chose reward")) << c.label;
        host_.stage().removeChild(panel.get());
    }
}

// A knob offset is added to the centred position first, then the correction for the taller screen
// is subtracted. The background takes its knob values as they are, without the correction.
TEST_F(RewardPanelsTest, ChooseReward_KnobsMoveItsPartsBeforeTheShowAllCorrection) {
    LayoutKnobs::CHANGE_CHOOSE_REWARD_GiftPoz(-25, 200);
    LayoutKnobs::CHANGE_CHOOSE_REWARD_BackgroundPoz(3, 4);
    host_.setDevice(360, 750);  // visible area 720 x 1500, shown on the centred canvas
    // SetUp worked out the ratios for the initial device, so they have to be computed again after
    // the device changes and before the panel reads them.
    PublicMethods::createRations(host_.stage());
    auto panel = openChooser(chooseImages());
    EXPECT_DOUBLE_EQ(panel->background()->x(), 3);
    EXPECT_DOUBLE_EQ(panel->background()->y(), 4);
    // Centring gives (720 - 600) / 2 = 60, and the knob moves it by -25 to 35.
    EXPECT_DOUBLE_EQ(panel->gifts()->x(), 35);
    // Centring in the visible height gives (1500 - 420) / 2 = 540, the knob adds 200, and the
    // correction takes off (1500 - 1280) / 2 = 110, which leaves 630.
    EXPECT_DOUBLE_EQ(panel->gifts()->y(), 540 + 200 - 110);
    EXPECT_EQ(panel->getChildAt(0), panel->cover());
    EXPECT_EQ(panel->getChildAt(1), panel->background());
    EXPECT_EQ(panel->getChildAt(2), panel->gifts());
}

TEST_F(RewardPanelsTest, ChooseReward_TakenDownItNeverPicks) {
    auto panel = openChooser(chooseImages());
    // Stops partway through the opening effect, so deconstruct has a running tween to end.
    host_.advance(50);
    platform::LogCapture log;
    panel->deconstruct();
    // A second call must change nothing and must not log the forced take-down line.
    panel->deconstruct();
    EXPECT_FALSE(log.contains("Force deconstruct"));
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    // Goes well past the end of the effect, so a leftover timer or listener would have had its
    // chance to raise the counter.
    host_.advance(500);
    host_.tap(560, 640);
    EXPECT_EQ(picks_, 0);
}

// Panel image 500 x 400 centred on 720 x 1280: (110, 440), its centre at (360, 640).
TEST_F(RewardPanelsTest, Reward_FitsTheWonPictureInsideThePanelImageAndCentresIt) {
    struct Case {
        double clipW, clipH;
        double percent;  // 0: never set
        double w, h;
    };
    // The scale is the smaller of the width and height ratios, times the percentage. A 300 x 600
    // clip in 500 x 400 gets min(1.67, 0.67), so 200 x 400, and at 80 percent 160 x 320. A 100 x
    // 50 clip gets min(5, 8) = 5, so small clips are enlarged, to 500 x 250.
    const Case cases[] = {
        {300, 600, 0, 200, 400},
        {300, 600, 80, 160, 320},
        {100, 50, 0, 500, 250},
        {100, 50, 80, 400, 200},
    };
    for (const auto& c : cases) {
        // Clears the percentage left by the previous case, because a case with 0 relies on the
        // knob being untouched.
        LayoutKnobs::reset();
        if (c.percent > 0) LayoutKnobs::CHANGE_REWARD_ImagePoz(c.percent);
        const std::string label = std::to_string(c.clipW) + "x" + std::to_string(c.clipH) + " at " +
                                  std::to_string(c.percent);
        auto panel = openReward(rewardImages(), clip(c.clipW, c.clipH, false));
        ASSERT_TRUE(panel->picture()) << label;
        const auto& data = *panel->picture()->bitmapData();
        // The bitmap data keeps the clip's own size. Fitting only changes the displayed width and
        // height, which the next checks cover.
        EXPECT_EQ(data.width(), static_cast<int>(c.clipW)) << label;
        EXPECT_EQ(data.height(), static_cast<int>(c.clipH)) << label;
        EXPECT_NEAR(panel->picture()->width(), c.w, 1e-9) << label;
        EXPECT_NEAR(panel->picture()->height(), c.h, 1e-9) << label;
        // The picture is centred on the panel image's centre, so a 200 x 400 picture has its
        // corner at (260, 440).
        EXPECT_NEAR(panel->picture()->x(), 360 - c.w / 2, 1e-9) << label;
        EXPECT_NEAR(panel->picture()->y(), 640 - c.h / 2, 1e-9) << label;
        EXPECT_DOUBLE_EQ(panel->panel()->x(), 110) << label;
        EXPECT_DOUBLE_EQ(panel->panel()->y(), 440) << label;
        // Stacked cover, background, panel, picture, with the opening effect above them.
        EXPECT_EQ(panel->getChildAt(0), panel->cover()) << label;
        EXPECT_EQ(panel->getChildAt(1), panel->background()) << label;
        EXPECT_EQ(panel->getChildAt(2), panel->panel()) << label;
        EXPECT_EQ(panel->getChildAt(3), panel->picture()) << label;
        panel->deconstruct();
        host_.stage().removeChild(panel.get());
    }
}

// Clips may draw on either side of their origin, so the bitmap has to follow the bounds of the
// drawing and not start at the origin. The outcome must be the same for each registration string
// passed in.
TEST_F(RewardPanelsTest, Reward_DrawsTheWholeClip_WhateverItsOriginAndRegistration) {
    struct Origin {
        const char* what;
        double left, top;  // the clip's top-left corner relative to its origin
    };
    const Origin origins[] = {
        {"centre", -150, -300}, {"top-left corner", 0, 0}, {"left middle", 0, -300}, {"under its feet", -150, -600},
        {"off to one side", 40, 25}};
    const std::string positions[] = {std::string(GiftPosition::CENTER_POSITION),
                                     std::string(GiftPosition::ZERO_POSITION), "middle"};
    for (const auto& o : origins) {
        for (const auto& position : positions) {
            const std::string label = std::string(o.what) + ", " + position;
            auto won = platform::make<platform::Sprite>();
            won->graphics().beginFill(0xFF0000);
            won->graphics().drawRect(o.left, o.top, 300, 600);
            won->graphics().endFill();
            auto panel = openReward(rewardImages(), won, position);
            ASSERT_TRUE(panel->picture()) << label;
            const auto& data = *panel->picture()->bitmapData();
            EXPECT_EQ(data.width(), 300) << label;
            EXPECT_EQ(data.height(), 600) << label;
            // Samples one pixel in from each corner of the 300 x 600 bitmap. With a centred origin
            // and no shift, only the lower right quarter of the clip would land in the bitmap, and
            // three of these samples would not be red.
            for (const auto& corner : {std::pair{1, 1}, std::pair{298, 1}, std::pair{1, 598}, std::pair{298, 598}}) {
                EXPECT_EQ(data.getPixel(corner.first, corner.second), 0xFF0000u) << label;
            }
            EXPECT_TRUE(panel->picture()->smoothing()) << label;
            EXPECT_EQ(won->parent(), nullptr) << label;  // the clip itself never goes on screen
            panel->deconstruct();
            host_.stage().removeChild(panel.get());
        }
    }
}

TEST_F(RewardPanelsTest, Reward_ATapAnywhereClosesOnce_ButNotOnTheOpeningCover) {
    struct Case {
        const char* what;
        double x, y;
    };
    // The 300 x 600 clip is shown as 200 x 400 at (260, 440). So (20, 20) hits only the
    // background, (130, 460) is inside the panel image at (110, 440) but left of the picture, and
    // (360, 640) is the middle of the picture.
    const Case cases[] = {{"background", 20, 20}, {"panel image", 130, 460}, {"picture", 360, 640}};
    for (const auto& c : cases) {
        closes_ = 0;
        auto panel = openReward(rewardImages(), clip(300, 600, false));
        host_.advance(50);
        host_.tap(c.x, c.y);
        EXPECT_EQ(closes_, 0) << c.what;
        settle();
        host_.tap(c.x, c.y);
        EXPECT_EQ(closes_, 1) << c.what;
        // The panel is still on the stage here, so this tap checks that closing is reported once
        // and not for every tap.
        host_.tap(c.x, c.y);
        EXPECT_EQ(closes_, 1) << c.what;
        EXPECT_TRUE(panel->closed()) << c.what;
        panel->deconstruct();
        host_.stage().removeChild(panel.get());
    }
}

TEST_F(RewardPanelsTest, Reward_WithoutAPictureToDrawItStillShowsAndCloses) {
    // Four ways to have nothing to draw: zero width, no graphics, less than one pixel each way,
    // and no clip. In each case the panel must open without a picture and still close on a tap.
    const std::shared_ptr<platform::DisplayObject> clips[] = {clip(0, 100, false), platform::make<platform::Sprite>(),
                                                              clip(0.5, 0.5, false), nullptr};
    for (const auto& won : clips) {
        closes_ = 0;
        auto panel = openReward(rewardImages(), won);
        EXPECT_FALSE(panel->picture());
        ASSERT_TRUE(panel->panel());
        settle();
        host_.tap(360, 640);
        EXPECT_EQ(closes_, 1);
        panel->deconstruct();
        host_.stage().removeChild(panel.get());
    }
}

TEST_F(RewardPanelsTest, Reward_WithoutItsImagesClosesAtOnce) {
    struct Case {
        const char* label;
        ImageList images;
        std::string line;  // "" when nothing is logged
    };
    // An empty list closes the panel without an expected log line, whereas a list that lacks one
    // picture names it. The chooser differs here, as it logs for an empty list too.
    const std::vector<Case> cases = {
        {"empty list", {}, ""},
        {"no panel image", {{picture(720, 1280, RED), "RewardBackground"}},
         "[GIFT SYSTEM]: Image missing: RewardPanel : cant show Reward Panel"},
        {"no background", {{picture(500, 400, RED), "RewardPanel"}, {giftsPicture(), "ChoseRewardGifts"}},
         "[GIFT SYSTEM]: Image missing: RewardBackground : cant show Reward Panel"},
    };
    for (const auto& c : cases) {
        closes_ = 0;
        platform::LogCapture log;
        auto panel = openReward(c.images, clip(300, 600, false));
        EXPECT_EQ(closes_, 1) << c.label;
        EXPECT_EQ(panel->numChildren(), 0) << c.label;
        if (!c.line.empty()) {
            EXPECT_TRUE(log.contains(c.line)) << c.label;
        }
        // The close has already been reported from construct, so neither time nor a tap may report
        // it again.
        host_.advance(500);
        host_.tap(360, 640);
        EXPECT_EQ(closes_, 1) << c.label;
        panel->deconstruct();
        host_.stage().removeChild(panel.get());
    }
}

TEST_F(RewardPanelsTest, Reward_PanelKnobAndShowAllCorrectionMoveThePictureWithThePanel) {
    LayoutKnobs::CHANGE_REWARD_PanelPoz(0, 90);
    host_.setDevice(360, 750);  // visible area 720 x 1500, shown on the centred canvas
    PublicMethods::createRations(host_.stage());
    auto panel = openReward(rewardImages(), clip(300, 600, false));
    EXPECT_DOUBLE_EQ(panel->background()->y(), 0);
    // Centring gives (1500 - 400) / 2 = 550, the knob adds 90 and the correction takes off 110, so
    // the panel sits at 530. The background stays at 0 because it gets no correction.
    EXPECT_DOUBLE_EQ(panel->panel()->y(), 550 + 90 - 110);
    ASSERT_TRUE(panel->picture());
    // The panel's centre is 530 + 200 = 730, and the picture's centre must match it. A picture
    // placed from the screen centre alone would miss the knob offset.
    EXPECT_NEAR(panel->picture()->y() + panel->picture()->height() / 2, 750 + 90 - 110, 1e-9);
    EXPECT_NEAR(panel->picture()->x() + panel->picture()->width() / 2, 360, 1e-9);
}

TEST_F(RewardPanelsTest, Reward_TakenDownItNeverCloses) {
    auto panel = openReward(rewardImages(), clip(300, 600, false));
    host_.advance(50);
    panel->deconstruct();
    panel->deconstruct();
    EXPECT_EQ(panel->numChildren(), 0);
    // The opening effect was still running at 50, so a count of zero shows that deconstruct
    // stopped its tween as well as removing the children.
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    host_.advance(500);
    host_.tap(360, 640);
    EXPECT_EQ(closes_, 0);
}

}  // namespace

/*
 * Opens gift award panels on a headless host and checks three things: what is on disk, where each
 * part sits, and which callback a tap reaches. The fixture opens two stores on one id in a
 * temporary folder and makes plain bitmaps to stand for the pictures. Its callbacks only note
 * their names in calls_. Several tests walk a table of cases: each round clears the task's flag,
 * opens a panel, compares it with the case and takes it down, so that the next can use the same
 * bitmaps. The gift count is not cleared between rounds, so expected totals add up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gift_system/data/CookieData.h"
#include "gift_system/data/CookieDataGifts.h"
#include "gift_system/ui/AwardPanel.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ScreenCover.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/storage/SharedObject.h"
#include "platform/storage/SharedObjectRegistry.h"
#include "platform/time/LocalDate.h"
#include "platform/tween/Tween.h"

using gift_system::assetsManagement::ImageList;
using gift_system::data::CookieData;
using gift_system::data::CookieDataGifts;
using gift_system::ui::AwardPanel;
using gift_system::utils::LayoutKnobs;
using gift_system::utils::PublicMethods;
using platform::HeadlessHost;
namespace fs = std::filesystem;

namespace {

constexpr const char* STORE_ID = "air.com.veraziduda.zuvella";
// "Clock" is not among these tasks, yet a panel can be opened under that name and its flag is
// stored next to theirs.
const std::vector<std::string> TASKS = {"styling", "hair", "fabdresses", "photo", "musicfloor"};

// A picture is known by its key alone: the bitmap built from it is a plain colour, so only the
// name and the size influence a test.
struct Picture {
    std::string key;
    int width;
    int height;
};

// The award pictures at the sizes this game ships them.
std::vector<Picture> awardPictures() {
    // The order counts, because parts above the close button are expected to keep it. So do the
    // gaps: photo has no picture here, which two tests use to reach the case of a task without
    // one, and fabdresses has none until a test adds it.
    return {{"AwardBackground", 720, 1280}, {"AwardPanel", 600, 900},   {"AwardTitle", 440, 120},
            {"AwardCloseBtn", 110, 110},    {"Awardstyling", 320, 240}, {"AwardClaimRewardBtn", 380, 110},
            {"AwardMoreGifts", 380, 110},   {"AwardGift", 150, 150},    {"AwardX", 70, 70},
            {"2", 80, 100},                 {"3", 80, 100},             {"AwardClock", 320, 240},
            {"Awardhair", 320, 240}};
}

// Makes new bitmaps at each call, so panels given lists from separate calls do not compete for the
// same image, while panels given images_ do.
ImageList imagesOf(const std::vector<Picture>& pictures) {
    ImageList list;
    for (const auto& p : pictures) {
        // The colour is opaque, with alpha FF in the top byte; no test looks at the pixels.
        auto data = std::make_shared<platform::BitmapData>(p.width, p.height, true, 0xFF3366CC);
        list.push_back({platform::make<platform::Bitmap>(data, true), p.key});
    }
    return list;
}

// Works on its own copy, so the caller's list stays whole. A key that is not in the list leaves
// the result unchanged.
std::vector<Picture> without(std::vector<Picture> pictures, const std::string& key) {
    std::erase_if(pictures, [&](const Picture& p) { return p.key == key; });
    return pictures;
}

// Holds one host, one pair of stores and one set of pictures for each test. Stage ratios, layout
// knobs, time zone and stores are process-wide, so whatever a test changes there has to be put
// back in TearDown.
class AwardPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/zz-award-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        platform::Options o;
        o.headless = true;
        o.quiet = true;
        o.assetsDir = std::string(ZZ_SOURCE_DIR) + "/assets";
        o.dataDir = (dir_ / "data").string();
        host_ = std::make_unique<HeadlessHost>(o);
        // Panels are placed by these ratios, so they are computed from the host's stage before a
        // panel is opened.
        PublicMethods::createRations(host_->stage());
        platform::LocalDate::setTimeZone("UTC");

        gifts_ = std::make_shared<CookieDataGifts>(STORE_ID);
        gifts_->setPlayerCookieData();
        tasks_ = platform::make<CookieData>(STORE_ID, TASKS, false);
        // Months count from zero, so 5 is June. The date has to be in place before
        // setPlayerCookieData, which begins the daily period from it.
        tasks_->currDate = platform::LocalDate(2026, 5, 10, 20, 0, 0);
        tasks_->setPlayerCookieData();
        images_ = imagesOf(awardPictures());
    }
    void TearDown() override {
        // Panels are taken down while the host and the stage they were built on still exist. Many
        // have been taken down by their test already; a second call does nothing more.
        for (auto& panel : panels_) panel->deconstruct();
        panels_.clear();
        host_.reset();
        // A knob or ratio left behind would move the parts in the next test, where the expected
        // positions assume a 720 x 1280 screen and untouched knobs.
        LayoutKnobs::reset();
        PublicMethods::createRations(720, 1280, 720, 1280);
        platform::LocalDate::setTimeZone("");
        platform::SharedObjectRegistry::reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Opens a panel on the stage as the manager does; each callback notes its name.
    std::shared_ptr<AwardPanel> open(const std::string& name, int number, const ImageList& images) {
        // The panel is also kept in panels_, so TearDown reaches it even when an assertion ends
        // the test early. The stage keeps it as a child after deconstruct, until someone removes
        // it.
        auto panel = platform::make<AwardPanel>();
        host_->stage().addChild(panel);
        panels_.push_back(panel);
        panel->construct(
            &host_->stage(), images, [this] { calls_.push_back("close"); }, name, number,
            [this] { calls_.push_back("claim"); }, [this] { calls_.push_back("more"); }, tasks_, gifts_);
        return panel;
    }
    std::shared_ptr<AwardPanel> open(const std::string& name, int number = 1) { return open(name, number, images_); }

    // The store as the device holds it: only what was flushed.
    [[nodiscard]] platform::SharedObject onDisk() const {
        // Reads the file by its path and not through tasks_->store(), where a value that was set
        // but never flushed would look saved.
        return platform::SharedObject("check", platform::SharedObjectRegistry::filePathFor(STORE_ID));
    }

    // Lets the opening effect end, so taps reach the panel.
    void settle() { host_->advance(300); }

    // Taps the centre of a part as it sits on the stage.
    void tapPart(const AwardPanel& panel, const std::string& key) {
        // The ASSERT leaves only this helper, not the calling test: with a missing part there is
        // no tap, and the test goes on with a recorded failure.
        auto box = panel.part(key);
        ASSERT_TRUE(box) << key;
        // Bounds are taken in stage coordinates, because a part's own x and y are relative to its
        // parent and would miss in a scaled or shifted layout.
        const auto r = box->getBounds(&host_->stage());
        host_->tap(r.x + r.width / 2, r.y + r.height / 2);
    }

    fs::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    std::shared_ptr<CookieDataGifts> gifts_;
    std::shared_ptr<CookieData> tasks_;
    ImageList images_;
    std::vector<std::shared_ptr<AwardPanel>> panels_;
    // Names of the callbacks in the order they ran. Tests that loop clear it at the start of a
    // round, or an earlier tap would count again.
    std::vector<std::string> calls_;
};

// The expected top left corner of one part, in the panel's coordinates.
struct Spot {
    std::string key;
    double x;
    double y;
};

// Stops at the first missing part, but reports each wrong coordinate of the parts before it. The
// label tells which round of a table failed.
void expectLayout(const AwardPanel& panel, const std::vector<Spot>& spots, const std::string& label) {
    for (const auto& s : spots) {
        auto box = panel.part(s.key);
        ASSERT_TRUE(box) << label << ": " << s.key;
        EXPECT_DOUBLE_EQ(box->x(), s.x) << label << ": " << s.key;
        EXPECT_DOUBLE_EQ(box->y(), s.y) << label << ": " << s.key;
    }
}

// The award must be saved even if the panel then cannot be shown, so the player does not lose it
// to a missing picture. The close callback looks at the file at the very moment the panel gives
// up.
TEST_F(AwardPanelTest, RecordsTheAwardOnDiskBeforeAnythingIsBuilt_WhateverTheImagesAre) {
    struct Case {
        std::string label;
        ImageList images;
        std::string logLine;  // "" when the panel shows
    };
    const std::vector<Case> cases = {
        {"full folder", images_, ""},
        {"empty list", {}, "[GIFT SYSTEM]: Images not Loaded Yet : cant show Award Panel"},
        {"no title", imagesOf(without(awardPictures(), "AwardTitle")),
         "[GIFT SYSTEM]: Image missing: AwardTitle : cant show Award Panel"},
    };
    // Grows by 3 a round, to 3, 6 and 9, since the three panels credit the same store. An
    // unchanged total would reveal a round that saved nothing.
    int expectedTotal = 0;
    for (const auto& c : cases) {
        // Cleared in memory only. The file may still say true from the round before, so the flag
        // by itself proves little there; the growing total is what shows a new save.
        tasks_->store()->set("photo", false);
        calls_.clear();
        platform::LogCapture log;
        bool recordedAtClose = false;
        expectedTotal += 3;
        auto panel = platform::make<AwardPanel>();
        host_->stage().addChild(panel);
        panels_.push_back(panel);
        panel->construct(
            &host_->stage(), c.images,
            [&] {
                // What reached the device by the time the panel gave up.
                auto disk = onDisk();
                // Worked out inside the callback, because a check made after construct returns
                // could not tell a save before closing from one after it.
                recordedAtClose = disk.get("photo").toBool() && disk.get("totalGifts").toInt() == expectedTotal;
                calls_.push_back("close");
            },
            "photo", 3, [] {}, [] {}, tasks_, gifts_);

        auto disk = onDisk();
        EXPECT_TRUE(disk.get("photo").toBool()) << c.label;
        EXPECT_EQ(disk.get("totalGifts").toInt(), expectedTotal) << c.label;
        EXPECT_EQ(gifts_->totalGifts(), expectedTotal) << c.label;
        if (c.logLine.empty()) {
            EXPECT_TRUE(calls_.empty()) << c.label;
            EXPECT_TRUE(panel->part("AwardPanel")) << c.label;
        } else {
            EXPECT_EQ(calls_, std::vector<std::string>{"close"}) << c.label;
            EXPECT_TRUE(recordedAtClose) << c.label;
            EXPECT_TRUE(log.contains(c.logLine)) << c.label;
            // A panel that gave up holds no children, and taking it down logs the forced line. A
            // panel that was fully built is taken down without that line, as a later test checks.
            EXPECT_EQ(panel->numChildren(), 0) << c.label;
            panel->deconstruct();
            EXPECT_TRUE(log.contains("ERROR GIFTS : Force deconstruct award")) << c.label;
        }
    }
}

// The name picks the picture: "Clock" takes AwardClock and leaves the other task pictures of the
// folder unbuilt. The gift count rises by the default number, 1.
TEST_F(AwardPanelTest, TheClockAwardShowsAwardClockAndSetsTheClockFlag) {
    auto panel = open("Clock");
    EXPECT_TRUE(panel->part("AwardClock"));
    EXPECT_FALSE(panel->part("Awardhair"));
    EXPECT_FALSE(panel->part("Awardstyling"));
    EXPECT_TRUE(onDisk().get("Clock").toBool());
    EXPECT_FALSE(onDisk().get("styling").toBool());
    EXPECT_EQ(onDisk().get("totalGifts").toInt(), 1);
}

// 720 x 1280 screen, panel 600 x 900 at (60, 190): title at 242.5, the task picture between
// 362 and 640, the line under it at 648.5; positions end cut to whole pixels.
TEST_F(AwardPanelTest, LaysOutTheGiftLineForEachNumber) {
    struct Case {
        int number;
        std::vector<Spot> spots;
        std::vector<std::string> absent;
        int credited;
    };
    // Parts that stay put whatever the number is. The title is centred: (720 - 440) / 2 = 140. The
    // close button is centred on the panel's top right corner: (660 - 55, 190 - 55) = (605, 135).
    // The task picture is centred between 362.5 and 640: 501.25 - 120 = 381.25, cut to 381.
    const std::vector<Spot> frame = {{"AwardBackground", 0, 0},
                                     {"AwardPanel", 60, 190},
                                     {"AwardCloseBtn", 605, 135},
                                     {"AwardTitle", 140, 242},
                                     {"Awardstyling", 200, 381}};
    // The mark is centred at (720 - 70) / 2 = 325 and ends at 648 + 70 = 718. The gift then starts
    // at 718 - 150 = 568 and the digit at 718 - 100 = 618. The gift is 80 higher than when alone,
    // and so are the buttons: 826 becomes 746. Number 7 shows the picture "3"; number 0 shows gift
    // and mark without a digit and credits nothing.
    const std::vector<Case> cases = {
        // The gift alone under the task picture, the buttons under the gift.
        {1, {{"AwardGift", 285, 648}, {"AwardClaimRewardBtn", 170, 826}, {"AwardMoreGifts", 170, 963}},
         {"AwardX", "2", "3"}, 1},
        // Gift, mark and digit on one line, bottoms level with the mark's.
        {2,
         {{"AwardX", 325, 648}, {"AwardGift", 140, 568}, {"2", 440, 618}, {"AwardClaimRewardBtn", 170, 746},
          {"AwardMoreGifts", 170, 883}},
         {"3"}, 2},
        {7, {{"AwardX", 325, 648}, {"AwardGift", 140, 568}, {"3", 440, 618}}, {"2"}, 7},
        {0, {{"AwardX", 325, 648}, {"AwardGift", 140, 568}, {"AwardClaimRewardBtn", 170, 746}}, {"2", "3"}, 0},
    };
    int total = 0;
    for (const auto& c : cases) {
        const std::string label = "number " + std::to_string(c.number);
        tasks_->store()->set("styling", false);
        auto panel = open("styling", c.number);
        // After the four rounds the store holds 1 + 2 + 7 + 0 = 10: the number itself is credited,
        // not the digit shown.
        total += c.credited;
        EXPECT_EQ(onDisk().get("totalGifts").toInt(), total) << label;
        expectLayout(*panel, frame, label);
        expectLayout(*panel, c.spots, label);
        for (const auto& key : c.absent) EXPECT_FALSE(panel->part(key)) << label << ": " << key;
        panel->deconstruct();
    }
}

TEST_F(AwardPanelTest, StacksBackgroundPanelTitleAndCloseButtonUnderTheRestWithTheOpeningEffectOnTop) {
    auto panel = open("hair", 2);
    const std::vector<std::string> bottom = {"AwardBackground", "AwardPanel", "AwardTitle", "AwardCloseBtn"};
    // Over the cover of the whole screen.
    EXPECT_EQ(panel->getChildAt(0), panel->cover());
    // Index 0 is the cover, so the four fixed parts are at 1 to 4, whatever their place in the
    // folder.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel->getChildAt(i + 1)->name(), bottom[static_cast<std::size_t>(i)]);
    // The others keep the folder's order above them.
    std::vector<std::string> rest;
    // Begins above the four fixed parts and ends one short of the top, where the opening effect
    // still lies.
    for (int i = 5; i < panel->numChildren() - 1; ++i) rest.push_back(panel->getChildAt(i)->name());
    EXPECT_EQ(rest, (std::vector<std::string>{"AwardClaimRewardBtn", "AwardMoreGifts", "AwardGift", "AwardX", "2",
                                              "Awardhair"}));
    EXPECT_TRUE(panel->opening());
    EXPECT_EQ(panel->getChildAt(panel->numChildren() - 1)->className(), "AnimationScreen");
    settle();
    EXPECT_FALSE(panel->opening());
    // The cover, four fixed parts and six others make 11; the effect was the twelfth child and has
    // removed itself.
    EXPECT_EQ(panel->numChildren(), 11);
}

TEST_F(AwardPanelTest, TheGamesKnobsMoveTheirParts) {
    // Knobs are read while a panel is built, so they are set before open.
    LayoutKnobs::CHANGE_AWARD_TitlePoz(25);
    LayoutKnobs::CHANGE_AWARD_CloseBtnPoz(-25, 35);
    LayoutKnobs::CHANGE_AWARD_TaskAwardPoz(0, 10);
    LayoutKnobs::CHANGE_AWARD_NumberPoz(3, 4);
    auto panel = open("styling", 2);
    // The close button moves from (605, 135) by (-25, 35) to (580, 170). The task knob's 10 moves
    // the picture from 381 to 391 and carries the line below with it: the mark goes from 648 to
    // 658, the gift from 568 to 578. The digit adds its own knob: 440 + 3 = 443 and 618 + 10 + 4 =
    // 632.
    expectLayout(*panel,
                 {{"AwardCloseBtn", 580, 170},
                  {"AwardTitle", 140, 242},
                  {"Awardstyling", 200, 391},
                  {"AwardX", 325, 658},
                  {"AwardGift", 140, 578},
                  {"2", 443, 632}},
                 "game knobs");
}

TEST_F(AwardPanelTest, CentresOnTheVisibleAreaAndCorrectsForShowAllOnly) {
    struct Case {
        int w, h;
        platform::StageScaleMode mode;
        Spot background, panel;
    };
    // A 360 x 750 device shows 720 units at scale 0.5, so 750 / 0.5 = 1500 high, which leaves
    // (1500 - 1280) / 2 = 110 above the canvas. NoScale adds that 110 to y, while ShowAll leaves
    // it out. At 600 x 960 the scale is 0.75, the width 800, and the offset 40 goes to x.
    const std::vector<Case> cases = {
        // A tall screen: visible area 720 x 1500, shown on the centred canvas.
        {360, 750, platform::StageScaleMode::ShowAll, {"AwardBackground", 0, 0}, {"AwardPanel", 60, 190}},
        {360, 750, platform::StageScaleMode::NoScale, {"AwardBackground", 0, 110}, {"AwardPanel", 60, 300}},
        // A wide screen: visible area 800 x 1280.
        {600, 960, platform::StageScaleMode::ShowAll, {"AwardBackground", 0, 0}, {"AwardPanel", 60, 190}},
        {600, 960, platform::StageScaleMode::NoScale, {"AwardBackground", 40, 0}, {"AwardPanel", 100, 190}},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                                  platform::Stage::scaleModeName(c.mode);
        host_->setDevice(c.w, c.h);
        host_->stage().setScaleMode(c.mode);
        // The ratios do not follow setDevice by themselves here; they are computed again before
        // the panel is opened, or it would be laid out for the previous screen.
        PublicMethods::createRations(720, 1280, c.w, c.h);
        tasks_->store()->set("Clock", false);
        auto panel = open("Clock");
        expectLayout(*panel, {c.background, c.panel}, label);
        panel->deconstruct();
    }
}

TEST_F(AwardPanelTest, WithoutTheTaskPictureItSaysSoAtEachStepThatNeedsItAndBuildsTheRest) {
    for (int number : {1, 2}) {
        tasks_->store()->set("photo", false);
        calls_.clear();
        platform::LogCapture log;
        auto panel = open("photo", number);
        // Both numbers are tried because they take different layouts, the gift alone and the gift
        // with mark and digit; each reports the missing picture twice.
        EXPECT_EQ(log.count("[GIFT SYSTEM]: Task not found! Verify the naming of the tasks!"), 2) << number;
        EXPECT_TRUE(onDisk().get("photo").toBool());
        settle();
        tapPart(*panel, "AwardMoreGifts");
        EXPECT_EQ(calls_, std::vector<std::string>{"more"}) << number;
        panel->deconstruct();
    }
}

TEST_F(AwardPanelTest, AFolderWithoutAPartTheNumberNeedsClosesTheRecordedPanel) {
    struct Case {
        int number;
        std::string missing;
        bool shows;
    };
    // Number 1 needs the gift but no mark or digit, 2 needs the mark and "2", and 9 needs "3". The
    // last three cases drop a picture the number does not use, so the panel shows.
    const std::vector<Case> cases = {
        {1, "AwardGift", false}, {1, "AwardMoreGifts", false}, {2, "AwardX", false}, {2, "2", false},
        {9, "3", false},         {1, "AwardX", true},          {1, "3", true},       {2, "3", true},
    };
    int total = 0;
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.number) + " without " + c.missing;
        tasks_->store()->set("hair", false);
        calls_.clear();
        platform::LogCapture log;
        auto panel = open("hair", c.number, imagesOf(without(awardPictures(), c.missing)));
        // Added for the panels that do not show as well, because crediting comes before the check
        // of the pictures.
        total += c.number;
        EXPECT_EQ(onDisk().get("totalGifts").toInt(), total) << label;
        EXPECT_TRUE(onDisk().get("hair").toBool()) << label;
        const std::string line = "[GIFT SYSTEM]: Image missing: " + c.missing + " : cant show Award Panel";
        EXPECT_EQ(log.contains(line), !c.shows) << label;
        EXPECT_EQ(calls_.empty(), c.shows) << label;
        EXPECT_EQ(panel->part("AwardPanel") != nullptr, c.shows) << label;
        panel->deconstruct();
    }
}

TEST_F(AwardPanelTest, EachButtonCallsItsOwnCallbackAndNothingElseOnThePanelReacts) {
    struct Case {
        std::string key;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {{"AwardCloseBtn", {"close"}},
                                     {"AwardClaimRewardBtn", {"claim"}},
                                     {"AwardMoreGifts", {"more"}},
                                     {"AwardTitle", {}},
                                     {"AwardGift", {}},
                                     {"Awardfabdresses", {}},
                                     {"AwardBackground", {}}};
    // The list is replaced before the first open, since fabdresses has no picture in the usual set
    // and its tap needs a part to aim at.
    images_ = imagesOf([] {
        auto pictures = awardPictures();
        pictures.push_back({"Awardfabdresses", 320, 240});
        return pictures;
    }());
    for (const auto& c : cases) {
        tasks_->store()->set("fabdresses", false);
        calls_.clear();
        auto panel = open("fabdresses");
        settle();
        // The background's centre is (360, 640), between the task picture, which ends at 621, and
        // the gift, which starts at 648. That tap therefore lands on no button.
        tapPart(*panel, c.key);
        EXPECT_EQ(calls_, c.calls) << c.key;
        panel->deconstruct();
    }
}

TEST_F(AwardPanelTest, TheOpeningEffectTakesTapsWhileItCoversThePanel) {
    auto panel = open("Clock");
    // After 50 ms the effect is still running, and the tap on the close button must stop at it.
    // Once settle has let it end, the same tap gets through.
    host_->advance(50);
    tapPart(*panel, "AwardCloseBtn");
    EXPECT_TRUE(calls_.empty());
    settle();
    tapPart(*panel, "AwardCloseBtn");
    EXPECT_EQ(calls_, std::vector<std::string>{"close"});
}

TEST_F(AwardPanelTest, TakenDownNothingOfItRunsAndASecondTakeDownIsHarmless) {
    auto panel = open("Clock");
    // Read now, because the panel has no parts left to ask once it is taken down.
    const auto closeBounds = panel->part("AwardCloseBtn")->getBounds(&host_->stage());
    host_->advance(50);
    platform::LogCapture log;
    panel->deconstruct();
    panel->deconstruct();
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_FALSE(panel->opening());
    // The take down comes in the middle of the effect, so a tween left running would go on working
    // on a panel that is gone.
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    EXPECT_FALSE(log.contains("Force deconstruct"));
    // Still on the stage (the manager removes it), yet deaf.
    host_->advance(500);
    host_->tap(closeBounds.x + closeBounds.width / 2, closeBounds.y + closeBounds.height / 2);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(AwardPanelTest, ASecondPanelTakesOverTheSameImages) {
    auto first = open("Clock");
    settle();
    first->deconstruct();
    host_->stage().removeChild(first.get());
    auto second = open("hair", 2);
    for (const auto& record : images_) {
        // These three are not used by a "hair" panel with number 2, so it has no part for them.
        if (record.name == "AwardClock" || record.name == "3" || record.name == "Awardstyling") continue;
        auto box = second->part(record.name);
        ASSERT_TRUE(box) << record.name;
        // A bitmap has one parent at a time, so building the second panel must move it out of the
        // first one's part. Its offset inside the new part has to be 0 for the part's position to
        // hold.
        EXPECT_EQ(record.image->parent(), box.get()) << record.name;
        EXPECT_DOUBLE_EQ(record.image->x(), 0) << record.name;
        EXPECT_DOUBLE_EQ(record.image->y(), 0) << record.name;
    }
    // Taking over also works while the first is still up: the first is left with empty parts.
    auto third = open("photo", 1);
    EXPECT_EQ(second->part("AwardPanel")->numChildren(), 0);
    // Taking down the older panel must not pull the images out of the newer one, which is using
    // the same bitmaps by now.
    second->deconstruct();
    auto panelImage = third->part("AwardPanel")->getChildAt(0);
    EXPECT_EQ(panelImage->parent(), third->part("AwardPanel").get());
    EXPECT_DOUBLE_EQ(third->part("AwardPanel")->width(), 600);
    settle();
    tapPart(*third, "AwardClaimRewardBtn");
    EXPECT_EQ(calls_, std::vector<std::string>{"claim"});
}

}  // namespace

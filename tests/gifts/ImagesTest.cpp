/*
 * Checks how pictures are loaded from a folder and how panels are fitted to a screen. The loader
 * tests point the shared app folder at a temporary directory, fill it with good, damaged and
 * misleading entries, and run the frame queue by hand to see when the finished list arrives. The
 * remaining tests cover the screen ratios and the layout knobs, which are static values shared by
 * the whole test process. Each test that changes such shared state has to put it back, or later
 * tests would start from its leftovers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gift_system/assetsManagement/AssetManager.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/device/AppFolder.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/time/FrameQueue.h"

using gift_system::assetsManagement::AssetManager;
using gift_system::assetsManagement::ImageList;
using gift_system::utils::LayoutKnobs;
using gift_system::utils::PublicMethods;
namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zz-gift-images-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The app folder is shared by the process, so the old root is saved before it is replaced;
        // TearDown puts it back.
        previousRoot_ = platform::AppFolder::current().root();
        platform::AppFolder::current().setRoot(dir_.string());
        sink_ = platform::Log::addSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink writes to this fixture's log_, so it must be gone before the fixture is.
        platform::Log::removeSink(sink_);
        platform::AppFolder::current().setRoot(previousRoot_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A folder of pictures and other things a folder may hold.
    void makeFolder() {
        const fs::path folder = dir_ / "AssetsQuelm";
        // Creates a directory whose name ends like a picture's, so a loader that looked at names
        // alone would try to decode it. The valid picture put inside it must not be found either,
        // as subfolders are not searched.
        fs::create_directories(folder / "nested.png");
        // The two pictures differ in size, 4 x 3 and 5 x 2, so a test can tell which one sits
        // under a key and can work out the pixels used.
        platform::BitmapData red(4, 3, true, 0xFFFF0000);
        platform::BitmapData blue(5, 2, false, 0xFF0000FF);
        writeBytes(folder / "TaskPanel.PNG", red.encodePng());
        writeBytes(folder / "AwardGift.png", red.encodePng());
        writeBytes(folder / "Photo.JPG", blue.encodeJpeg());
        writeBytes(folder / "hair.v2.jpeg", blue.encodeJpeg());
        // Passes the check by name but is too short to be a picture, so it fails only when its
        // turn to be decoded comes.
        writeBytes(folder / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
        writeBytes(folder / "notes.txt", {'h', 'i'});
        writeBytes(folder / "png", {'x'});
        writeBytes(folder / "nested.png" / "inner.png", red.encodePng());
    }

    // Loads a folder, running frames (the jobs spread over them) until the list comes.
    ImageList load(const std::string& folder, int& calls, int* frames = nullptr) {
        ImageList got;
        AssetManager loader;
        loader.init(
            [&](const ImageList& list) {
                ++calls;
                got = list;
            },
            folder);
        // The callback refers to locals of this function, so the queue is drained before
        // returning. The count stays 0 if the list came from within init() itself.
        int ran = 0;
        while (platform::FrameQueue::runOne()) ++ran;
        if (frames) *frames = ran;
        return got;
    }

    fs::path dir_;
    std::string previousRoot_;
    int sink_ = 0;
    std::vector<std::string> log_;
};

TEST_F(ImageLoaderTest, KeepsEveryPngAndJpegOfTheFolderKeyedUpToTheFirstDotInListingOrder) {
    makeFolder();
    int calls = 0;
    const auto images = load("AssetsQuelm", calls);
    EXPECT_EQ(calls, 1);
    std::vector<std::string> keys;
    for (const auto& record : images) {
        keys.push_back(record.name);
        ASSERT_NE(record.image, nullptr);
        EXPECT_TRUE(record.image->smoothing());
    }
    // Sorted by name; the text file, the extension-less file, the folder and the damaged picture are left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"AwardGift", "Photo", "TaskPanel", "hair"}));
    // Names sort by character code, capitals first, so hair comes after TaskPanel. Index 1 is
    // therefore Photo, the blue picture 5 wide, and index 2 is TaskPanel, the red one 3 high.
    EXPECT_EQ(images[1].image->bitmapData()->width(), 5);
    EXPECT_EQ(images[2].image->bitmapData()->height(), 3);
}

TEST_F(ImageLoaderTest, PicturesLoadOneAFrameWhileTheGameRuns_TheListComesWithTheLast) {
    makeFolder();
    int calls = 0;
    ImageList got;
    AssetManager loader;
    loader.init(
        [&](const ImageList& list) {
            ++calls;
            got = list;
        },
        "AssetsQuelm");
    // Five picture files (the damaged one among them): five frames, one file each.
    EXPECT_EQ(platform::FrameQueue::pending(), 5u);
    // Each frame takes exactly one job, so 4, 3, 2, 1 and 0 remain. The callback count is checked
    // before each step, which proves that the list arrives within the fifth frame and not earlier.
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(calls, 0) << frame;
        ASSERT_TRUE(platform::FrameQueue::runOne());
        EXPECT_EQ(platform::FrameQueue::pending(), std::size_t(5 - frame));
    }
    EXPECT_EQ(calls, 1);
    // Five files were tried and the damaged one dropped out, so it cost a frame but adds no entry.
    EXPECT_EQ(got.size(), 4u);
    EXPECT_FALSE(platform::FrameQueue::runOne());
}

TEST_F(ImageLoaderTest, DamagedPictureIsLoggedAndSkippedAndTheListStillComesOnce) {
    makeFolder();
    int calls = 0;
    (void)load("AssetsQuelm", calls);
    EXPECT_EQ(calls, 1);
    int mentions = 0;
    for (const auto& line : log_) {
        if (line.find("broken.png") != std::string::npos) {
            ++mentions;
            // Searching backwards from position 0 can match only at the start of the line, so this
            // tests for the prefix.
            EXPECT_EQ(line.rfind(std::string(AssetManager::LOG_PREFIX), 0), 0u) << line;
        }
    }
    EXPECT_EQ(mentions, 1);
}

TEST_F(ImageLoaderTest, PicturesPastTheFolderBudgetAreSkippedWithTheirLogLine) {
    makeFolder();
    // Room for the first two pictures in listing order (4 x 3 and 5 x 2 pixels), not the third.
    platform::AppFolder::current().setPictureBudget(22);
    int calls = 0;
    const auto images = load("AssetsQuelm", calls);
    // Restored before the checks, because the budget belongs to the shared app folder and would
    // otherwise limit later tests.
    platform::AppFolder::current().setPictureBudget(platform::AppFolder::FOLDER_PICTURE_BUDGET);
    EXPECT_EQ(calls, 1);
    std::vector<std::string> keys;
    for (const auto& record : images) keys.push_back(record.name);
    EXPECT_EQ(keys, (std::vector<std::string>{"AwardGift", "Photo"}));
    int skipped = 0;
    for (const auto& line : log_) {
        if (line.find("budget") != std::string::npos) {
            ++skipped;
            EXPECT_EQ(line.rfind(std::string(AssetManager::LOG_PREFIX) + "Image skipped", 0), 0u) << line;
        }
    }
    EXPECT_EQ(skipped, 3) << "TaskPanel.PNG, broken.png and hair.v2.jpeg: the budget is spent";
}

TEST_F(ImageLoaderTest, MissingEmptyOrEscapingFolderGivesAnEmptyListAtOnce) {
    fs::create_directories(dir_ / "Empty");
    for (const std::string folder : {"NoSuchFolder", "Empty", "../..", ""}) {
        // frames starts at -1, so the 0 expected below must have been written by load() and cannot
        // be a leftover.
        int calls = 0, frames = -1;
        const auto images = load(folder, calls, &frames);
        EXPECT_EQ(calls, 1) << folder;
        EXPECT_EQ(frames, 0) << folder;  // at once, no frame waited for
        EXPECT_TRUE(images.empty()) << folder;
    }
}

TEST(ImageNames, ExtensionsInAnyCaseAndKeysUpToTheFirstDot) {
    struct Case {
        const char* file;
        bool image;
        const char* key;
    };
    // The two functions look at different dots. The last extension decides whether a file is a
    // picture, so photo.png.bak is not one; the key ends at the first dot, so a.b.c.png becomes a.
    // A name without a dot is its own key and no picture.
    const Case cases[] = {
        {"TaskPanel.png", true, "TaskPanel"}, {"TaskPanel.PNG", true, "TaskPanel"}, {"a.JpEg", true, "a"},
        {"x.jpg", true, "x"},                 {"2.png", true, "2"},                 {"a.b.c.png", true, "a"},
        {"notes.txt", false, "notes"},        {"png", false, "png"},                {"a.gif", false, "a"},
        {"photo.png.bak", false, "photo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetManager::isImageFile(c.file), c.image) << c.file;
        EXPECT_EQ(AssetManager::keyOf(c.file), c.key) << c.file;
    }
}

TEST(ScreenRatios, FollowTheScreenAgainstTheCanvas) {
    struct Case {
        int screenW, screenH;
        double ratio, wr, hr;
        bool byWidth;
        double showAllDx, showAllDy;
    };
    // The ratio is the smaller of width / 720 and height / 1280. For 600 x 960 these are 0.833 and
    // 0.75, so 0.75 is used and the visible area is 600 / 0.75 = 800 by 1280. Being 80 wider than
    // the canvas, it gives a show-all shift of (720 - 800) / 2 = -40.
    const Case cases[] = {
        {720, 1280, 1.0, 720, 1280, false, 0, 0},
        {540, 960, 0.75, 720, 1280, false, 0, 0},
        {360, 750, 0.5, 720, 1500, false, 0, -110},
        {600, 960, 0.75, 800, 1280, true, -40, 0},
    };
    for (const auto& c : cases) {
        auto stage = platform::make<platform::Stage>(c.screenW, c.screenH);
        PublicMethods::createRations(*stage);
        EXPECT_DOUBLE_EQ(PublicMethods::StageWidth, 720);
        EXPECT_DOUBLE_EQ(PublicMethods::StageHeight, 1280);
        EXPECT_DOUBLE_EQ(PublicMethods::ratio, c.ratio) << c.screenW << "x" << c.screenH;
        EXPECT_DOUBLE_EQ(PublicMethods::wr, c.wr);
        EXPECT_DOUBLE_EQ(PublicMethods::hr, c.hr);
        EXPECT_EQ(PublicMethods::arrangeByWidth, c.byWidth);

        // A part centred on the visible area, then moved onto the centred canvas in show-all mode only.
        auto part = platform::make<platform::Shape>();
        part->graphics().beginFill(0);
        part->graphics().drawRect(0, 0, 100, 200);
        PublicMethods::centre(*part);
        // Half the visible area less half the 100 x 200 part. For the 800 x 1280 case that is x =
        // 350 and y = 540; show-all then moves x to 310, which is the centre on a canvas 720 wide.
        const double x = c.wr / 2 - 50, y = c.hr / 2 - 100;
        EXPECT_DOUBLE_EQ(part->x(), x);
        EXPECT_DOUBLE_EQ(part->y(), y);
        stage->setScaleMode(platform::StageScaleMode::NoScale);
        // Without scaling the call must leave the part where it is. The show-all call below relies
        // on that, since it shifts the same part from its current position.
        PublicMethods::arrangeByWith(*part, *stage);
        EXPECT_DOUBLE_EQ(part->x(), x);
        EXPECT_DOUBLE_EQ(part->y(), y);
        stage->setScaleMode(platform::StageScaleMode::ShowAll);
        PublicMethods::arrangeByWith(*part, *stage);
        EXPECT_DOUBLE_EQ(part->x(), x + c.showAllDx);
        EXPECT_DOUBLE_EQ(part->y(), y + c.showAllDy);
    }
    // The ratios are static, so the design size is set again to keep the last table row from
    // leaking into other tests.
    PublicMethods::createRations(720, 1280, 720, 1280);
}

TEST(ScreenRatios, DegenerateSizesKeepTheDesignCanvas) {
    // A screen of zero size would give a ratio of 0 and a division by it for the visible area; the
    // design values are expected instead.
    PublicMethods::createRations(720, 1280, 0, 0);
    EXPECT_DOUBLE_EQ(PublicMethods::ratio, 1.0);
    EXPECT_DOUBLE_EQ(PublicMethods::wr, 720);
    EXPECT_DOUBLE_EQ(PublicMethods::hr, 1280);
}

class LayoutKnobsTest : public ::testing::Test {
protected:
    // Knobs are static and keep their values between tests, so they are cleared on both sides:
    // before, against leftovers from elsewhere, and after, for whatever runs next.
    void SetUp() override { LayoutKnobs::reset(); }
    void TearDown() override { LayoutKnobs::reset(); }
};

TEST_F(LayoutKnobsTest, NeverSetKnobsGiveNoOffsetAndTheDefaultPercentages) {
    EXPECT_FALSE(LayoutKnobs::task.BackgroundPoz);
    EXPECT_FALSE(LayoutKnobs::award.XPoz);
    EXPECT_FALSE(LayoutKnobs::reward.myPanelPoz);
    EXPECT_DOUBLE_EQ(LayoutKnobs::percentOr(LayoutKnobs::task.TitlePoz, LayoutKnobs::TITLE_PERCENT), 25);
    EXPECT_DOUBLE_EQ(LayoutKnobs::percentOr(LayoutKnobs::award.TitlePoz, LayoutKnobs::TITLE_PERCENT), 25);
    EXPECT_DOUBLE_EQ(LayoutKnobs::percentOr(LayoutKnobs::task.SliderMaskPoz, LayoutKnobs::MASK_PERCENT), 100);
    EXPECT_DOUBLE_EQ(LayoutKnobs::percentOr(LayoutKnobs::reward.ImagePercent, LayoutKnobs::IMAGE_PERCENT), 100);
    // With no gap set, the list uses a quarter of the first item's size: 120 / 4 = 30.
    EXPECT_DOUBLE_EQ(LayoutKnobs::sliderGap(120), 30);
    EXPECT_DOUBLE_EQ(LayoutKnobs::offsetOf(LayoutKnobs::task.CloseBtnPoz).moveX, 0);
}

TEST_F(LayoutKnobsTest, SettersWithoutArgumentsStoreTheirDefaults) {
    LayoutKnobs::CHANGE_TASK_BackgroundPoz();
    LayoutKnobs::CHANGE_TASK_TitlePoz();
    // A setter called without arguments still marks its knob as set. That is why the slider gap
    // ends up as 0 here, whereas an untouched knob would give 30.
    LayoutKnobs::CHANGE_TASK_SliderPoz();
    LayoutKnobs::CHANGE_TASK_MaskSliderPoz();
    LayoutKnobs::CHANGE_AWARD_NumberPoz();
    LayoutKnobs::CHANGE_REWARD_ImagePoz();
    ASSERT_TRUE(LayoutKnobs::task.BackgroundPoz);
    EXPECT_DOUBLE_EQ(LayoutKnobs::task.BackgroundPoz->moveX, 0);
    EXPECT_DOUBLE_EQ(LayoutKnobs::task.BackgroundPoz->moveY, 0);
    EXPECT_DOUBLE_EQ(LayoutKnobs::task.TitlePoz->percent, 25);
    EXPECT_DOUBLE_EQ(LayoutKnobs::task.SliderMaskPoz->percent, 100);
    EXPECT_DOUBLE_EQ(LayoutKnobs::reward.ImagePercent->percent, 100);
    ASSERT_TRUE(LayoutKnobs::award.NumberPoz);
    // A list gap set to 0 means no gap, not the quarter of the first item.
    EXPECT_DOUBLE_EQ(LayoutKnobs::sliderGap(120), 0);
}

TEST_F(LayoutKnobsTest, TheGamesSettingsLandOnTheirPanelsAndHoldUntilChanged) {
    LayoutKnobs::CHANGE_TASK_SliderPoz(10);
    LayoutKnobs::CHANGE_TASK_CloseBtnPoz(-25, 35);
    LayoutKnobs::CHANGE_TASK_TitlePoz(22);
    LayoutKnobs::CHANGE_AWARD_CloseBtnPoz(-25, 35);
    LayoutKnobs::CHANGE_AWARD_TitlePoz(25);
    LayoutKnobs::CHANGE_AWARD_TaskAwardPoz(0, 10);
    LayoutKnobs::CHANGE_REWARD_ImagePoz(80);
    LayoutKnobs::CHANGE_CHOOSE_REWARD_GiftPoz(-25, 200);
    LayoutKnobs::CHANGE_REWARD_PanelPoz(0, 90);
    EXPECT_DOUBLE_EQ(LayoutKnobs::sliderGap(120), 10);
    EXPECT_DOUBLE_EQ(LayoutKnobs::task.CloseBtnPoz->moveX, -25);
    EXPECT_DOUBLE_EQ(LayoutKnobs::task.CloseBtnPoz->moveY, 35);
    // The fallback of 25 is ignored because the knob is set, so the stored 22 comes back.
    EXPECT_DOUBLE_EQ(LayoutKnobs::percentOr(LayoutKnobs::task.TitlePoz, 25), 22);
    EXPECT_DOUBLE_EQ(LayoutKnobs::award.CloseBtnPoz->moveY, 35);
    EXPECT_DOUBLE_EQ(LayoutKnobs::award.TitlePoz->percent, 25);
    EXPECT_DOUBLE_EQ(LayoutKnobs::award.TaskAwardPoz->moveY, 10);
    EXPECT_DOUBLE_EQ(LayoutKnobs::reward.ImagePercent->percent, 80);
    EXPECT_DOUBLE_EQ(LayoutKnobs::chooseReward.GiftsPoz->moveX, -25);
    EXPECT_DOUBLE_EQ(LayoutKnobs::chooseReward.GiftsPoz->moveY, 200);
    // Some setters and fields carry different names: PanelPoz fills myPanelPoz, ImagePoz fills
    // ImagePercent, and the chooser's GiftPoz fills GiftsPoz.
    EXPECT_DOUBLE_EQ(LayoutKnobs::reward.myPanelPoz->moveY, 90);
    // The other knobs stay unset.
    EXPECT_FALSE(LayoutKnobs::task.PannelPoz);
    EXPECT_FALSE(LayoutKnobs::award.ClaimRewardBtnPoz);
    EXPECT_FALSE(LayoutKnobs::award.MoreGiftsBtnPoz);
    // The award has a GiftPoz of its own, which must stay empty although the chooser's setter of
    // the same name was called above.
    EXPECT_FALSE(LayoutKnobs::award.GiftPoz);
    EXPECT_FALSE(LayoutKnobs::chooseReward.BackgroundPoz);
    EXPECT_FALSE(LayoutKnobs::reward.BackgroundPoz);
    // A second call replaces the stored offset and does not add to it: -25 becomes 3, not -22.
    LayoutKnobs::CHANGE_TASK_CloseBtnPoz(3, 4);
    EXPECT_DOUBLE_EQ(LayoutKnobs::task.CloseBtnPoz->moveX, 3);
}

}  // namespace

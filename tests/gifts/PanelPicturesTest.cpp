/*
 * Loads the panel pictures from the "app" folder beside the test executable through AssetManager
 * and checks the list it hands over. Both tests point the shared AppFolder at that folder, call
 * init, run the FrameQueue until it is empty and put the old root back before they look at any
 * picture. The list arrives through the init callback, so it is only complete once the queue has
 * been drained. The first test checks names and counts, the second checks sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gift_system/assetsManagement/AssetManager.h"
#include "platform/time/FrameQueue.h"
#include "platform/device/AppFolder.h"

using gift_system::assetsManagement::AssetManager;
using gift_system::assetsManagement::ImageList;
namespace fs = std::filesystem;

namespace {

// Every key the four gift panels look up.
std::vector<std::string> panelKeys() {
    // Each task name gives three keys, such as "hair", "hairOk" and "Awardhair", so five tasks add
    // 15 keys to the 19 fixed ones, 34 in all.
    const std::vector<std::string> tasks{"styling", "hair", "fabdresses", "photo", "musicfloor"};
    std::vector<std::string> keys{"TaskBackground", "TaskPanel", "TaskTitle", "TaskCloseBtn",
                                  "AwardBackground", "AwardPanel", "AwardTitle", "AwardCloseBtn",
                                  "AwardClaimRewardBtn", "AwardMoreGifts", "AwardGift", "AwardX", "2", "3",
                                  "AwardClock", "ChoseRewardBackground", "ChoseRewardGifts", "RewardBackground",
                                  "RewardPanel"};
    for (const auto& task : tasks) {
        keys.push_back(task);
        keys.push_back(task + "Ok");
        keys.push_back("Award" + task);
    }
    return keys;
}

TEST(PanelPictures, TheBuiltApplicationFolderHoldsEveryPanelPictureOnceAndEachDecodes) {
    const fs::path app = fs::read_symlink("/proc/self/exe").parent_path() / "app";
    ASSERT_TRUE(fs::is_directory(app / "AssetsQuelm")) << "the build draws them into " << app;
    auto& folder = platform::AppFolder::current();
    const std::string previous = folder.root();
    folder.setRoot(app.string());
    ImageList images;
    int calls = 0;
    AssetManager loader;
    loader.init(
        [&](const ImageList& list) {
            ++calls;
            // The list is copied because the checks read it long after this callback has returned.
            images = list;
        },
        "AssetsQuelm");
    while (platform::FrameQueue::runOne()) {
    }
    // The folder object is shared by the whole process, so its root goes back before any check
    // runs.
    folder.setRoot(previous);

    EXPECT_EQ(calls, 1);
    // A multiset keeps repeated names, so a count of 1 rules out a missing picture and a
    // duplicated one alike.
    std::multiset<std::string> loaded;
    for (const auto& record : images) {
        loaded.insert(record.name);
        EXPECT_GT(record.image->bitmapData()->width(), 0);
    }
    for (const auto& key : panelKeys()) EXPECT_EQ(loaded.count(key), 1u) << key;
    // Nothing in the folder failed to decode: every picture file made it into the list.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(app / "AssetsQuelm")) {
        if (entry.is_regular_file() && AssetManager::isImageFile(entry.path().filename().string())) ++files;
    }
    EXPECT_EQ(images.size(), files);
}

TEST(PanelPictures, BackgroundsFillTheCanvasAndPanelsFitInsideIt) {
    const fs::path app = fs::read_symlink("/proc/self/exe").parent_path() / "app";
    auto& folder = platform::AppFolder::current();
    const std::string previous = folder.root();
    folder.setRoot(app.string());
    ImageList images;
    AssetManager loader;
    loader.init([&](const ImageList& list) { images = list; }, "AssetsQuelm");
    while (platform::FrameQueue::runOne()) {
    }  // one picture a frame
    folder.setRoot(previous);
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(images.empty());
    for (const auto& record : images) {
        const auto& data = *record.image->bitmapData();
        if (record.name.find("Background") != std::string::npos) {
            EXPECT_EQ(data.width(), 720) << record.name;
            EXPECT_EQ(data.height(), 1280) << record.name;
        } else {
            EXPECT_LE(data.width(), 680) << record.name;
            EXPECT_LE(data.height(), 1000) << record.name;
        }
    }
}

}  // namespace

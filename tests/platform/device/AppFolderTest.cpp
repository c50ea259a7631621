#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/AppFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
// A small application folder: root/AssetsQuelm with two pictures, a sub-folder and a secret outside.
class AppFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::path(::testing::TempDir()) / ("zz-app-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "root/AssetsQuelm/sub");
        std::ofstream(base_ / "root/AssetsQuelm/b.png") << "B";
        std::ofstream(base_ / "root/AssetsQuelm/a.jpg") << "AA";
        std::ofstream(base_ / "secret.txt") << "outside";
        fs::create_symlink(base_ / "secret.txt", base_ / "root/AssetsQuelm/link.txt");
        folder_.setRoot((base_ / "root").string());
    }
    void TearDown() override { fs::remove_all(base_); }
    fs::path base_;
    AppFolder folder_;
};
}  // namespace

TEST_F(AppFolderTest, ListsFilesOnlySortedAndReadsThemWhole) {
    EXPECT_TRUE(folder_.isDirectory("AssetsQuelm"));
    EXPECT_FALSE(folder_.isDirectory("AssetsQuelm/a.jpg"));
    EXPECT_FALSE(folder_.isDirectory("Missing"));
    auto files = folder_.listFiles("AssetsQuelm");
    // The link points outside the root, but it is listed by name; reading it is refused.
    EXPECT_EQ(files, (std::vector<std::string>{"a.jpg", "b.png", "link.txt"}));
    auto bytes = folder_.readFile("AssetsQuelm/a.jpg");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 2u);
    EXPECT_TRUE(folder_.listFiles("Missing").empty());
}

TEST_F(AppFolderTest, NothingLeavesTheRoot) {
    for (const char* path : {"../secret.txt", "AssetsQuelm/../../secret.txt", "/etc/passwd", "AssetsQuelm/link.txt"}) {
        EXPECT_FALSE(folder_.readFile(path).has_value()) << path;
    }
    EXPECT_FALSE(folder_.isDirectory(".."));
    EXPECT_FALSE(appVersion().empty());
}

/*
 * Checks read access to an application folder that must not reach beyond its root, and the limits
 * on pictures loaded from it. The fixture builds a small tree on disk with a file outside the root
 * and a link to it. The picture test adds real PNG files and bare headers, then loads them in a
 * fixed order, because each successful load uses up part of its folder's pixel budget.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/device/AppFolder.h"
#include "platform/display/BitmapData.h"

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
        // The link lies inside the root while its target does not, so a check of the path's text
        // alone would let it through.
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
    // Four ways out: a direct step up, a step up after a valid folder, an absolute path and a
    // link.
    for (const char* path : {"../secret.txt", "AssetsQuelm/../../secret.txt", "/etc/passwd", "AssetsQuelm/link.txt"}) {
        EXPECT_FALSE(folder_.readFile(path).has_value()) << path;
    }
    EXPECT_FALSE(folder_.isDirectory(".."));
    EXPECT_FALSE(appVersion().empty());
}

namespace {

// A PNG whose header claims a size; its pixel data is missing, so only the header is there to read.
std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    // The CRC-32 that PNG uses, worked out bit by bit. The expression 0u - (c & 1u) is all ones
    // when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
    auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores its integers with the highest byte first, whatever the order of the machine.
    auto be = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The five bytes after the size are bit depth 8, colour type 6 (RGBA), then compression,
    // filter and interlace at 0. With two 4-byte sizes that makes the 13 bytes announced as the
    // chunk length; the checksum also covers the type name.
    std::string ihdr = "IHDR" + be(w) + be(h) + std::string{8, 6, 0, 0, 0};
    // The start of a data chunk, where the header ends.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + ihdr + be(crc(ihdr)) + be(100) + "IDAT";
}

void writePng(const fs::path& file, int w, int h) {
    BitmapData picture(w, h, false, 0xFF3366CC);
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test goes on.
    ASSERT_TRUE(picture.savePng(file.string()));
}

}  // namespace

TEST_F(AppFolderTest, Pictures_OverTheCapOrTheFolderBudget_AreRefusedFromTheirHeader) {
    fs::create_directories(base_ / "root/Big");
    fs::create_directories(base_ / "root/Other");
    std::ofstream(base_ / "root/Big/huge.png", std::ios::binary) << pngHeaderOnly(8192, 8192);
    // One pixel over the side limit, while its area is small, so only the side check can refuse
    // it.
    std::ofstream(base_ / "root/Big/wide.png", std::ios::binary) << pngHeaderOnly(4097, 16);
    // Both sides are exactly at the limit and pass, but the area of 16777216 pixels is over the
    // budget.
    std::ofstream(base_ / "root/Big/many.png", std::ios::binary) << pngHeaderOnly(4096, 4096);
    writePng(base_ / "root/Big/one.png", 40, 40);
    writePng(base_ / "root/Big/two.png", 40, 40);
    writePng(base_ / "root/Other/three.png", 40, 40);
    folder_.setPictureBudget(3000);
    struct Case {
        const char* path;
        bool loads;
        const char* mentions;
    };
    // The order matters: one.png takes 40 x 40 = 1600 of the 3000 pixels, which leaves 1400, so
    // two.png of the same size is refused.
    const Case cases[] = {
        {"Big/huge.png", false, "8192 x 8192 is larger than 4096 pixels a side"},
        {"Big/wide.png", false, "4097 x 16 is larger than 4096 pixels a side"},
        {"Big/many.png", false, "more than 3000 pixels"},
        {"Big/one.png", true, ""},
        {"Big/two.png", false, "budget leaves 1400"},
        {"Other/three.png", true, ""},  // each folder has a budget of its own
        {"Big/missing.png", false, "cannot be read"},
        {"AssetsQuelm/b.png", false, "not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ImageError error;
        auto picture = folder_.readPicture(c.path, &error);
        EXPECT_EQ(picture != nullptr, c.loads) << error.message;
        // An empty text is found in any message, so the cases that load pass here whatever the
        // message holds.
        EXPECT_NE(error.message.find(c.mentions), std::string::npos) << error.message;
    }
    // Only the picture that loaded is counted; the refused ones cost nothing.
    EXPECT_EQ(folder_.picturePixels("Big"), 1600u);
    EXPECT_EQ(folder_.picturePixels("Other"), 1600u);
    // With the default budget and caps, a picture the size of a phone screen loads.
    AppFolder fresh;
    fresh.setRoot((base_ / "root").string());
    writePng(base_ / "root/Big/screen.png", 1440, 3200);
    EXPECT_NE(fresh.readPicture("Big/screen.png"), nullptr);
}

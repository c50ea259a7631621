/*
 * Saves one picture twice through a folder-backed gallery, expects two different files, reads the
 * second back at its original size, and checks that an unusable folder gives false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/Gallery.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(GalleryFolder, EachPictureGetsANewJpegAndFailuresAreReported) {
    fs::path dir = fs::path(::testing::TempDir()) / ("zz-gallery-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    FolderGallery gallery(dir.string());
    BitmapData picture(72, 128, false, 0xFFFF66AA);
    ASSERT_TRUE(gallery.addBitmap(picture));
    std::string first = gallery.lastPath();
    ASSERT_TRUE(gallery.addBitmap(picture));
    EXPECT_NE(gallery.lastPath(), first);
    auto back = BitmapData::loadFile(gallery.lastPath());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 72);
    EXPECT_EQ(back->height(), 128);

    // A plain file stands where a folder is needed, so nothing can be created below it and the
    // save must fail.
    fs::path blocked = dir / "not-a-folder";
    { std::ofstream(blocked.string()) << "x"; }
    FolderGallery broken((blocked / "inside").string());
    EXPECT_FALSE(broken.addBitmap(picture));
    fs::remove_all(dir);
}

/*
 * Checks BitmapData's pixel access, filling, copying and disposal, and its PNG and JPEG encoding
 * and decoding. A generated gradient goes out through an encoder, comes back through decode and is
 * compared channel by channel, with a tolerance for rounding and for JPEG loss. Other tests hand
 * decode cut, damaged or oversized input and expect a null picture together with a message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "platform/display/BitmapData.h"

using namespace platform;

namespace {

// A small picture with a gradient of colours and alphas, to round-trip through the codecs.
std::shared_ptr<BitmapData> testPicture(bool transparent) {
    auto bd = std::make_shared<BitmapData>(32, 24, transparent, 0);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
            // A transparent picture is opaque in rows 0 to 11 and has alpha 0x80 below, so one
            // round trip covers both kinds of pixel.
            std::uint32_t a = transparent ? (y < 12 ? 0xFF : 0x80) : 0xFF;
            // Red reaches at most 31 x 8 = 248 and green 23 x 10 = 230, so neither spills into the
            // channel above it.
            bd->setPixel32(x, y, (a << 24) | (std::uint32_t(x * 8) << 16) | (std::uint32_t(y * 10) << 8) | 0x40);
        }
    }
    return bd;
}

// Gives the largest difference among the four 8-bit channels: 0x80FF0000 against 0x80FE0003 gives
// 3. The casts to int come before the subtraction because unsigned values would wrap below zero.
int channelDiff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return worst;
}

// Taking ints lets a list mix character literals with values such as 0xFF without a narrowing
// error.
std::vector<std::uint8_t> u8(std::initializer_list<int> v) {
    std::vector<std::uint8_t> out;
    for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
    return out;
}

}  // namespace

TEST(BitmapDataPixels, ReadBackUnpremultipliedAndZeroWhenTransparent) {
    struct Case {
        bool transparent;
        std::uint32_t written;
        std::uint32_t read32;
    };
    const Case cases[] = {
        {true, 0x00FF0000, 0x00000000},    // fully transparent reads 0 whatever its colour
        {true, 0xFF336699, 0xFF336699},    // opaque exactly
        {true, 0x80FF0000, 0x80FF0000},    // half red survives premultiplication
        {false, 0x10336699, 0xFF336699},   // an opaque picture ignores alpha
    };
    for (const auto& c : cases) {
        BitmapData bd(4, 4, c.transparent, 0);
        bd.setPixel32(1, 2, c.written);
        // Multiplying a colour by its alpha and dividing it out again can round by one step, hence
        // the tolerance of 1.
        EXPECT_LE(channelDiff(bd.getPixel32(1, 2), c.read32), 1) << std::hex << c.written;
        EXPECT_EQ(bd.getPixel(1, 2), bd.getPixel32(1, 2) & 0xFFFFFF);
    }
}

TEST(BitmapDataPixels, FillColourAndOutOfRangeAccess) {
    BitmapData white(3, 3);
    EXPECT_EQ(white.getPixel32(0, 0), 0xFFFFFFFFu);
    BitmapData clear(3, 3, true, 0x00000000);
    EXPECT_EQ(clear.getPixel32(2, 2), 0u);
    // The fill colour has alpha 0, yet an opaque picture must read back with 0xFF.
    BitmapData opaque(3, 3, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF123456u);
    // -1 and 3 are the nearest columns outside a width of 3; both read as 0 although the picture
    // is white.
    EXPECT_EQ(white.getPixel32(-1, 0), 0u);
    EXPECT_EQ(white.getPixel32(3, 0), 0u);
    white.setPixel32(99, 99, 0xFF000000);  // ignored, no crash
}

TEST(BitmapDataPixels, SizesAreClampedNeverZero) {
    struct Case { int w, h, ew, eh; };
    // Each row holds the size asked for and then the size expected; a side that is already valid,
    // such as the 7, stays as it is.
    const Case cases[] = {{0, 0, 1, 1}, {-5, 7, 1, 7}, {BitmapData::MAX_DIMENSION + 10, 2, BitmapData::MAX_DIMENSION, 2}};
    for (const auto& c : cases) {
        BitmapData bd(c.w, c.h, true, 0);
        EXPECT_EQ(bd.width(), c.ew);
        EXPECT_EQ(bd.height(), c.eh);
    }
}

TEST(BitmapDataPixels, FillRectCloneAndDispose) {
    BitmapData bd(10, 10, true, 0);
    // The rectangle is x, y, width, height and covers 2 to 4 both ways, so (4, 4) is the last
    // pixel inside and (5, 5) the first outside.
    bd.fillRect({2, 2, 3, 3}, 0xFF00FF00);
    EXPECT_EQ(bd.getPixel32(2, 2), 0xFF00FF00u);
    EXPECT_EQ(bd.getPixel32(4, 4), 0xFF00FF00u);
    EXPECT_EQ(bd.getPixel32(5, 5), 0u);
    bd.fillRect({-100, -100, 1000, 1000}, 0x40FFFFFF);  // clipped to the picture
    auto copy = bd.clone();
    // Writing to the original after the clone shows whether the copy has pixels of its own.
    bd.setPixel32(0, 0, 0xFF000000);
    EXPECT_LE(channelDiff(copy->getPixel32(0, 0), 0x40FFFFFF), 2);
    bd.dispose();
    EXPECT_EQ(bd.surface(), nullptr);
    EXPECT_EQ(bd.getPixel32(0, 0), 0u);
    bd.fillRect({0, 0, 5, 5}, 0xFF000000);  // harmless after dispose
    EXPECT_TRUE(bd.encodePng().empty());
}

TEST(BitmapDataCodec, PngRoundTripKeepsPixelsAndAlpha) {
    auto src = testPicture(true);
    auto bytes = src->encodePng();
    ASSERT_GT(bytes.size(), 8u);
    ImageError error;
    auto back = BitmapData::decode(bytes, &error);
    ASSERT_TRUE(back) << error.message;
    EXPECT_EQ(back->width(), 32);
    EXPECT_EQ(back->height(), 24);
    EXPECT_TRUE(back->transparent());
    // Rows 0, 5 and 10 are opaque, 15 and 20 half transparent, so the samples cover both halves of
    // the picture.
    for (int y = 0; y < 24; y += 5) {
        for (int x = 0; x < 32; x += 7) EXPECT_LE(channelDiff(back->getPixel32(x, y), src->getPixel32(x, y)), 2);
    }
}

TEST(BitmapDataCodec, JpegRoundTripIsCloseAndQualityChangesSize) {
    auto src = testPicture(false);
    auto high = src->encodeJpeg(95);
    auto low = src->encodeJpeg(5);
    ASSERT_FALSE(high.empty());
    ASSERT_FALSE(low.empty());
    EXPECT_LT(low.size(), high.size());
    ImageError error;
    auto back = BitmapData::decode(high, &error);
    ASSERT_TRUE(back) << error.message;
    EXPECT_FALSE(back->transparent());
    EXPECT_EQ(back->width(), 32);
    EXPECT_LE(channelDiff(back->getPixel32(16, 12), src->getPixel32(16, 12)), 24);
    // JPEG carries no alpha, so a decoded picture has to be opaque.
    EXPECT_EQ(back->getPixel32(3, 3) >> 24, 0xFFu);
}

TEST(BitmapDataCodec, BadInputIsAnErrorNotACrash) {
    auto png = testPicture(true)->encodePng();
    auto jpeg = testPicture(false)->encodeJpeg(80);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The cut files keep a valid signature, so they get past a check of the first bytes and must
    // fail later in decoding.
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", u8({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {"gif signature", u8({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0})},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"jpeg signature only", u8({0xFF, 0xD8, 0xFF})},
        {"truncated jpeg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
    };
    // Damaged image data inside a well-formed PNG header.
    auto damaged = png;
    // The first 40 bytes stay intact and with them the signature and the IHDR chunk, 8 + 25 = 33
    // bytes. The last 20 stay too, which spares the 12-byte IEND chunk.
    for (std::size_t i = 40; i < damaged.size() - 20; i += 3) damaged[i] ^= 0x5A;
    cases.push_back({"damaged png", damaged});
    for (const auto& c : cases) {
        ImageError error;
        EXPECT_EQ(BitmapData::decode(c.bytes, &error), nullptr) << c.what;
        EXPECT_FALSE(error.message.empty()) << c.what;
        EXPECT_EQ(BitmapData::decode(c.bytes), nullptr) << c.what;  // no error holder: still fine
    }
}

TEST(BitmapDataCodec, HugeDeclaredPngIsRefused) {
    // Signature and an IHDR claiming 100000 x 100000 RGBA (the CRC is right, so only the size can fail).
    std::vector<std::uint8_t> bytes = u8({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                           0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0, 8, 6, 0, 0, 0});
    std::uint32_t crc = 0xFFFFFFFFu;
    // A PNG chunk's CRC covers its type and data but not its length, so it starts at byte 12,
    // after the 8-byte signature and the 4-byte length.
    for (std::size_t i = 12; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // PNG stores numbers with the highest byte first.
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<std::uint8_t>(crc >> s));
    ImageError error;
    EXPECT_EQ(BitmapData::decode(bytes, &error), nullptr);
    EXPECT_FALSE(error.message.empty());
}

TEST(BitmapDataCodec, SaveAndLoadFileByContentNotName) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zz-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "picture.jpg").string();  // a PNG under a misleading name
    ASSERT_TRUE(testPicture(true)->savePng(path));
    ImageError error;
    auto back = BitmapData::loadFile(path, &error);
    ASSERT_TRUE(back) << error.message;
    EXPECT_EQ(back->width(), 32);
    EXPECT_EQ(BitmapData::loadFile((dir / "missing.png").string(), &error), nullptr);
    // The message has to name the file that could not be loaded.
    EXPECT_NE(error.message.find("missing.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

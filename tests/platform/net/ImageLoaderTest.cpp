#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/net/CompletionQueue.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ImageLoader.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
// A content server over a folder holding one real picture and one fake.
class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zz-img-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        BitmapData picture(30, 20, false, 0xFF3366CC);
        ASSERT_TRUE(picture.savePng((root_ / "icon.png").string()));
        std::ofstream(root_ / "fake.png") << "<html>not a picture</html>";
        ContentServerProcess::Options options;
        options.root = root_.string();
        options.testRoutes = true;
        ASSERT_TRUE(server_.start(options));
    }
    void TearDown() override {
        server_.stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void watch(ImageLoader& loader) {
        loader.addEventListener(Event::COMPLETE, Listener([this] { log_.push_back("complete"); }));
        loader.addEventListener(IOErrorEvent::IO_ERROR,
                                Listener([this](IOErrorEvent& e) { log_.push_back("ioError:" + std::to_string(e.errorID())); }));
    }
    bool ended() const { return !log_.empty(); }

    fs::path root_;
    ContentServerProcess server_;
    CompletionQueue queue_;
    HttpClient client_{queue_.executor()};
    std::vector<std::string> log_;
};
}  // namespace

TEST_F(ImageLoaderTest, LoadsAPictureIntoASmoothedBitmap) {
    auto loader = make<ImageLoader>(&client_);
    watch(*loader);
    loader->load(server_.url("/icon.png"));
    ASSERT_TRUE(queue_.runUntil([&] { return ended(); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"complete"}));
    ASSERT_NE(loader->content(), nullptr);
    EXPECT_TRUE(loader->content()->smoothing());
    EXPECT_EQ(loader->bitmapData()->width(), 30);
    EXPECT_EQ(loader->bitmapData()->getPixel(5, 5), 0x3366CCu);
}

TEST_F(ImageLoaderTest, GarbageMissingAndRefusedAreErrorsNotCrashes) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {{"/fake.png", "ioError:2124"}, {"/missing.png", "ioError:2032"}, {"/__test/status?code=500", "ioError:2032"}};
    for (const auto& c : cases) {
        log_.clear();
        auto loader = make<ImageLoader>(&client_);
        watch(*loader);
        loader->load(server_.url(c.path));
        ASSERT_TRUE(queue_.runUntil([&] { return ended(); })) << c.path;
        EXPECT_EQ(log_, (std::vector<std::string>{c.expected})) << c.path;
        EXPECT_EQ(loader->content(), nullptr);
    }
}

TEST_F(ImageLoaderTest, ClosedOrReplacedLoadTouchesNothing) {
    auto loader = make<ImageLoader>(&client_);
    watch(*loader);
    loader->load(server_.url("/__test/slow?ms=300"));
    loader->load(server_.url("/icon.png"));  // replaces the slow one
    ASSERT_TRUE(queue_.runUntil([&] { return ended(); }));
    queue_.runUntil([] { return false; }, std::chrono::milliseconds(400));  // let the slow answer arrive too
    EXPECT_EQ(log_, (std::vector<std::string>{"complete"}));
    log_.clear();
    loader->load(server_.url("/icon.png"));
    loader->close();
    queue_.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(log_.empty());
}

TEST_F(ImageLoaderTest, BytesInHandAreDecodedAsPngOrJpegOnly) {
    auto loader = make<ImageLoader>(&client_);
    watch(*loader);
    BitmapData picture(8, 8, true, 0x80FF0000);
    loader->loadBytes(picture.encodeJpeg(90));
    EXPECT_EQ(log_, (std::vector<std::string>{"complete"}));
    log_.clear();
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    loader->loadBytes(std::vector<std::uint8_t>(svg.begin(), svg.end()));
    EXPECT_EQ(log_, (std::vector<std::string>{"ioError:2124"}));
    EXPECT_EQ(loader->content(), nullptr);
}

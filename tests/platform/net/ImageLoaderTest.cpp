/*
 * Loads pictures through an image loader and checks the events it sends and the bitmap it ends up
 * with. The fixture serves a temporary folder on loopback and routes the client's completions
 * through a queue that the tests run by hand; listeners turn each complete or error event into a
 * line in a shared log. A test attaches the listeners, starts a load, runs the queue until the log
 * has an entry, then inspects log and content. The progress test swaps in a small server that
 * holds back part of the body until told to go on.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/net/CompletionQueue.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/ProgressEvent.h"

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
        // Has a picture's name but HTML inside, so the download succeeds and only decoding can
        // fail.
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
    // Must be called on each new loader before its load starts, or the result is never logged and
    // the wait for ended() runs out.
    void watch(ImageLoader& loader) {
        loader.addEventListener(Event::COMPLETE, Listener([this] { log_.push_back("complete"); }));
        loader.addEventListener(IOErrorEvent::IO_ERROR,
                                Listener([this](IOErrorEvent& e) { log_.push_back("ioError:" + std::to_string(e.errorID())); }));
    }
    // True after either outcome, so log_ has to be cleared before waiting for another load in the
    // same test.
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
    // getPixel leaves out the alpha byte: the 0xFF3366CC painted in SetUp reads back as 0x3366CC.
    EXPECT_EQ(loader->bitmapData()->getPixel(5, 5), 0x3366CCu);
}

// The two numbers tell the failures apart: 2124 when bytes arrived but were no picture, 2032 when
// the request itself failed.
TEST_F(ImageLoaderTest, GarbageMissingAndRefusedAreErrorsNotCrashes) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {{"/fake.png", "ioError:2124"}, {"/missing.png", "ioError:2032"}, {"/__test/status?code=500", "ioError:2032"}};
    for (const auto& c : cases) {
        // Without this the previous case's entry would make ended() true at once and the new load
        // would not be waited for.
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
    // The predicate never holds, so the queue runs for the full 400 ms, longer than the 300 ms
    // asked of the slow route. A late answer from the replaced load would then add a second log
    // entry.
    queue_.runUntil([] { return false; }, std::chrono::milliseconds(400));  // let the slow answer arrive too
    EXPECT_EQ(log_, (std::vector<std::string>{"complete"}));
    log_.clear();
    loader->load(server_.url("/icon.png"));
    // Closed before the queue runs again, so neither a complete nor an error event may follow.
    loader->close();
    queue_.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(log_.empty());
}

TEST_F(ImageLoaderTest, BytesInHandAreDecodedAsPngOrJpegOnly) {
    auto loader = make<ImageLoader>(&client_);
    watch(*loader);
    BitmapData picture(8, 8, true, 0x80FF0000);
    loader->loadBytes(picture.encodeJpeg(90));
    // Checked without running the queue: loadBytes has to send its event before it returns.
    EXPECT_EQ(log_, (std::vector<std::string>{"complete"}));
    log_.clear();
    // A valid image format, but not one the loader accepts, so it fails with the same number as
    // garbage.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    loader->loadBytes(std::vector<std::uint8_t>(svg.begin(), svg.end()));
    EXPECT_EQ(log_, (std::vector<std::string>{"ioError:2124"}));
    // The same loader completed a picture just before; the failed load must not leave that one in
    // place.
    EXPECT_EQ(loader->content(), nullptr);
}

namespace {
// A one-shot HTTP server on loopback that sends the first part of a body, then the rest only
// when told: the loader's progress in between can be watched without racing the network.
class SplitServer {
public:
    // Binds to port 0 to get a free port and listens before the constructor returns, so a client
    // may connect even before the thread reaches accept. The thread starts last, when the socket,
    // port and other members it uses are ready.
    SplitServer(std::vector<std::uint8_t> body, std::size_t firstPart) : body_(std::move(body)), first_(firstPart) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // Releases first so that a serve() still holding back the second part need not sit out its ten
    // seconds. The join comes before the socket and the members go away, since the thread uses
    // them.
    ~SplitServer() {
        release();
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/picture.png"; }
    // Sets the flag under the mutex so the waiting thread cannot miss it between its check and its
    // sleep. Calling it again, as the destructor does after the test, changes nothing.
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

private:
    // Handles one connection and then ends. MSG_NOSIGNAL makes a send to a client that has hung up
    // return an error instead of raising SIGPIPE, which would end the test process.
    void serve() {
        int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[2048];
        (void)::recv(client, buffer, sizeof buffer, 0);
        // Announces the full length before the first part goes out, which is how the loader can
        // know the total while most bytes are still missing.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(body_.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        (void)::send(client, body_.data(), first_, MSG_NOSIGNAL);
        {
            std::unique_lock lock(mutex_);
            // The predicate covers a release that came before the wait, and the time limit keeps a
            // forgotten one from blocking for good.
            cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
        }
        (void)::send(client, body_.data() + first_, body_.size() - first_, MSG_NOSIGNAL);
        ::close(client);
    }
    std::vector<std::uint8_t> body_;
    // Must not exceed the body's size: the length of the second part is an unsigned subtraction
    // and would wrap.
    std::size_t first_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};
}  // namespace

TEST_F(ImageLoaderTest, ReportsProgressAsTheBytesArrive_BeforeTheWholePicture) {
    BitmapData picture(64, 64, false, 0xFF3366CC);
    // Fills the picture with noise that PNG can hardly compress; one flat colour would shrink too
    // far to split. The products wrap at 32 bits and the OR forces full alpha: x=1, y=0 gives
    // 0x9E3779B1, stored as 0xFF3779B1.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel32(x, y, 0xFF000000u | static_cast<std::uint32_t>((x * 2654435761u) ^ (y * 40503u)));
    const auto path = (root_ / "noise.png").string();
    ASSERT_TRUE(picture.savePng(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure that splitting at 700 leaves a real second part, over 300 bytes.
    ASSERT_GT(bytes.size(), 1000u);
    SplitServer server(bytes, 700);

    auto loader = make<ImageLoader>(&client_);
    watch(*loader);
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    loader->addEventListener(ProgressEvent::PROGRESS,
                             Listener([&](ProgressEvent& e) { progress.emplace_back(e.bytesLoaded(), e.bytesTotal()); }));
    loader->load(server.url());
    ASSERT_TRUE(queue_.runUntil([&] { return !progress.empty(); }));
    // Only 700 bytes have been sent at this point, so the first report must show exactly those
    // against the full size.
    EXPECT_EQ(progress.front(), std::make_pair(std::size_t{700}, bytes.size()));
    EXPECT_TRUE(log_.empty());  // not complete yet
    server.release();
    ASSERT_TRUE(queue_.runUntil([&] { return ended(); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(progress.back(), std::make_pair(bytes.size(), bytes.size()));
    ASSERT_NE(loader->content(), nullptr);
}

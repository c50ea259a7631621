/*
 * Runs URLLoader against a local content server and checks which events it sends, in what order
 * and with what details. The fixture's listeners append those events to log_, and a test turns
 * queue_ until the newest entry is one that ends a load, so recording and waiting share that
 * vector. A scratch directory with one small XML file is the server's root, and the server's test
 * routes supply the redirect and the slow answer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/CompletionQueue.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HTTPStatusEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ProgressEvent.h"
#include "platform/net/SecurityErrorEvent.h"
#include "platform/net/URLLoader.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class URLLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zz-net-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The unnamed stream is closed at the end of this statement, so the 23 bytes are on disk
        // before the server starts.
        std::ofstream(root_ / "ads.xml") << "<ads><ad id=\"1\"/></ads>";
        ContentServerProcess::Options options;
        options.root = root_.string();
        options.testRoutes = true;
        ASSERT_TRUE(server_.start(options));
    }
    void TearDown() override {
        server_.stop();
        // With an error_code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Records every event of the loader as "type" or "type:detail".
    void watch(URLLoader& loader) {
        loader.addEventListener(HTTPStatusEvent::HTTP_STATUS, [this](Event& e) {
            log_.push_back("httpStatus:" + std::to_string(static_cast<HTTPStatusEvent&>(e).status()));
        });
        loader.addEventListener(ProgressEvent::PROGRESS, [this](Event& e) {
            log_.push_back("progress:" + std::to_string(static_cast<ProgressEvent&>(e).bytesLoaded()));
        });
        loader.addEventListener(Event::COMPLETE, [this](Event&) { log_.push_back("complete"); });
        loader.addEventListener(IOErrorEvent::IO_ERROR, [this](Event& e) {
            log_.push_back("ioError:" + std::to_string(static_cast<IOErrorEvent&>(e).errorID()));
        });
        loader.addEventListener(SecurityErrorEvent::SECURITY_ERROR, [this](Event& e) {
            log_.push_back("securityError:" + std::to_string(static_cast<SecurityErrorEvent&>(e).errorID()));
        });
    }
    // Only the newest entry counts, and the two error events are matched by prefix because an id
    // follows. An empty log has not ended.
    bool ended() const {
        return !log_.empty() && (log_.back() == "complete" || log_.back().rfind("ioError", 0) == 0 ||
                                 log_.back().rfind("securityError", 0) == 0);
    }

    fs::path root_;
    ContentServerProcess server_;
    CompletionQueue queue_;
    // The client takes its executor from queue_, so queue_ must be declared first; in the reverse
    // order of destruction the client then goes before the queue.
    HttpClient client_{queue_.executor()};
    std::vector<std::string> log_;
};

TEST_F(URLLoaderTest, Load_DispatchesStatusProgressComplete_AndHoldsTheData) {
    auto loader = make<URLLoader>(&client_);
    watch(*loader);
    loader->load(URLRequest(server_.url("/ads.xml")));
    EXPECT_TRUE(loader->loading());
    ASSERT_TRUE(queue_.runUntil([&] { return ended(); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"httpStatus:200", "progress:23", "complete"}));
    EXPECT_EQ(loader->data(), "<ads><ad id=\"1\"/></ads>");
    EXPECT_EQ(loader->bytes().size(), 23u);
    EXPECT_FALSE(loader->loading());
}

TEST_F(URLLoaderTest, Failures_DispatchStatusThenTheirErrorEvent) {
    struct Case {
        std::string url;
        std::vector<std::string> events;
    };
    // A status event is expected even where no server answered, with status 0. The redirect
    // reports its own 302 before the refusal of the file: target, and the empty URL ends in an I/O
    // error, not a security error.
    const Case cases[] = {
        {server_.url("/missing.xml"), {"httpStatus:404", "ioError:2032"}},
        {server_.url("/__test/redirect?to=file:///etc/passwd"), {"httpStatus:302", "securityError:2048"}},
        {"file:///etc/passwd", {"httpStatus:0", "securityError:2048"}},
        {"", {"httpStatus:0", "ioError:2032"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Without this, ended() would be true at once from the previous case's last entry.
        log_.clear();
        auto loader = make<URLLoader>(&client_);
        watch(*loader);
        loader->load(c.url);
        ASSERT_TRUE(queue_.runUntil([&] { return ended(); }));
        EXPECT_EQ(log_, c.events);
    }
}

TEST_F(URLLoaderTest, IdleTimeoutOfTheRequest_EndsInIOError) {
    auto loader = make<URLLoader>(&client_);
    watch(*loader);
    URLRequest request(server_.url("/__test/slow?ms=20000"));
    // The limit of 200 is far below the 20000 asked of the route, so the timeout comes first.
    request.setIdleTimeout(200);
    loader->load(request);
    ASSERT_TRUE(queue_.runUntil([&] { return ended(); }));
    EXPECT_EQ(log_.back(), "ioError:2032");
}

TEST_F(URLLoaderTest, CloseOrDestruction_MeansNoFurtherEvents) {
    auto closed = make<URLLoader>(&client_);
    auto dropped = make<URLLoader>(&client_);
    auto witness = make<URLLoader>(&client_);
    watch(*closed);
    watch(*dropped);
    closed->load(server_.url("/ads.xml"));
    dropped->load(server_.url("/ads.xml"));
    closed->close();
    dropped.reset();
    bool witnessDone = false;
    // ended() is no use here because log_ must stay empty. The unwatched witness, started last,
    // shows that the queue is delivering completions, and drain() then lets stray events of the
    // other two reach log_.
    witness->addEventListener(Event::COMPLETE, [&] { witnessDone = true; });
    witness->load(server_.url("/ads.xml"));
    ASSERT_TRUE(queue_.runUntil([&] { return witnessDone; }));
    queue_.drain();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(client_.pending(), 0u);
}

TEST_F(URLLoaderTest, LoadWhileLoading_ReplacesTheFirstLoad) {
    auto loader = make<URLLoader>(&client_);
    watch(*loader);
    loader->load(server_.url("/__test/slow?ms=20000"));
    loader->load(server_.url("/ads.xml"));
    ASSERT_TRUE(queue_.runUntil([&] { return ended(); }));
    // Late events of the replaced load would be appended here, before the comparison that allows
    // just one sequence.
    queue_.drain();
    EXPECT_EQ(log_, (std::vector<std::string>{"httpStatus:200", "progress:23", "complete"}));
}

}  // namespace

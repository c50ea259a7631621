/*
 * Runs an HTTP client against a real content server on loopback and checks what its handlers
 * report. The fixture fills a temporary folder, starts the server over it and gives the client a
 * completion queue that advances only when the test thread runs or drains it. Handlers write into
 * an Outcome, so a test starts a request, runs the queue until the Outcome is done, then compares
 * the recorded order, status and body. Because delivery waits for the queue, a test can also
 * cancel, count or destroy things between an answer's arrival and its delivery.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/CompletionQueue.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// What one request reported, in order.
struct Outcome {
    // Handler names in call order, so a repeated or misplaced callback shows up when the whole
    // list is compared.
    std::vector<std::string> order;
    int status = -1;
    std::optional<HttpClient::Response> response;
    std::optional<HttpClient::Error> error;
    // A status alone does not finish a request; it takes a response or an error.
    [[nodiscard]] bool done() const { return response || error; }
};

// The handlers hold a reference to out, so the Outcome must stay at the same address until the
// request has ended or been cancelled.
HttpClient::Handlers record(Outcome& out) {
    HttpClient::Handlers h;
    h.onStatus = [&out](int status) {
        out.order.push_back("status");
        out.status = status;
    };
    h.onComplete = [&out](HttpClient::Response& r) {
        out.order.push_back("complete");
        // The response arrives by non-const reference, which lets the body be moved out rather
        // than copied.
        out.response = std::move(r);
    };
    h.onError = [&out](const HttpClient::Error& e) {
        out.order.push_back("error");
        out.error = e;
    };
    return h;
}

// A port nothing listens on: bound once, then closed.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port stays zero from the initialiser, so bind picks a free one and getsockname reads it
    // back.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // In and out: getsockname takes the buffer size here and overwrites it with the size it used.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters
        // in place.
        char pattern[] = "/tmp/zz-net-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the server starts.
        std::ofstream(root_ / "hello.txt") << "hello, world";
        std::ofstream bin(root_ / "data.bin", std::ios::binary);
        for (int i = 0; i < 256; ++i) bin.put(static_cast<char>(i));
        // Closed by hand because bin would otherwise stay open, perhaps with unflushed bytes,
        // until SetUp returns.
        bin.close();
        ContentServerProcess::Options options;
        options.root = root_.string();
        options.testRoutes = true;
        ASSERT_TRUE(server_.start(options)) << "content-server must be built next to the test binary";
    }
    // The server stops before its folder is deleted. The error_code overload keeps a failed
    // removal from throwing out of the teardown.
    void TearDown() override {
        server_.stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Turns the asynchronous get into a blocking call by running the queue until the Outcome is
    // done. It uses EXPECT because ASSERT cannot return from a function with a result; callers
    // therefore check for a response or an error before reading it.
    Outcome fetch(const std::string& url, HttpClient::Options options = HttpClient::Options()) {
        Outcome out;
        client_.get(url, record(out), options);
        EXPECT_TRUE(queue_.runUntil([&] { return out.done(); })) << url;
        return out;
    }

    fs::path root_;
    ContentServerProcess server_;
    CompletionQueue queue_;
    // Declared after queue_, so it is destroyed first and the queue outlives the client that posts
    // to it.
    HttpClient client_{queue_.executor()};
};

TEST_F(HttpClientTest, Get_DeliversTextAndBytesAfterStatus) {
    Outcome text = fetch(server_.url("/hello.txt"));
    ASSERT_TRUE(text.response);
    EXPECT_EQ(text.order, (std::vector<std::string>{"status", "complete"}));
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.response->text(), "hello, world");
    EXPECT_EQ(text.response->finalUrl, server_.url("/hello.txt"));

    Outcome bytes = fetch(server_.url("/data.bin"));
    ASSERT_TRUE(bytes.response);
    ASSERT_EQ(bytes.response->body.size(), 256u);
    // Byte i must read back as i, for example 200 at index 200, which fails if the body is treated
    // as text or as signed characters anywhere on the way.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes.response->body[i], i);
}

// Five hops is the highest count that still succeeds; the failure table below asks for six and
// expects an error. The final URL is the redirect target, not the address first requested.
TEST_F(HttpClientTest, Redirects_UpToFive_AreFollowedToTheFinalUrl) {
    Outcome out = fetch(server_.url("/__test/redirect?hops=5&to=/hello.txt"));
    ASSERT_TRUE(out.response);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.response->text(), "hello, world");
    EXPECT_EQ(out.response->finalUrl, server_.url("/hello.txt"));
}

TEST_F(HttpClientTest, Failures_EachReportStatusThenOneError) {
    // Zero as the idle limit must not end a request: the total-time row passes idle 0 with total
    // 200 and expects the message about the total.
    auto limits = [](int idle, int total, std::size_t cap) {
        HttpClient::Options o;
        o.idleTimeoutMs = idle;
        o.totalTimeoutMs = total;
        o.maxBodyBytes = cap;
        return o;
    };
    const HttpClient::Options plain;
    struct Case {
        const char* name;
        std::string url;
        HttpClient::Options options;
        HttpClient::ErrorKind kind;
        int errorId;
        // The status expected both from the status handler and inside the error. It is 0 where no
        // HTTP answer came, 302 where a redirect was not followed, and 200 where the body outgrew
        // its cap.
        int status;
        // Searched for within the error text, so the rest of the wording may change.
        const char* fragment;
    };
    using K = HttpClient::ErrorKind;
    // The timing rows isolate one limit each: the slow route is asked for 20000 ms, so with idle
    // 200 and total 30000 only the idle limit can come first. The cap rows ask for 100000 bytes
    // against 1024, once chunked, where no length is announced up front and the cap has to be
    // applied while reading.
    const Case cases[] = {
        {"missing file", server_.url("/nope.txt"), plain, K::IO, 2032, 404, "HTTP status 404"},
        {"server error", server_.url("/__test/status?code=500"), plain, K::IO, 2032, 500, "HTTP status 500"},
        {"redirect to file:", server_.url("/__test/redirect?to=file:///etc/passwd"), plain, K::Security, 2048, 302,
         "scheme other than http"},
        {"six redirects", server_.url("/__test/redirect?hops=6&to=/hello.txt"), plain, K::IO,
         2032, 302, "redirects"},
        {"idle past the limit", server_.url("/__test/slow?ms=20000"), limits(200, 30000, 1024), K::IO, 2032, 0,
         "no bytes for 200 ms"},
        {"total time past the limit", server_.url("/__test/slow?ms=20000"), limits(0, 200, 1024), K::IO, 2032, 0,
         "within 200 ms"},
        {"body over the cap", server_.url("/__test/bytes?n=100000"), limits(0, 30000, 1024), K::IO, 2032, 200,
         "larger than 1024 bytes"},
        {"chunked body over the cap", server_.url("/__test/bytes?n=100000&chunked=1"), limits(0, 30000, 1024), K::IO,
         2032, 200, "larger than 1024 bytes"},
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/", plain, K::IO, 2032, 0,
         "stream error"},
        {"file scheme", "file:///etc/passwd", plain, K::Security, 2048, 0, "scheme 'file'"},
        {"ftp scheme", "ftp://127.0.0.1/x", plain, K::Security, 2048, 0, "scheme 'ftp'"},
        {"no scheme", "hello.txt", plain, K::IO, 2032, 0, "malformed URL"},
        {"empty", "", plain, K::IO, 2032, 0, "malformed URL"},
        {"space inside", server_.url("/a b"), plain, K::IO, 2032, 0, "malformed URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = fetch(c.url, c.options);
        // Fatal, since the lines below dereference the error; one missing error ends the whole
        // loop.
        ASSERT_TRUE(out.error);
        // Even a URL rejected before any connection, such as the empty one, reports a status
        // first, with the value 0.
        EXPECT_EQ(out.order, (std::vector<std::string>{"status", "error"}));
        EXPECT_EQ(out.error->kind, c.kind);
        EXPECT_EQ(out.error->errorId, c.errorId);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.error->status, c.status);
        EXPECT_NE(out.error->text.find(c.fragment), std::string::npos) << out.error->text;
    }
}

// Body sizes run from 0 to 3900 in steps of 100, so a swapped answer shows as a wrong size.
// Request 0 also proves that an empty body still completes.
TEST_F(HttpClientTest, ManyRequestsInFlight_EachGetsItsOwnBody) {
    constexpr int N = 40;
    // Sized once, because the handlers refer to its elements and growing the vector would move
    // them.
    std::vector<Outcome> outs(N);
    for (int i = 0; i < N; ++i) client_.get(server_.url("/__test/bytes?n=" + std::to_string(i * 100)), record(outs[i]));
    // Holds however fast the server answers: a request stays pending until the queue delivers it,
    // and nothing has run the queue yet.
    EXPECT_EQ(client_.pending(), static_cast<std::size_t>(N));
    ASSERT_TRUE(queue_.runUntil([&] {
        for (auto& o : outs)
            if (!o.done()) return false;
        return true;
    }));
    for (int i = 0; i < N; ++i) {
        ASSERT_TRUE(outs[i].response) << i;
        EXPECT_EQ(outs[i].response->body.size(), static_cast<std::size_t>(i * 100));
    }
    EXPECT_EQ(client_.pending(), 0u);
}

// The offline error still travels through the queue, as fetch waits for it there.
TEST_F(HttpClientTest, Offline_FailsAtOnceUntilSwitchedBack) {
    client_.setOffline(true);
    Outcome off = fetch(server_.url("/hello.txt"));
    ASSERT_TRUE(off.error);
    EXPECT_EQ(off.error->errorId, 2032);
    EXPECT_NE(off.error->text.find("offline"), std::string::npos);
    client_.setOffline(false);
    EXPECT_TRUE(fetch(server_.url("/hello.txt")).response);
}

TEST_F(HttpClientTest, ARequestWaitingOutItsStartDelay_CountsAsNeitherPendingNorInFlight_OfflineItFailsWhenDue) {
    for (const bool offline : {false, true}) {
        client_.setOffline(offline);
        Outcome later;
        HttpClient::Options o;
        o.startDelayMs = 300;
        // Taken before get, so the measured time cannot come out shorter than the delay.
        const auto started = std::chrono::steady_clock::now();
        client_.get(server_.url("/hello.txt"), record(later), o);
        EXPECT_EQ(client_.pending(), 0u) << offline;
        EXPECT_EQ(client_.inFlight(), 0u) << offline;
        ASSERT_TRUE(queue_.runUntil([&] { return later.done(); }));
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300)) << offline;
        // Exactly one of the two is set: a response when online, an error when offline.
        EXPECT_EQ(static_cast<bool>(later.response), !offline);
        EXPECT_EQ(static_cast<bool>(later.error), offline);
    }
    client_.setOffline(false);
}

TEST_F(HttpClientTest, Cancel_WhileRunning_DeliversNothing) {
    Outcome cancelled, other;
    auto id = client_.get(server_.url("/__test/slow?ms=20000"), record(cancelled));
    client_.cancel(id);
    // Serves as a marker: once it is done the queue has demonstrably run, and the cancelled
    // request had its chance to report.
    client_.get(server_.url("/hello.txt"), record(other));
    ASSERT_TRUE(queue_.runUntil([&] { return other.done(); }));
    queue_.drain();
    EXPECT_TRUE(cancelled.order.empty());
    EXPECT_EQ(client_.pending(), 0u);
}

TEST_F(HttpClientTest, Cancel_AfterTheAnswerIsQueued_DeliversNothing) {
    Outcome out;
    auto id = client_.get(server_.url("/hello.txt"), record(out));
    // Wait without running the queue: the completion is queued but not yet delivered.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (queue_.size() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(queue_.size(), 1u);
    // The answer is already in the queue, so cancelling must also silence what drain would run
    // next.
    client_.cancel(id);
    queue_.drain();
    EXPECT_TRUE(out.order.empty());
}

TEST_F(HttpClientTest, InFlightCountsOnlyWhatIsStillOnTheNetwork_AndCancelAllDropsEverything) {
    Outcome slow, quick;
    client_.get(server_.url("/__test/slow?ms=20000"), record(slow));
    client_.get(server_.url("/hello.txt"), record(quick));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (queue_.size() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(queue_.size(), 1u);
    EXPECT_EQ(client_.pending(), 2u);
    // Pending counts both until delivery, while inFlight drops as soon as an answer is queued: 2
    // against 1 here.
    EXPECT_EQ(client_.inFlight(), 1u) << "the quick answer is queued, the slow one still out";
    client_.cancelAll();
    EXPECT_EQ(client_.pending(), 0u);
    EXPECT_EQ(client_.inFlight(), 0u);
    queue_.drain();
    EXPECT_TRUE(slow.order.empty());
    EXPECT_TRUE(quick.order.empty());
}

TEST_F(HttpClientTest, CancelFromTheStatusHandler_StopsTheCompletion) {
    Outcome out;
    // Captured by reference because get returns the id only after the handler is built. The
    // handler runs later, from the queue, when the id is set.
    HttpClient::RequestId id = 0;
    auto handlers = record(out);
    // A copy of the recorder, taken before onStatus is replaced, so the new handler can still
    // record.
    auto recordStatus = handlers.onStatus;
    handlers.onStatus = [&, recordStatus](int status) {
        recordStatus(status);
        client_.cancel(id);
    };
    id = client_.get(server_.url("/hello.txt"), handlers);
    // Waits for the first entry rather than done(), which would never become true once the
    // completion is cancelled.
    ASSERT_TRUE(queue_.runUntil([&] { return !out.order.empty(); }));
    queue_.drain();
    EXPECT_EQ(out.order, (std::vector<std::string>{"status"}));
}

TEST_F(HttpClientTest, DestroyingTheClient_WithRequestsInFlight_DeliversNothing) {
    Outcome out;
    {
        HttpClient local(queue_.executor());
        local.get(server_.url("/__test/slow?ms=20000"), record(out));
        local.get(server_.url("/hello.txt"), record(out));
    }
    // The queue outlives the local client, so anything it left behind would run here and write to
    // out.
    queue_.drain();
    EXPECT_TRUE(out.order.empty());
}

// Needs no fixture: a file URL is refused without a server, yet the refusal still waits in the
// client's own queue.
TEST(HttpClientQueue, WithoutAnExecutor_CompletionsWaitInItsOwnQueue) {
    HttpClient client;
    Outcome out;
    client.get("file:///etc/passwd", record(out));
    EXPECT_TRUE(out.order.empty());  // never called back from inside get()
    ASSERT_TRUE(client.completions().runUntil([&] { return out.done(); }));
    EXPECT_EQ(out.order, (std::vector<std::string>{"status", "error"}));
}

}  // namespace

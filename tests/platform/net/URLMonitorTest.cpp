/*
 * Checks that URLMonitor tests an address repeatedly and reports its state through status events.
 * A fixture helper builds monitors with a short poll interval and a listener that appends event
 * codes to codes_, and the tests turn queue_ until the state or that log changes. The last test
 * needs no server: it switches platform support off and expects start() to leave the monitor idle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/CompletionQueue.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"
#include "platform/net/StatusEvent.h"
#include "platform/net/URLMonitor.h"

using namespace platform;

namespace {

class URLMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentServerProcess::Options options;
        options.testRoutes = true;
        // A fatal failure in SetUp makes the framework skip the test body, so no test polls a
        // server that did not start.
        ASSERT_TRUE(server_.start(options));
    }

    std::shared_ptr<URLMonitor> monitor(const std::string& url) {
        auto m = make<URLMonitor>(url, &client_);
        m->setPollInterval(20);
        m->setCheckTimeout(2000);
        m->addEventListener(StatusEvent::STATUS, [this](Event& e) { codes_.push_back(static_cast<StatusEvent&>(e).code()); });
        return m;
    }

    ContentServerProcess server_;
    CompletionQueue queue_;
    HttpClient client_{queue_.executor()};
    std::vector<std::string> codes_;
};

TEST_F(URLMonitorTest, BecomesAvailableAfterTheFirstCheck_AndUnavailableWhenTheServerStops) {
    auto m = monitor(server_.url("/"));
    EXPECT_FALSE(m->available());
    m->start();
    ASSERT_TRUE(queue_.runUntil([&] { return m->available(); }));
    EXPECT_EQ(codes_, (std::vector<std::string>{"Service.available"}));
    server_.stop();
    ASSERT_TRUE(queue_.runUntil([&] { return !m->available(); }));
    // However many polls ran in between, the log holds just the two changes: a check that finds
    // the same state again adds nothing.
    EXPECT_EQ(codes_, (std::vector<std::string>{"Service.available", "Service.unavailable"}));
}

TEST_F(URLMonitorTest, FirstCheck_ReportsWhatItFound) {
    struct Case {
        std::string path;
        const char* code;
    };
    // An answer alone is not enough: 404 and 503 count as unavailable, while a 204 and a redirect
    // that ends at a good page count as available.
    const Case cases[] = {
        {"/__test/status?code=204", "Service.available"},
        {"/__test/status?code=404", "Service.unavailable"},
        {"/__test/status?code=503", "Service.unavailable"},
        {"/__test/redirect?to=/", "Service.available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        codes_.clear();
        // A fresh monitor per case matters, since available() starts out false and a first result
        // of unavailable must still be reported.
        auto m = monitor(server_.url(c.path));
        m->start();
        ASSERT_TRUE(queue_.runUntil([&] { return !codes_.empty(); }));
        EXPECT_EQ(codes_, (std::vector<std::string>{c.code}));
        EXPECT_EQ(m->available(), std::string(c.code) == "Service.available");
    }
}

TEST_F(URLMonitorTest, Stop_CancelsThePendingCheck) {
    auto m = monitor(server_.url("/"));
    m->start();
    ASSERT_TRUE(queue_.runUntil([&] { return m->available(); }));
    m->stop();
    EXPECT_FALSE(m->running());
    // The queue is not turned after stop(), so the pending check has to be gone by the time stop()
    // returns.
    EXPECT_EQ(client_.pending(), 0u);
}

TEST(URLMonitorSupport, WhenThePlatformOffersNone_StartDoesNothing) {
    CompletionQueue queue;
    HttpClient client(queue.executor());
    URLMonitor::setPlatformSupported(false);
    EXPECT_FALSE(URLMonitor::isSupported());
    LogCapture log;
    auto m = make<URLMonitor>("http://127.0.0.1:1/", &client);
    m->start();
    EXPECT_FALSE(m->running());
    EXPECT_EQ(client.pending(), 0u);
    EXPECT_TRUE(log.contains("not supported"));
    // The flag is static and would carry over into later tests. The checks above are EXPECTs,
    // which do not leave the function, so this line is reached even when one fails.
    URLMonitor::setPlatformSupported(true);
    EXPECT_TRUE(URLMonitor::isSupported());
}

}  // namespace

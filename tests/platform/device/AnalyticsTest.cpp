/*
 * Follows analytics hits from the trackers into the shared outbox, which keeps them in memory,
 * appends each as a JSON line to a file and passes a URL to the collector if one is set. The later
 * tests make the append fail, through a full device and a file size limit, and expect dropped
 * lines to be counted while the program goes on. Outbox and client are process-wide, so the
 * fixture resets both before and after each test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/device/AnalyticsOutbox.h"
#include "platform/device/PageViewTracker.h"
#include "platform/host/HeadlessHost.h"

using namespace platform;

namespace {
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::path(::testing::TempDir()) / ("zz-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        AnalyticsOutbox::current().setFolder(folder_.string());
        AnalyticsOutbox::current().clear();
        AnalyticsClient::reset();
    }
    void TearDown() override {
        AnalyticsOutbox::current().setFolder("");
        // A collector set by a test captures that test's local vector by reference, so it must be
        // detached before another hit is reported.
        AnalyticsOutbox::current().setCollector("", nullptr);
        AnalyticsOutbox::current().clear();
        AnalyticsClient::reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};
}  // namespace

TEST_F(AnalyticsTest, EveryHitIsAJsonLineInTheOutboxAndSentWhenACollectorIsSet) {
    std::vector<std::string> sent;
    AnalyticsOutbox::current().setCollector("http://127.0.0.1:1/collect", [&](const std::string& u) { sent.push_back(u); });
    PageViewTracker general("UA-1");
    general.trackPageview("1.0.0/zar.udirarevedud");
    AnalyticsClient::start("UA-2");
    AnalyticsClient::start("UA-other");  // one client per process: the first property stays
    AnalyticsClient::defaultTracker().trackScreenView("zar.udirarevedud/village");
    AnalyticsClient::defaultTracker().trackEvent("Notifications", "Clicked", "Day 7");

    const auto& hits = AnalyticsOutbox::current().hits();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].propertyId, "UA-2");
    EXPECT_EQ(hits[2].label, "Day 7");

    std::ifstream in(folder_ / AnalyticsOutbox::FILE_NAME);
    std::vector<nlohmann::json> lines;
    // parse throws on a damaged line, so a hit spread over two lines would fail the test here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["t"], "pageview");
    EXPECT_EQ(lines[1]["page"], "zar.udirarevedud/village");
    EXPECT_EQ(lines[2]["ec"], "Notifications");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[2].find("&el=Day%207"), std::string::npos);
    // rfind with position 0 looks only at the start of the text, which makes this a prefix check.
    EXPECT_EQ(sent[2].rfind("http://127.0.0.1:1/collect?v=1&tid=UA-2", 0), 0u);
}

TEST_F(AnalyticsTest, ReportsBeforeTheClientStartsAreKept) {
    // No start call comes first: the default tracker must work without a property having been
    // chosen.
    AnalyticsClient::defaultTracker().trackException("boom", true);
    ASSERT_EQ(AnalyticsOutbox::current().hits().size(), 1u);
    EXPECT_TRUE(AnalyticsOutbox::current().hits()[0].fatal);
}

TEST_F(AnalyticsTest, AHitThatCannotBeAppendedIsDroppedWithALogLine) {
    // A full disk: the outbox file is the device that is always full.
    std::filesystem::create_directories(folder_);
    // Opening /dev/full succeeds, but writing to it fails with "no space left", so the failure
    // shows up at the write or flush and not at the open.
    std::filesystem::create_symlink("/dev/full", folder_ / AnalyticsOutbox::FILE_NAME);
    LogCapture log;
    AnalyticsClient::defaultTracker().trackEvent("Notifications", "Pushed");
    EXPECT_EQ(AnalyticsOutbox::current().dropped(), 1u);
    EXPECT_TRUE(log.contains("Analytics: a hit was dropped")) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(AnalyticsOutbox::current().hits().size(), 1u) << "the hit itself is still reported";
}

TEST_F(AnalyticsTest, AFileSizeLimitDropsHitsWithoutEndingTheGame) {
    std::filesystem::create_directories(folder_);
    // The size limit holds for a whole process and cannot be raised again without privileges, so
    // it is set in a child and the test runner keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As the runtime sets it up, then a limit the second line passes.
        platform::Options o;
        o.headless = true;
        o.quiet = true;
        o.dataDir = folder_.string();
        platform::HeadlessHost host(o);
        AnalyticsOutbox::current().setFolder(folder_.string());
        // Soft and hard limit are both 200 bytes. A write beyond it raises SIGXFSZ, whose default
        // action ends the process, so the child only reaches its exit if that signal is dealt
        // with. _exit then skips the test runner's own cleanup in the child.
        rlimit limit{200, 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 5; ++i) AnalyticsClient::defaultTracker().trackEvent("Notifications", "Pushed", std::to_string(i));
        ::_exit(AnalyticsOutbox::current().dropped() > 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Separates a child killed by a signal from one that finished; exit code 3 would mean that no
    // hit was dropped.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "some hits were dropped, none ended the run";
    // Whole lines only: every line left in the outbox reads as a hit.
    std::ifstream in(folder_ / AnalyticsOutbox::FILE_NAME);
    int lines = 0;
    // A line cut off at the limit would not be valid JSON. At least one hit fits in the 200 bytes,
    // and fewer than the five sent may remain.
    for (std::string line; std::getline(in, line); ++lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_GE(lines, 1);
    EXPECT_LT(lines, 5);
}

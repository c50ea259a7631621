#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/device/AnalyticsClient.h"
#include "platform/device/AnalyticsOutbox.h"
#include "platform/device/PageViewTracker.h"

using namespace platform;

namespace {
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("zz-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        AnalyticsOutbox::current().setFolder(folder_.string());
        AnalyticsOutbox::current().clear();
        AnalyticsClient::reset();
    }
    void TearDown() override {
        AnalyticsOutbox::current().setFolder("");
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
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["t"], "pageview");
    EXPECT_EQ(lines[1]["page"], "zar.udirarevedud/village");
    EXPECT_EQ(lines[2]["ec"], "Notifications");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[2].find("&el=Day%207"), std::string::npos);
    EXPECT_EQ(sent[2].rfind("http://127.0.0.1:1/collect?v=1&tid=UA-2", 0), 0u);
}

TEST_F(AnalyticsTest, ReportsBeforeTheClientStartsAreKept) {
    AnalyticsClient::defaultTracker().trackException("boom", true);
    ASSERT_EQ(AnalyticsOutbox::current().hits().size(), 1u);
    EXPECT_TRUE(AnalyticsOutbox::current().hits()[0].fatal);
}

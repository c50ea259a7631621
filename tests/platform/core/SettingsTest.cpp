#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/Settings.h"

using namespace platform;

namespace {
class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::current().reset(); }
};
}  // namespace

TEST_F(SettingsTest, DefaultsPointAtTheLocalServerAndFollowIt) {
    auto& s = Settings::current();
    EXPECT_EQ(s.get(Settings::REWARD_SERVER), Settings::DEFAULT_SERVER);
    EXPECT_EQ(s.get(Settings::AD_CONFIG_FOLDER), std::string(Settings::DEFAULT_SERVER) + "/VuviriZuzivezIDU/");
    s.set(Settings::PROMOTION_SERVER, "https://promo.example");
    s.setServer("http://127.0.0.1:9999/");
    EXPECT_EQ(s.get(Settings::REWARD_SERVER), "http://127.0.0.1:9999");
    EXPECT_EQ(s.get(Settings::GIFT_PROBE_PAGE), "http://127.0.0.1:9999/");
    EXPECT_EQ(s.get(Settings::PROMOTION_SERVER), "https://promo.example");  // set on its own: kept
    EXPECT_FALSE(s.flag(Settings::OFFLINE));
}

TEST_F(SettingsTest, FileOverridesAndBadFilesAreReported) {
    auto& s = Settings::current();
    std::string path = ::testing::TempDir() + "/zz-settings.json";
    {
        std::ofstream(path) << R"({"server": "http://127.0.0.1:1234", "offline": true, "picturesDir": "/tmp/pics"})";
    }
    EXPECT_EQ(s.loadFile(path), "");
    EXPECT_EQ(s.get(Settings::REWARD_SERVER), "http://127.0.0.1:1234");
    EXPECT_TRUE(s.flag(Settings::OFFLINE));
    EXPECT_EQ(s.get(Settings::PICTURES_DIR), "/tmp/pics");
    { std::ofstream(path) << "[1, 2"; }
    EXPECT_NE(s.loadFile(path), "");
    { std::ofstream(path) << R"({"dataDir": 5})"; }
    EXPECT_NE(s.loadFile(path).find("dataDir"), std::string::npos);
    EXPECT_EQ(s.loadFile(path + ".missing"), "");
    std::remove(path.c_str());
}

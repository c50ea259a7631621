/*
 * Checks the shared settings store: its defaults, its overrides from a JSON file, and how
 * addresses on the server follow a change of server. The tests fetch the store through
 * Settings::current(), change it and read values back by key; loadFile answers with an error text
 * that is empty on success. The store outlives a single test, so the fixture resets it afterwards
 * and the next test starts from the defaults again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before loadFile opens it.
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
    // A file that does not exist means no overrides and is not an error.
    EXPECT_EQ(s.loadFile(path + ".missing"), "");
    std::remove(path.c_str());
}

TEST_F(SettingsTest, DamagedSettingsFiles_AreClearErrorsAndChangeNothing) {
    const std::string path = ::testing::TempDir() + "zz-settings-damaged.json";
    const std::string folder = ::testing::TempDir() + "zz-settings-folder.json";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* what;
        std::string text;
        const char* mentions;
    };
    // The oversized case puts eight characters around MAX_FILE_BYTES letters, so it is valid JSON
    // that fails on size alone. The garbage case states its length of 10 because a plain literal
    // would end at the first zero byte.
    const Case cases[] = {
        {"nested 20000 deep", "{\"a\":" + std::string(20000, '[') + std::string(20000, ']') + "}", "nested deeper"},
        {"a record as a setting", R"({"dataDir": {"x": 1}})", "dataDir"},
        {"a server that is a number", R"({"server": 5})", "server"},
        {"a list at the top", "[1, 2]", "not a JSON object"},
        {"larger than the cap", "{\"a\":\"" + std::string(Settings::MAX_FILE_BYTES, 'x') + "\"}", "larger than"},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text; }
        auto& s = Settings::current();
        // Without this, a value left by the previous case could hide or fake a change made by this
        // one.
        s.reset();
        const std::string error = s.loadFile(path);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The error must stay short even when the input is huge, so it cannot simply quote the
        // file.
        EXPECT_LT(error.size(), 1024u);
        EXPECT_EQ(s.get(Settings::REWARD_SERVER), Settings::DEFAULT_SERVER);
    }
    EXPECT_NE(Settings::current().loadFile(folder).find("folder"), std::string::npos);
    std::remove(path.c_str());
    std::filesystem::remove_all(folder);
}

TEST_F(SettingsTest, AnAddressGivenAsAPath_StaysOnTheServerOfTheRun) {
    auto& s = Settings::current();
    // The path is kept as a path and joined to the server in force when it is read, which is why
    // the setServer below changes the result.
    s.set(Settings::AD_CONFIG_FOLDER, "/ads-try/custom/");
    EXPECT_EQ(s.get(Settings::AD_CONFIG_FOLDER), std::string(Settings::DEFAULT_SERVER) + "/ads-try/custom/");
    s.setServer("http://127.0.0.1:4321");
    EXPECT_EQ(s.get(Settings::AD_CONFIG_FOLDER), "http://127.0.0.1:4321/ads-try/custom/");
    s.set(Settings::AD_CONFIG_FOLDER, "https://ads.example/folder/");  // a whole address is kept as given
    s.setServer("http://127.0.0.1:5555");
    EXPECT_EQ(s.get(Settings::AD_CONFIG_FOLDER), "https://ads.example/folder/");
    s.set(Settings::DATA_DIR, "/tmp/data");  // not an address: a path is just a path
    s.setServer("http://127.0.0.1:6666");
    EXPECT_EQ(s.get(Settings::DATA_DIR), "/tmp/data");
}

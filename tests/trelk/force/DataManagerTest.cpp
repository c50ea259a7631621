/*
 * Writes values through a named store, drops the in-memory stores, and reads the same keys back,
 * so an expectation after newRun() holds only for what reached the disk. The fixture gives each
 * test its own temporary data folder, and the store's name decides which file in it is used. The
 * folder and the loaded stores are process-wide, so teardown drops the stores before it deletes
 * the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/SharedObject.h"
#include "platform/storage/SharedObjectRegistry.h"
#include "trelk/force/DataManager.h"
#include "trelk/force/DateObject.h"

using namespace trelk::force;
using platform::SharedObjectRegistry;
using platform::Value;
namespace fs = std::filesystem;

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/zz-force-store-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        SharedObjectRegistry::setDataFolder(folder_);
    }
    void TearDown() override {
        SharedObjectRegistry::reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // As a new run would: the stores are read from their files again.
    static void newRun() { SharedObjectRegistry::reset(); }

    fs::path folder_;
    DataManager store_{"VORRA_STORE_test"};
};

TEST_F(DataManagerTest, SaveData_IsOnDiskAtOnce) {
    store_.saveData("count", Value(3));
    // The third argument is the one stored: "Ada" comes back below, and "unused" does not.
    store_.saveAndRefresh("name", Value("unused"), Value("Ada"));
    EXPECT_TRUE(fs::exists(SharedObjectRegistry::filePathFor("VORRA_STORE_test")));
    newRun();
    EXPECT_EQ(store_.loadData("count"), Value(3));
    EXPECT_EQ(store_.loadData("name"), Value("Ada"));
    EXPECT_TRUE(store_.loadData("missing").isUndefined());
}

TEST_F(DataManagerTest, InitData_FillsOnlyAbsentOrNullKeys) {
    struct Case {
        const char* key;
        Value before;  // undefined: never written
        Value expected;
    };
    const Case cases[] = {
        {"absent", Value(), Value("default")},
        {"null", Value(nullptr), Value("default")},
        {"zero", Value(0), Value(0)},
        {"empty", Value(""), Value("")},
    };
    for (const auto& c : cases) {
        // An undefined `before` means the key is left unwritten, which keeps "absent" apart from
        // "null", where a null really is stored first.
        if (!c.before.isUndefined()) store_.saveData(c.key, c.before);
        EXPECT_EQ(store_.initData(c.key, Value("default")), c.expected) << c.key;
    }
    newRun();
    // The default that initData returned must also have been saved, while 0 and the empty string
    // count as present and survive.
    for (const auto& c : cases) EXPECT_EQ(store_.loadData(c.key), c.expected) << c.key;
}

TEST_F(DataManagerTest, ADate_IsKeptAsAPlainRecordOfItsSixFields) {
    const DateObject seed(0, 0, 0, 4, 5, 2000);
    store_.initData("last_reward_date", seed);
    store_.saveData("as_value", Value(platform::make<DateObject>(1, 2, 3, 4, 5, 2006)));
    newRun();
    const Value stored = store_.loadData("last_reward_date");
    ASSERT_TRUE(stored.isRecord());
    EXPECT_EQ(stored.size(), 6u);
    DateObject back;
    back.fromObject(stored);
    EXPECT_TRUE(back.isEqual(seed));
    // The constructor takes hour, minutes, seconds, day, month, year, so the 3 is the seconds.
    EXPECT_EQ(store_.loadData("as_value").get("seconds"), Value(3));
}

}  // namespace

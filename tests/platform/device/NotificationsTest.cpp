/*
 * Checks the reminder schedule: kept in a file, delivered when due, and read back even from a
 * damaged file. LocalNotifications::reset with the same folder stands in for a restart of the
 * application, since the new state can only come from disk. Update moves due entries either to
 * shown or to recorded, depending on what the shower callback answers. The fixture uses a folder
 * per process and leaves the service without one at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/NotificationEvent.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("zz-notes-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        LocalNotifications::reset(dir_);
    }
    void TearDown() override {
        LocalNotifications::reset({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};
}  // namespace

TEST_F(NotificationsTest, ScheduleSurvivesARestartAndCancelAllEmptiesIt) {
    auto& n = LocalNotifications::current();
    n.schedule(2000, 86400000, "Zuvella Zevez", "Let\u2019s dance!", "Cool!", "1");
    n.schedule(3000, 2 * 86400000.0, "Zuvella Zevez", "Second", "Cool!", "2");
    // The replacement goes to the end of the list, so after the restart id 3000 is at index 0 and
    // id 2000 at index 1, although 2000 is due sooner.
    n.schedule(2000, 5000, "Zuvella Zevez", "Replaced", "Cool!", "1");  // same id replaces
    LocalNotifications::reset(dir_);
    auto& again = LocalNotifications::current();
    ASSERT_EQ(again.scheduled().size(), 2u);
    EXPECT_EQ(again.scheduled()[1].id, 2000u);
    EXPECT_EQ(again.scheduled()[1].body, "Replaced");
    EXPECT_EQ(again.scheduled()[0].body, "Second");
    again.cancelAll();
    LocalNotifications::reset(dir_);
    EXPECT_TRUE(LocalNotifications::current().scheduled().empty());
}

TEST_F(NotificationsTest, DueRemindersAreShownOrRecordedOnce) {
    auto& n = LocalNotifications::current();
    bool serviceUp = false;
    // The shower's answer decides: false means the reminder could not be shown and is recorded,
    // true means it was shown.
    n.setShower([&](const ScheduledNotification&) { return serviceUp; });
    n.schedule(1, 0, "t", "first", "a", "1");
    // A delay of 1e12 milliseconds is more than thirty years, so this entry stays scheduled
    // through the first update.
    n.schedule(2, 1e12, "t", "far", "a", "14");
    n.update(n.scheduled()[0].dueMs());
    ASSERT_EQ(n.recorded().size(), 1u);
    EXPECT_EQ(n.recorded()[0].id, 1u);
    serviceUp = true;
    // The first reminder has left the list, so index 0 is now the far one. Passing its own due
    // time plus one makes it due without waiting.
    n.update(n.scheduled()[0].dueMs() + 1);
    EXPECT_EQ(n.shown().size(), 1u);
    EXPECT_TRUE(n.scheduled().empty());
}

TEST_F(NotificationsTest, OpenedFromAReminderCarriesItsExtraValue) {
    auto& n = LocalNotifications::current();
    std::string extra;
    n.addEventListener(NotificationEvent::NOTIFICATION_SELECTED,
                       Listener([&](NotificationEvent& e) { extra = e.extra(); }));
    n.openedFrom("7");
    // The listener has already run when openedFrom returns, so no update is needed in between.
    EXPECT_EQ(extra, "7");
}

TEST_F(NotificationsTest, UnsupportedServiceSchedulesNothingAndDamagedFileIsDropped) {
    // The false marks the service as unsupported; schedule then does nothing and raises no error.
    LocalNotifications::reset(dir_, false);
    LocalNotifications::current().schedule(1, 0, "t", "b", "a", "1");
    EXPECT_TRUE(LocalNotifications::current().scheduled().empty());
    fs::create_directories(dir_);
    std::ofstream(dir_ / LocalNotifications::FILE_NAME) << "{broken";
    LocalNotifications::reset(dir_);
    EXPECT_TRUE(LocalNotifications::current().scheduled().empty());
}

TEST_F(NotificationsTest, DamagedSchedules_AreDroppedWithALogLine_GoodEntriesKept) {
    // A complete, valid entry that the cases below place beside damage, to show whether one bad
    // entry costs its neighbours.
    const std::string good =
        R"({"id":3000,"scheduledAt":1.0e12,"delay":172800000.0,"title":"Zuvella Zevez","body":"b","action":"Cool!","extra":"2"})";
    struct Case {
        const char* what;
        std::string text;
        std::size_t kept;  // entries read back
        const char* logged;
    };
    // Two kinds of damage are told apart: a bad entry in a readable list is dropped alone, while a
    // file that is no list, is cut short or is too large loses everything. The id 4294967296 is
    // one more than 32 bits can hold. The oversized file is padded with blanks only, so its size
    // is the sole reason to refuse it.
    const Case cases[] = {
        {"a wrong-typed field", R"([{"id":2000,"title":5}])", 0, "dropped"},
        {"a wrong-typed field beside a good entry", "[{\"id\":2000,\"title\":5}," + good + "]", 1, "1 stored reminder"},
        {"an id that is text", R"([{"id":"2000","scheduledAt":1,"delay":1}])", 0, "dropped"},
        {"an id past 32 bits", R"([{"id":4294967296,"scheduledAt":1,"delay":1}])", 0, "dropped"},
        {"a negative id", R"([{"id":-1,"scheduledAt":1,"delay":1}])", 0, "dropped"},
        {"entries that are no records", R"([1,"two",null,[]])", 0, "4 stored reminders"},
        {"a record at the top", R"({"id":2000})", 0, "damaged"},
        {"nested 100000 deep", std::string(100000, '[') + std::string(100000, ']'), 0, "damaged"},
        {"cut short", "[" + good, 0, "damaged"},
        {"larger than the cap", "[" + good + "," + std::string(LocalNotifications::MAX_FILE_BYTES, ' ') + good + "]", 0,
         "at most"},
        {"more entries than the cap", [&] {
             // Starts with one entry and adds MAX_SCHEDULED more, which is one over the limit.
             // They share an id, so loading evidently does not merge equal ids.
             std::string many = "[" + good;
             for (std::size_t i = 0; i < LocalNotifications::MAX_SCHEDULED; ++i) many += "," + good;
             return many + "]";
         }(), LocalNotifications::MAX_SCHEDULED, "over the limit"},
    };
    fs::create_directories(dir_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir_ / LocalNotifications::FILE_NAME, std::ios::trunc) << c.text;
        // The capture has to exist before the reset, because the message is logged while the file
        // is being read.
        LogCapture log;
        LocalNotifications::reset(dir_);
        EXPECT_EQ(LocalNotifications::current().scheduled().size(), c.kept);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
        // The next schedule writes an intact file again.
        LocalNotifications::current().schedule(2000, 1000, "t", "b", "a", "1");
        // Reads the file once more, so the check covers what schedule wrote and not what was still
        // in memory.
        LocalNotifications::reset(dir_);
        EXPECT_GE(LocalNotifications::current().scheduled().size(), 1u);
    }
}

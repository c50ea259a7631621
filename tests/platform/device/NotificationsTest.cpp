#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    n.setShower([&](const ScheduledNotification&) { return serviceUp; });
    n.schedule(1, 0, "t", "first", "a", "1");
    n.schedule(2, 1e12, "t", "far", "a", "14");
    n.update(n.scheduled()[0].dueMs());
    ASSERT_EQ(n.recorded().size(), 1u);
    EXPECT_EQ(n.recorded()[0].id, 1u);
    serviceUp = true;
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
    EXPECT_EQ(extra, "7");
}

TEST_F(NotificationsTest, UnsupportedServiceSchedulesNothingAndDamagedFileIsDropped) {
    LocalNotifications::reset(dir_, false);
    LocalNotifications::current().schedule(1, 0, "t", "b", "a", "1");
    EXPECT_TRUE(LocalNotifications::current().scheduled().empty());
    fs::create_directories(dir_);
    std::ofstream(dir_ / LocalNotifications::FILE_NAME) << "{broken";
    LocalNotifications::reset(dir_);
    EXPECT_TRUE(LocalNotifications::current().scheduled().empty());
}

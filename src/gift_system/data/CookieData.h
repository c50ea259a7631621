#pragma once
// The gift module's task store: one done-flag per daily task and for the daily award, and the
// start of the current daily period, all in the named store of the host's store id. It also
// judges, against the latest server time, when a period has ended and clears the flags. It sits
// as a display child of the manager and raises "dataReseted" on the manager through that link.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/LocalDate.h"

namespace platform {
class SharedObject;
}

namespace gift_system::data {

class CookieData : public platform::Sprite {
public:
    static constexpr std::string_view CLOCK = "Clock";
    static constexpr std::string_view CURR_DATE = "currDate";
    static constexpr std::string_view DATA_RESETED = "dataReseted";
    static constexpr std::string_view LOG_PREFIX = "[GIFT SYSTEM]: ";
    static constexpr std::string_view START_AHEAD = "The stored period start lies ahead of the server time, a new period starts...";
    // With the testing switch on, a period lasts this long instead of one calendar day.
    static constexpr double TESTING_PERIOD_MS = 5 * 60 * 1000;

    CookieData(std::string gameId, std::vector<std::string> tasksArray, bool testingMode);
    [[nodiscard]] std::string className() const override { return "CookieData"; }

    // Opens the store, writes the missing defaults, and on a later run makes the daily check.
    void setPlayerCookieData();
    // Resets when the latest server time is at or after the period end, or when the stored start
    // lies more than one period after it.
    void checkIfReset();
    // Ends the period: the new one starts at the latest server time.
    void resetData();
    // Ends the period with the new one starting at `newStart` (the end the countdown ran to).
    void resetData(const platform::LocalDate& newStart);
    // Marks the task or the daily award as given in this period.
    void saveData(std::string_view name);

    // The latest server time read; the manager sets it from every reply.
    platform::LocalDate currDate = platform::LocalDate::invalid();
    // The period end found by the last daily check.
    platform::LocalDate nextDate = platform::LocalDate::invalid();

    // The stored start of the current period; invalid while none is stored.
    [[nodiscard]] platform::LocalDate periodStart() const;
    // The flag of a task or of "Clock"; false when absent.
    [[nodiscard]] bool flag(std::string_view name) const;
    [[nodiscard]] bool hasFlag(std::string_view name) const;
    [[nodiscard]] std::shared_ptr<platform::SharedObject> store() const { return store_; }
    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] const std::vector<std::string>& tasksArray() const { return tasksArray_; }
    [[nodiscard]] bool testingMode() const { return testingMode_; }

private:
    void storeStart(const platform::LocalDate& start);
    [[nodiscard]] platform::LocalDate periodEnd(const platform::LocalDate& start) const;
    void flush();

    std::string gameId_;
    std::vector<std::string> tasksArray_;
    bool testingMode_ = false;
    std::shared_ptr<platform::SharedObject> store_;
};

}  // namespace gift_system::data

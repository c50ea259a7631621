// The stored reminder schedule (notifications.json): any text gives reminders, dropped entries
// and a reason, never more entries than the cap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/device/LocalNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto schedule = platform::LocalNotifications::readSchedule(text);
    if (schedule.entries.size() > platform::LocalNotifications::MAX_SCHEDULED) std::abort();
    for (const auto& n : schedule.entries) (void)n.dueMs();
    return 0;
}

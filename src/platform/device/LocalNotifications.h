#pragma once
// Local notifications: register, cancel all, schedule by id with a delay, title, text,
// action text and extra value, and the app being opened from one. On the desktop the
// schedule is kept in the data folder so it survives a restart; a due reminder is shown
// through the desktop's notification service while the game runs, or recorded when there
// is none.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace platform {

struct ScheduledNotification {
    std::uint32_t id = 0;
    double scheduledAtMs = 0.0;  // wall clock, epoch ms
    double delayMs = 0.0;
    std::string title, body, actionText, extra;
    [[nodiscard]] double dueMs() const { return scheduledAtMs + delayMs; }
};

class LocalNotifications : public EventDispatcher {
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    // What is read back of a stored schedule (the game keeps five reminders).
    static constexpr std::size_t MAX_FILE_BYTES = 256u * 1024u;
    static constexpr std::size_t MAX_SCHEDULED = 64;

    // What a stored schedule's text holds: the good entries (at most MAX_SCHEDULED), how many
    // were dropped as damaged or over the cap, and why the whole text is unreadable, if it is.
    struct StoredSchedule {
        std::vector<ScheduledNotification> entries;
        std::size_t dropped = 0;
        std::string error;
    };
    [[nodiscard]] static StoredSchedule readSchedule(std::string_view text);
    using Shower = std::function<bool(const ScheduledNotification&)>;

    [[nodiscard]] static LocalNotifications& current();
    // A fresh service kept in this folder (the runtime calls it at start; tests too).
    static void reset(const std::filesystem::path& folder, bool supported = true);

    [[nodiscard]] bool isSupported() const { return supported_; }
    void registerApp() { registered_ = true; }
    [[nodiscard]] bool registered() const { return registered_; }
    void cancelAll();
    // Replaces a notification with the same id.
    void schedule(std::uint32_t id, double delayMs, const std::string& title, const std::string& body,
                  const std::string& actionText, const std::string& extra);
    [[nodiscard]] const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }

    // Shows the notifications due at this wall-clock time and drops them from the schedule.
    void update(double nowEpochMs);
    // How a due notification is shown; answers false when it could not be (then it is recorded).
    void setShower(Shower s) { shower_ = std::move(s); }
    [[nodiscard]] const std::vector<ScheduledNotification>& shown() const { return shown_; }
    [[nodiscard]] const std::vector<ScheduledNotification>& recorded() const { return recorded_; }

    // The app was opened from a notification with this extra value: raises the selected event.
    void openedFrom(const std::string& extra);

    // The desktop's notification service (notify-send, started without a shell).
    [[nodiscard]] static bool showOnDesktop(const ScheduledNotification& n);

private:
    void load();
    void save();
    std::filesystem::path folder_;
    bool supported_ = true;
    bool registered_ = false;
    std::vector<ScheduledNotification> scheduled_;
    std::vector<ScheduledNotification> shown_;
    std::vector<ScheduledNotification> recorded_;
    Shower shower_;
};

}  // namespace platform

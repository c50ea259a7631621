/*
 * Keeps a list of reminders, writes it to a JSON file when it changes and hands over the due ones
 * when update is called. Reset builds the one current service and loads its stored list; schedule,
 * cancelAll and update then change the list in memory and save the whole of it again. A due
 * reminder leaves the schedule for one of two lists: shown when the shower succeeds, recorded
 * otherwise. There is no timer here, so nothing is shown until the caller passes a time to update.
 */
#include "platform/device/LocalNotifications.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/device/NotificationEvent.h"
#include "platform/storage/AtomicFile.h"

extern char** environ;

namespace platform {

namespace {
std::shared_ptr<LocalNotifications>& instance() {
    static std::shared_ptr<LocalNotifications> n;
    return n;
}
double wallNowMs() {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}
}  // namespace

LocalNotifications& LocalNotifications::current() {
    // The empty folder means a service in memory: load and save both return at once.
    if (!instance()) reset({}, true);
    return *instance();
}

void LocalNotifications::reset(const std::filesystem::path& folder, bool supported) {
    auto n = std::make_shared<LocalNotifications>();
    n->folder_ = folder;
    n->supported_ = supported;
    n->shower_ = &LocalNotifications::showOnDesktop;
    // Loading needs the folder set, and it runs before the new service replaces the old one, so
    // current() does not hand out a half-filled schedule.
    n->load();
    instance() = n;
}

void LocalNotifications::cancelAll() {
    scheduled_.clear();
    save();
}

void LocalNotifications::schedule(std::uint32_t id, double delayMs, const std::string& title, const std::string& body,
                                  const std::string& actionText, const std::string& extra) {
    if (!supported_) return;
    // The old entry with this id goes first, so rescheduling restarts the delay from now instead
    // of leaving two reminders.
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; }),
                     scheduled_.end());
    scheduled_.push_back({id, wallNowMs(), std::max(0.0, delayMs), title, body, actionText, extra});
    save();
}

void LocalNotifications::update(double nowEpochMs) {
    std::vector<ScheduledNotification> due;
    for (const auto& n : scheduled_)
        if (n.dueMs() <= nowEpochMs) due.push_back(n);
    if (due.empty()) return;
    // Due entries were copied out above and are dropped and saved before showing, so a restart
    // while one is on its way does not show it twice. The test must match the one above: scheduled
    // at 1000 with delay 500, an entry is due from 1500 on, that moment included.
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                    [&](const auto& n) { return n.dueMs() <= nowEpochMs; }),
                     scheduled_.end());
    save();
    for (const auto& n : due) {
        if (shower_ && shower_(n)) shown_.push_back(n);
        else recorded_.push_back(n);
    }
}

void LocalNotifications::openedFrom(const std::string& extra) {
    NotificationEvent ev(NotificationEvent::NOTIFICATION_SELECTED, extra);
    dispatchEvent(ev);
}

bool LocalNotifications::showOnDesktop(const ScheduledNotification& n) {
    // An argument vector, never a command line: the texts cannot become commands.
    std::vector<std::string> args = {"notify-send", "--app-name=Zuvella Zevez", n.title, n.body};
    // The pointers lead into the strings of args, so args must not change until the process is
    // spawned. The null ends the vector, as posix_spawnp requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waits for notify-send to end, which reaps the child and gives the exit status; the caller is
    // held up until then.
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void LocalNotifications::load() {
    if (folder_.empty()) return;
    const auto file = folder_ / FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const auto bytes = std::filesystem::is_regular_file(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    // A regular file's size is checked before reading, so one over 262144 bytes is not pulled into
    // memory. A dropped schedule leaves the list empty, and the file stays until the next save
    // replaces it.
    if (ec || bytes > MAX_FILE_BYTES) {
        Log::write("Notifications: the stored schedule is not a file of at most " + std::to_string(MAX_FILE_BYTES) +
                   " bytes and was dropped");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto schedule = readSchedule(text.str());
    if (!schedule.error.empty()) {
        Log::write("Notifications: the stored schedule is damaged (" + schedule.error + ") and was dropped");
        return;
    }
    scheduled_ = std::move(schedule.entries);
    if (schedule.dropped > 0) {
        Log::write("Notifications: " + std::to_string(schedule.dropped) + " stored reminder" +
                   (schedule.dropped == 1 ? "" : "s") + " damaged or over the limit of " + std::to_string(MAX_SCHEDULED) +
                   ", dropped");
    }
}

LocalNotifications::StoredSchedule LocalNotifications::readSchedule(std::string_view text) {
    StoredSchedule out;
    auto doc = JsonReader::parse(text, out.error, 4, MAX_FILE_BYTES);
    if (!doc || !doc->is_array()) {
        if (doc) out.error = "not a list";
        return out;
    }
    // A missing text is accepted, one of another type is not; the numbers below must be present.
    auto isText = [](const nlohmann::json& j, const char* key) {
        const auto* v = JsonReader::field(j, key);
        return !v || v->is_string();
    };
    auto isNumber = [](const nlohmann::json& j, const char* key) {
        const auto* v = JsonReader::field(j, key);
        return v && v->is_number();
    };
    for (const auto& j : *doc) {
        // The fallback -1 lies outside the range of ids, so it cannot be mistaken for a stored id,
        // not even 0.
        const bool good = j.is_object() && JsonReader::whole(j, "id", -1, 0, UINT32_MAX) >= 0 && isNumber(j, "scheduledAt") &&
                          isNumber(j, "delay") && isText(j, "title") && isText(j, "body") && isText(j, "action") &&
                          isText(j, "extra");
        // One bad entry costs itself, not the list. The cap keeps the earliest good ones: of 70
        // good entries 64 stay and 6 count as dropped.
        if (!good || out.entries.size() >= MAX_SCHEDULED) {
            ++out.dropped;
            continue;
        }
        ScheduledNotification n;
        n.id = static_cast<std::uint32_t>(JsonReader::whole(j, "id", 0));
        n.scheduledAtMs = JsonReader::number(j, "scheduledAt");
        // A negative stored delay becomes 0, the same floor schedule() applies.
        n.delayMs = std::max(0.0, JsonReader::number(j, "delay"));
        n.title = JsonReader::text(j, "title");
        n.body = JsonReader::text(j, "body");
        n.actionText = JsonReader::text(j, "action");
        n.extra = JsonReader::text(j, "extra");
        out.entries.push_back(std::move(n));
    }
    return out;
}

void LocalNotifications::save() {
    if (folder_.empty()) return;
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& n : scheduled_) {
        doc.push_back({{"id", n.id}, {"scheduledAt", n.scheduledAtMs}, {"delay", n.delayMs}, {"title", n.title},
                       {"body", n.body}, {"action", n.actionText}, {"extra", n.extra}});
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    // The replace handler puts a substitute character for invalid UTF-8 in a title or text; the
    // default handler would throw.
    const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!AtomicFile::write(folder_ / FILE_NAME, text, error)) Log::write("Notifications: " + error);
}

}  // namespace platform

/*
 * Turns a link into an argument vector for xdg-open and hands it to a spawner, which is
 * spawnDetached() unless the constructor was given another. launch() gets the vector from
 * commandFor(), where browserUrl() swaps in a store page if marketAppId() finds an id. It reports
 * whether the program started, not whether a page opened.
 */
#include "platform/net/DesktopLinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";

// Bytes outside the unreserved set become % and two hex digits: a space (0x20) gives "%20", and a
// UTF-8 character is encoded byte by byte.
std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from turning negative, which isalnum and the table
    // index could not take.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// An id given already encoded is decoded first, so it is never encoded twice.
std::string percentDecode(std::string_view text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present and valid, or the % is copied as it stands: "50%" stays
        // "50%", while "%2E" gives 2 * 16 + 14 = 46, a dot.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

DesktopLinkOpener::DesktopLinkOpener() : spawner_(&DesktopLinkOpener::spawnDetached) {}

DesktopLinkOpener::DesktopLinkOpener(Spawner spawner) : spawner_(std::move(spawner)) {}

std::string DesktopLinkOpener::browserUrl(const std::string& url) {
    if (auto id = marketAppId(url)) return STORE_PAGE + percentEncode(percentDecode(*id));
    return url;
}

std::vector<std::string> DesktopLinkOpener::commandFor(const std::string& url) { return {"xdg-open", browserUrl(url)}; }

bool DesktopLinkOpener::launch(const std::string& url) {
    auto argv = commandFor(url);
    // An empty spawner counts as a failed start, since calling an empty std::function would throw.
    if (!spawner_ || !spawner_(argv)) {
        Log::write("LinkOpener: could not start " + argv.front() + " for " + argv.back());
        return false;
    }
    return true;
}

bool DesktopLinkOpener::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // posix_spawnp wants pointers to mutable characters, so this copy supplies them and must
    // outlive the call.
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (auto& a : copy) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // Looks the program up in PATH and returns the error number itself, so errno is not consulted.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::write("LinkOpener: " + argv.front() + ": " + std::strerror(rc));
        return false;
    }
    // The child needs a waitpid or it would stay a zombie; a thread of its own does it so the
    // caller need not wait. The pid is captured by value because this function returns first.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform

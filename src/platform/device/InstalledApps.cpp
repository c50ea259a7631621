/*
 * Checks package ids and holds the process's one installed-apps service. The service pointer sits
 * in a function-local static beside the mutex that guards it; it is created on first use and
 * replaced by setCurrent. The lock covers the pointer, not the calls made on the service
 * afterwards.
 */
#include "platform/device/InstalledApps.h"

#include <cctype>
#include <mutex>

#include "platform/device/DesktopInstalledApps.h"

namespace platform {

namespace {

constexpr std::size_t MAX_PACKAGE_ID = 255;

struct CurrentService {
    std::mutex mutex;
    std::shared_ptr<InstalledApps> service;
};

CurrentService& currentState() {
    static CurrentService state;
    return state;
}

}  // namespace

bool InstalledApps::isPackageId(std::string_view id) {
    if (id.empty() || id.size() > MAX_PACKAGE_ID) return false;
    bool segmentStart = true;
    for (char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (segmentStart) return false;  // an empty name
            segmentStart = true;
            continue;
        }
        // The first character of a name must be a letter, so "a.1b" fails at the 1. The unsigned
        // value is needed because isalpha is undefined for negative chars.
        if (segmentStart ? !std::isalpha(u) : !(std::isalnum(u) || c == '_')) return false;
        segmentStart = false;
    }
    // False for a trailing dot: "a." ends still waiting for a name.
    return !segmentStart;
}

InstalledApps& InstalledApps::current() {
    auto& state = currentState();
    std::lock_guard lock(state.mutex);
    if (!state.service) state.service = std::make_shared<DesktopInstalledApps>();
    return *state.service;
}

void InstalledApps::setCurrent(std::shared_ptr<InstalledApps> service) {
    auto& state = currentState();
    std::lock_guard lock(state.mutex);
    state.service = std::move(service);
}

}  // namespace platform

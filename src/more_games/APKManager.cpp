/*
 * Reads the installed package list once at construction and answers lookups and launches from that
 * copy, so later installs or removals are not noticed.
 */
#include "more_games/APKManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/device/InstalledApps.h"

namespace more_games {

APKManager::APKManager() {
    auto& service = platform::InstalledApps::current();
    try {
        userApps = service.userApps();
        // Reached only if the read did not throw, so a failure leaves ready_ false and hasApp()
        // refuses every id.
        ready_ = true;
    } catch (const platform::InstalledAppsError& error) {
        if (service.cpuArchitecture() == LOGGING_ARCHITECTURE) {
            platform::Log::write(std::string(FAILURE_PREFIX) + error.what() + "\n" + platform::Log::callStack());
        }
    }
}

bool APKManager::hasApp(const std::string& id) const {
    if (!ready_ || id.empty()) return false;
    return std::find(userApps.begin(), userApps.end(), id) != userApps.end();
}

bool APKManager::run(const std::string& id) {
    if (!hasApp(id)) return false;
    platform::InstalledApps::current().launch(id);
    return true;
}

}  // namespace more_games

/*
 * Turns the installed-apps setting into a checked list of package ids, opens store links and names
 * the processor. Listing and launching share the isPackageId check, so a malformed id reaches
 * neither the caller nor a link. No state is kept here: the setting and the machine name are read
 * afresh on each call.
 */
#include "platform/device/DesktopInstalledApps.h"

#include <sys/utsname.h>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/LinkOpener.h"

namespace platform {

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> DesktopInstalledApps::userApps() {
    const std::string list = Settings::current().get(Settings::INSTALLED_APPS);
    std::vector<std::string> ids;
    std::size_t start = 0;
    // The bound is <= so a trailing comma yields one last empty piece, which is skipped. "a.b,
    // c.d" has size 8: its pieces start at 0 and 4, then start becomes 9 and the loop ends.
    while (start <= list.size()) {
        auto comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string id = trimmed(list.substr(start, comma - start));
        if (!id.empty()) {
            if (!isPackageId(id)) {
                throw InstalledAppsError(std::string(Settings::INSTALLED_APPS) + ": \"" + id.substr(0, 80) +
                                         "\" is not a package id");
            }
            ids.push_back(std::move(id));
        }
        start = comma + 1;
    }
    return ids;
}

bool DesktopInstalledApps::launch(const std::string& packageId) {
    if (!isPackageId(packageId)) {
        Log::write("InstalledApps: not a package id, nothing started");
        return false;
    }
    return LinkOpener::current().open(std::string(STORE_LINK) + packageId);
}

std::string DesktopInstalledApps::architectureOf(const std::string& machine) {
    if (machine.rfind("arm", 0) == 0 || machine.rfind("aarch64", 0) == 0) return "ARM";
    if (machine == "x86_64" || machine == "amd64") return "x64";
    // "i386" and "i686" both match: four characters, an i first, and "86" from the third on.
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return "x86";
    if (machine.rfind("ppc", 0) == 0) return "PowerPC";
    return machine;
}

std::string DesktopInstalledApps::cpuArchitecture() const {
    utsname name{};
    if (::uname(&name) != 0) return {};
    return architectureOf(name.machine);
}

}  // namespace platform

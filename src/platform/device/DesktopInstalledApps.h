#pragma once
// The installed-applications service on a desktop, where the maker's games are not installed:
// the list is the "installedApps" setting (package ids separated by commas), and starting a game
// opens its store page through the link opener.

#include <string>
#include <vector>

#include "platform/device/InstalledApps.h"

namespace platform {

class DesktopInstalledApps : public InstalledApps {
public:
    static constexpr const char* STORE_LINK = "market://details?id=";

    // The setting's ids, blanks around them dropped; an entry that is no package id makes the
    // whole list unreadable (InstalledAppsError naming it), as a damaged list would.
    [[nodiscard]] std::vector<std::string> userApps() override;
    // Opens "market://details?id=" + the id; a text that is no package id is refused.
    bool launch(const std::string& packageId) override;
    [[nodiscard]] std::string cpuArchitecture() const override;

    // The device's name for a machine name from uname: "aarch64" and "arm..." read "ARM".
    [[nodiscard]] static std::string architectureOf(const std::string& machine);
};

}  // namespace platform

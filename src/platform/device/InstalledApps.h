#pragma once
// The installed-applications service: the package ids of the apps the user installed, starting
// one of them by its id, and the device's processor architecture. The process has one current
// service: the desktop one unless a test installs another.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The list of installed apps could not be read.
class InstalledAppsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InstalledApps {
public:
    virtual ~InstalledApps() = default;

    // The package ids, in the service's order; throws InstalledAppsError when they cannot be read.
    [[nodiscard]] virtual std::vector<std::string> userApps() = 0;
    // Starts the package; answers whether it was started.
    virtual bool launch(const std::string& packageId) = 0;
    // The processor architecture as the device names it: "ARM", "x86", "x64", "PowerPC" ...
    [[nodiscard]] virtual std::string cpuArchitecture() const = 0;

    // Dot-separated names of letters, digits and underscores, each starting with a letter
    // ("air.com.maker.game"), at most 255 characters: nothing that could change a link.
    [[nodiscard]] static bool isPackageId(std::string_view id);

    [[nodiscard]] static InstalledApps& current();
    // Installs a service for the whole process; null restores the desktop one.
    static void setCurrent(std::shared_ptr<InstalledApps> service);
};

}  // namespace platform

// The installed-applications service on the desktop: its list from the settings, a launch that
// opens the game's store page through the link opener, and the architecture's name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Settings.h"
#include "platform/device/DesktopInstalledApps.h"
#include "platform/device/InstalledApps.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/RecordingLinkOpener.h"

namespace {

using platform::DesktopInstalledApps;
using platform::InstalledApps;
using platform::Settings;

// Puts a recording link opener in place of the real one, so a launch leaves an address to check
// and opens nothing.
struct DesktopApps : ::testing::Test {
    void SetUp() override { platform::LinkOpener::setCurrent(links); }
    void TearDown() override {
        // The opener and the settings are shared by the process, so both are put back for the
        // tests that follow.
        platform::LinkOpener::setCurrent(nullptr);
        Settings::current().reset();
    }
    std::shared_ptr<platform::RecordingLinkOpener> links = std::make_shared<platform::RecordingLinkOpener>();
    DesktopInstalledApps apps;
};

TEST_F(DesktopApps, TheListIsTheSetting_BlanksAndEmptyEntriesLeftOut) {
    EXPECT_TRUE(apps.userApps().empty());
    // Holds blanks around names, an empty entry between two commas and a blank one at the end;
    // only the two names remain.
    Settings::current().set(Settings::INSTALLED_APPS, " air.com.maker.one ,,air.com.maker.two_2, ");
    EXPECT_EQ(apps.userApps(), (std::vector<std::string>{"air.com.maker.one", "air.com.maker.two_2"}));
}

TEST_F(DesktopApps, AnEntryThatIsNoPackageId_MakesTheListUnreadable) {
    // The first entry is valid, yet one bad entry fails the whole list: no partial result is
    // returned.
    Settings::current().set(Settings::INSTALLED_APPS, "air.com.maker.one,../../etc&x=1");
    try {
        (void)apps.userApps();
        FAIL() << "read";
    } catch (const platform::InstalledAppsError& e) {
        EXPECT_EQ(std::string(e.what()), "installedApps: \"../../etc&x=1\" is not a package id");
    }
}

TEST_F(DesktopApps, ALaunchOpensTheStorePage_AndRefusesWhatIsNoPackageId) {
    EXPECT_TRUE(apps.launch("air.com.maker.one"));
    // Accepting this would add a parameter of the caller's choice to the store address, which is
    // built from the id.
    EXPECT_FALSE(apps.launch("air.com.maker.one&referrer=x"));
    EXPECT_FALSE(apps.launch(""));
    // Exactly one address: the two refused launches must not have reached the opener.
    EXPECT_EQ(links->opened(), std::vector<std::string>{"market://details?id=air.com.maker.one"});
}

TEST(InstalledAppsNames, PackageIdsAndArchitectures) {
    for (const char* good : {"a", "air.com.maker.game", "com.x_y.z9"}) EXPECT_TRUE(InstalledApps::isPackageId(good)) << good;
    // Each part between dots must be non-empty and start with a letter, so "a..b" and "a.9b" fail;
    // digits and underscores are fine further on.
    for (const char* bad : {"", ".a", "a.", "a..b", "9a.b", "a.9b", "a-b", "a b", "a/b", "market://x", "a.b?c"})
        EXPECT_FALSE(InstalledApps::isPackageId(bad)) << bad;
    EXPECT_FALSE(InstalledApps::isPackageId(std::string(256, 'a')));
    const std::vector<std::pair<std::string, std::string>> machines = {
        {"aarch64", "ARM"}, {"armv7l", "ARM"}, {"x86_64", "x64"}, {"i686", "x86"}, {"ppc64le", "PowerPC"}, {"riscv64", "riscv64"}};
    // A machine name outside the known families, such as riscv64, comes back unchanged.
    for (const auto& [machine, name] : machines) EXPECT_EQ(DesktopInstalledApps::architectureOf(machine), name) << machine;
    EXPECT_FALSE(DesktopInstalledApps().cpuArchitecture().empty());
}

}  // namespace

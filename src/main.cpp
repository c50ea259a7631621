// The executable: reads the flags, builds the game's document root and runs it headless
// (scripted or for a number of frames) or in a window.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "com/data/Repository.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/LocalNotifications.h"
#include "platform/host/CommandLine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/Runtime.h"
#include "platform/host/ScriptRunner.h"
#include "platform/host/SdlHost.h"
#include "platform/net/DesktopLinkOpener.h"
#include "platform/net/LinkOpener.h"

namespace {

using namespace platform;

// The game's root: DocumentClass starts everything with the stage present, then goes on
// the stage as its first child.
void installDocument(Runtime& runtime) {
    com::data::Repository::reset();  // the shared state's launch values, addresses from the settings
    auto document = make<DocumentClass>();
    runtime.stage().addChildAt(document, 0);
}

// Settings from the file, then from the flags.
bool applySettings(Options& options) {
    Settings& settings = Settings::current();
    if (!options.settingsFile.empty()) {
        std::string error = settings.loadFile(options.settingsFile);
        if (!error.empty()) {
            std::cerr << "zuvella-zevez: " << error << "\n";
            return false;
        }
    }
    if (!options.server.empty()) settings.setServer(options.server);
    if (options.offline) settings.set(Settings::OFFLINE, "true");
    if (!options.picturesDir.empty()) settings.set(Settings::PICTURES_DIR, options.picturesDir);
    if (options.dataDir.empty()) options.dataDir = settings.get(Settings::DATA_DIR);
    return true;
}

void openedFromReminder(const Options& options) {
    if (options.fromNotification) LocalNotifications::current().openedFrom(*options.fromNotification);
}

int runHeadless(const Options& options) {
    HeadlessHost host(options);
    // A headless run starts no outside programs: a link is only logged.
    LinkOpener::setCurrent(std::make_shared<DesktopLinkOpener>([](const std::vector<std::string>& argv) {
        std::string line = "headless run, not started:";
        for (const auto& arg : argv) line += " " + arg;
        Log::write(line);
        return true;
    }));
    installDocument(host.runtime());
    openedFromReminder(options);
    if (!options.script.empty()) {
        ScriptRunner runner(host, options.outDir);
        auto result = runner.runFile(options.script);
        if (!result.ok) {
            std::cerr << result.error << "\n";
            return 2;
        }
        return 0;
    }
    const long frames = options.frames.value_or(1);
    for (long i = 0; i < frames && !host.runtime().exitRequested(); ++i) host.stepFrame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = CommandLine::parse(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "zuvella-zevez: " << parsed.error << "\n\n" << CommandLine::helpText();
        return 2;
    }
    Options options = parsed.options;
    if (options.help) {
        std::cout << CommandLine::helpText();
        return 0;
    }
    if (options.quiet) Log::setEcho(false);
    if (options.assetsDir.empty()) options.assetsDir = Runtime::defaultAssetsDir();
    if (!applySettings(options)) return 2;

    if (options.headless) return runHeadless(options);

    std::string error;
    if (SdlHost::displayAvailable()) {
        SdlHost host(options);
        if (host.open(error)) {
            installDocument(host.runtime());
            openedFromReminder(options);
            return host.run();
        }
    }
    std::cout << "No display found: running the built-in demo script headless; screenshots go to out/" << std::endl;
    if (!error.empty()) std::cout << "(" << error << ")" << std::endl;
    options.headless = true;
    options.script = options.assetsDir + "/scripts/demo.txt";
    options.outDir = "out";
    // The demo plays a first start every time, on stores of its own, and leaves the player's alone.
    std::error_code ec;
    std::filesystem::remove_all("out/data", ec);
    options.dataDir = std::filesystem::absolute("out/data", ec).string();
    Settings::current().set(Settings::DATA_DIR, options.dataDir);
    return runHeadless(options);
}

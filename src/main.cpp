// The executable: reads the flags, builds the document root and runs it headless (scripted
// or for a number of frames) or in a window.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/LocalNotifications.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/host/CommandLine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/Runtime.h"
#include "platform/host/ScriptRunner.h"
#include "platform/host/SdlHost.h"
#include "platform/library/Library.h"
#include "platform/storage/SharedObject.h"

namespace {

using namespace platform;

// The document root until the game's own document class replaces it: the runtime demo,
// where a click on PLAY starts or stops the spinner and the clicks are counted.
void installDocument(Runtime& runtime) {
    DisplayObjectPtr root = Library::current().create("RuntimeDemo");
    if (!root) {
        auto sprite = make<Sprite>();
        auto text = make<TextField>();
        text->setTextColor(0xFFFFFF);
        text->setFieldSize(680, 40);
        text->moveTo(20, 20);
        text->setText("No RuntimeDemo symbol in the library (" + runtime.assetsDir() + ")");
        sprite->addChild(text);
        root = sprite;
    }
    runtime.stage().addChildAt(root, 0);

    auto spinner = child<MovieClip>(*root, "spinner_mc");
    auto button = child<DisplayObject>(*root, "playBtn");
    auto counter = child<TextField>(*root, "counter_txt");
    if (auto label = child<TextField>(*root, "counterLabel_txt")) label->setText("clicks");
    // The demo counts its runs in a store, so each start shows the store read back.
    auto store = SharedObject::getLocal("zuvella-zevez-demo");
    const std::int64_t runs = store->get("runs").toInt() + 1;
    store->set("runs", runs);
    if (!store->flush()) Log::write("demo: the run count could not be stored");
    if (auto footer = child<TextField>(*root, "footer_txt")) footer->setText("run " + std::to_string(runs) + " of this data folder");
    if (spinner) spinner->stop();
    if (counter) counter->setText("0");
    if (!button) return;
    std::weak_ptr<MovieClip> weakSpinner = spinner;
    std::weak_ptr<TextField> weakCounter = counter;
    auto clicks = std::make_shared<int>(0);
    button->addEventListener(MouseEvent::CLICK, [weakSpinner, weakCounter, clicks](Event&) {
        if (auto s = weakSpinner.lock()) {
            if (s->isPlaying()) s->stop();
            else s->play();
        }
        if (auto c = weakCounter.lock()) c->setText(std::to_string(++*clicks));
    });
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
    return runHeadless(options);
}

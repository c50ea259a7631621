#include "platform/host/Runtime.h"

#include "platform/host/RuntimeServices.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/AppFolder.h"
#include "platform/display/Multitouch.h"
#include "platform/display/MovieClip.h"
#include "platform/library/Library.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
Runtime* g_current = nullptr;
}

Runtime* Runtime::current() { return g_current; }

Runtime::Runtime(Options options, Clock::Kind clockKind)
    : options_(std::move(options)),
      clock_(clockKind),
      stage_(make<Stage>(options_.deviceWidth, options_.deviceHeight)),
      input_(std::make_unique<InputDispatcher>(*stage_)) {
    clock_.makeCurrent();
    stage_->setFrameRate(options_.frameRate);
    input_->setExitHandler([this] { requestExit(); });
    Multitouch::setInputMode(Multitouch::TOUCH_POINT);
    if (options_.seed) Random::seed(*options_.seed);
    if (options_.quiet) Log::setEcho(false);

    assetsDir_ = options_.assetsDir.empty() ? defaultAssetsDir() : options_.assetsDir;
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    std::error_code ec;
    if (fs::is_directory(fs::path(assetsDir_) / "library", ec)) {
        // Read once per process: every run reads the same files (tests start many runs).
        library_ = Library::shared(assetsDir_ + "/library");
        Library::setCurrent(library_);
    }
    g_current = this;
    // A window run tries the sound card; headless runs record sounds on the virtual clock.
    RuntimeServices::install(*this, clockKind == Clock::Kind::Real && !options_.headless);
}

Runtime::~Runtime() {
    // The game's modules end first, newest first; a hook may remove others still to come.
    while (!shutdownHooks_.empty()) {
        auto hook = std::move(shutdownHooks_.back());
        shutdownHooks_.pop_back();
        if (hook.fn) hook.fn();
    }
    // Children leave the stage while the runtime and its services still stand, so their teardown
    // may use them; the services go last.
    stage_->removeChildren();
    RuntimeServices::uninstall(*this);
    if (g_current == this) g_current = nullptr;
    if (library_ && &Library::current() == library_.get()) Library::setCurrent(nullptr);
}

void Runtime::post(Task task) { tasks_.post(std::move(task)); }

int Runtime::addFrameHook(std::function<void()> hook) {
    int id = nextHook_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void Runtime::removeFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

int Runtime::addShutdownHook(std::function<void()> hook) {
    int id = nextHook_++;
    shutdownHooks_.push_back({id, std::move(hook)});
    return id;
}

void Runtime::removeShutdownHook(int id) {
    std::erase_if(shutdownHooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::runFrame() {
    tasks_.drain();
    // A hook may add or remove hooks: walk the ids of this frame, skipping removed ones.
    std::vector<int> ids;
    ids.reserve(hooks_.size());
    for (const auto& h : hooks_) ids.push_back(h.id);
    for (int id : ids) {
        for (const auto& h : hooks_) {
            if (h.id != id) continue;
            auto fn = h.fn;  // the hook may remove itself while it runs
            if (fn) fn();
            break;
        }
    }
    MovieClip::advanceTimelines(*stage_);
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EventDispatcher::broadcast(Event::EXIT_FRAME);
    ++frames_;
}

const std::string& Runtime::dataDir() {
    if (!dataDirMade_) {
        std::error_code ec;
        fs::create_directories(dataDir_, ec);
        if (ec) Log::write("Runtime: cannot create the data folder " + dataDir_ + ": " + ec.message());
        dataDirMade_ = true;
    }
    return dataDir_;
}

std::string Runtime::defaultAssetsDir() { return AppFolder::defaultAssetsDir(); }

std::string Runtime::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "zuvella-zevez").string();
    const char* home = std::getenv("HOME");
    fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
    return (base / ".local" / "share" / "zuvella-zevez").string();
}

}  // namespace platform

/*
 * Runs the game without a screen for one test at a time. The constructor makes a temporary folder,
 * sets the shared content server's clock to noon and, unless told otherwise, calls boot(), which
 * fills the process-wide settings, creates the host, installs the recorders, resets the statics
 * and builds the document, in that order. Input and time calls go through host(), which boots on
 * demand, while several readers check for a host and answer empty without one. The settings,
 * recorders, game statics and content server outlive a single harness, so boot(), shutdown() and
 * the destructor put them back to a known state.
 */
#include "support/GameHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/StaticReset.h"
#include "platform/device/AnalyticsOutbox.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
#include "platform/events/Keyboard.h"
#include "platform/host/Runtime.h"
#include "platform/host/RuntimeServices.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/LinkOpener.h"
#include "platform/storage/SharedObject.h"
#include "platform/storage/SharedObjectRegistry.h"

#include "DocumentClass.h"
#include "com/data/Repository.h"

namespace fs = std::filesystem;

namespace support {

namespace {

// One content server for the whole test process: it holds no state between runs.
struct SharedServer {
    platform::ContentServerProcess process;
    // Set before the attempt, so a server that failed to start is not tried again in this process.
    bool tried = false;
    const std::string& address() {
        if (!tried) {
            tried = true;
            if (!process.start({})) platform::Log::write("GameHarness: no content server; every request fails at once");
        }
        // The function returns a reference, so the empty answer needs a string that outlives the
        // call.
        static const std::string none;
        return process.running() ? process.address() : none;
    }
};
// Built on first use; the server process itself starts only with the first address() call, so
// tests without a content server never launch one.
SharedServer& sharedServer() {
    static SharedServer s;
    return s;
}

// One POST without a body to the content server's loopback knob; true on a 200 answer.
bool postKnob(int port, const std::string& pathAndQuery) {
    if (port <= 0) return false;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string request = "POST " + pathAndQuery +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where a SIGPIPE
        // would end the test process. A short write leaves the answer empty and so counts as a
        // failure.
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[512];
            // The request asks for the connection to be closed, so the end of the stream marks the
            // end of the answer, which may arrive in several pieces.
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // Searching backwards from position 0 tests the prefix only. A failed connect or send leaves
    // the text empty, which gives false.
    return answer.rfind("HTTP/1.1 200", 0) == 0;
}

// Seconds from now to local noon of today.
long long noonOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = 12;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Lets mktime work out whether summer time holds at noon; on a changeover day the flag for the
    // present moment could be wrong by an hour.
    tm.tm_isdst = -1;
    // Negative after noon: at 09:30:00 on a day without a time change the result is 9000, at
    // 15:00:00 it is -10800.
    return static_cast<long long>(std::mktime(&tm)) - static_cast<long long>(now);
}

// An object's own flag is not enough, because a hidden ancestor hides everything below it.
bool effectivelyVisible(const platform::DisplayObject& o) {
    for (const platform::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible()) return false;
    return true;
}

// Adds a match before going down into it, and siblings in child order, so later entries lie nearer
// the top of the drawing order. The root itself is not tested, and the search goes on below a
// match, so nested objects of the same name are found too.
void collectNamed(const platform::DisplayObject& root, std::string_view name, std::vector<platform::DisplayObjectPtr>& out) {
    const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&root);
    if (!c) return;
    for (const auto& child : c->children()) {
        if (child->name() == name) out.push_back(child);
        collectNamed(*child, name, out);
    }
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

// The folder comes first because boot() hands its paths to the settings and the host.
GameHarness::GameHarness(Options options) : options_(std::move(options)) {
    makeFolder();
    if (options_.contentServer && !sharedServer().address().empty()) {
        clockBase_ = noonOffset();
        // The server is shared by the whole process, so hold=0 also releases a time answer that an
        // earlier test left held.
        postKnob(sharedServer().process.port(), "/__clock?hold=0&offset=" + std::to_string(clockBase_));
    }
    if (options_.boot) boot();
}

// The run ends first, then the global recorders and settings are replaced so that the next test
// does not reach this harness's objects. The folder goes last, once no host uses it.
GameHarness::~GameHarness() {
    shutdown();
    platform::LinkOpener::setCurrent(nullptr);
    platform::InstalledApps::setCurrent(nullptr);
    platform::Gallery::setCurrent(std::make_shared<platform::RecordingGallery>());
    platform::Settings::current().reset();
    // The error_code form of remove_all reports a failure without throwing, which matters in a
    // destructor.
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

void GameHarness::makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "zz-game-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so the pattern must be a
    // writable string and holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        platform::Log::write("GameHarness: cannot make a temporary folder");
        folder_ = fs::temp_directory_path() / ("zz-game-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::create_directories(folder_, ec);
    } else {
        folder_ = pattern;
    }
}

// Every class above the runtime registers the reset of its statics beside them.
void GameHarness::resetStatics() { platform::StaticReset::resetAll(); }

// Every run starts from cleared settings. The harness's own values come next and the test's last,
// then the host, recorders, statics and document, each relying on what was set up before it.
void GameHarness::boot() {
    if (host_) return;
    platform::Settings& settings = platform::Settings::current();
    settings.reset();
    server_ = options_.contentServer ? sharedServer().address() : std::string();
    if (!server_.empty()) settings.setServer(server_);
    else settings.set(platform::Settings::OFFLINE, "true");
    // The three modules that could cover the screen are shut off one by one, by a probe or folder
    // that cannot answer, so the game still runs its own code for being offline.
    if (!options_.gifts) settings.set(platform::Settings::GIFT_PROBE_PAGE, std::string(CLOSED_PORT));
    if (!options_.ads) settings.set(platform::Settings::AD_CONFIG_FOLDER, std::string(NO_ADS_FOLDER));
    if (!options_.promotion) settings.set(platform::Settings::PROMOTION_PROBE, std::string(CLOSED_PORT));
    if (!options_.promotionServer.empty()) settings.set(platform::Settings::PROMOTION_SERVER, options_.promotionServer);
    settings.set(platform::Settings::DATA_DIR, dataDir().string());
    settings.set(platform::Settings::PICTURES_DIR, picturesDir().string());
    // Applied last so that a test's value wins over the harness's for the same key. The host
    // options below take their folders and server from the harness, not from these entries.
    for (const auto& [key, value] : options_.settings) settings.set(key, value);

    platform::Options o;
    o.headless = true;
    o.deviceWidth = options_.deviceWidth;
    o.deviceHeight = options_.deviceHeight;
    o.dataDir = dataDir().string();
    o.picturesDir = picturesDir().string();
    o.assetsDir = platform::Runtime::defaultAssetsDir();
    o.seed = options_.seed;
    o.quiet = options_.quiet;
    o.server = server_;
    o.offline = server_.empty();
    if (!options_.quiet) platform::Log::setEcho(true);
    host_ = std::make_unique<platform::HeadlessHost>(o);

    // The same recorder objects are installed at each boot and belong to the harness, so a test
    // can still read them after shutdown().
    platform::Gallery::setCurrent(gallery_);
    platform::LinkOpener::setCurrent(links_);
    // Comes from the options again on every boot, so a list changed through installedApps() does
    // not carry over a reboot().
    apps_->setApps(options_.installedApps);
    platform::InstalledApps::setCurrent(apps_);
    if (!options_.notificationsSupported) platform::LocalNotifications::reset(dataDir(), false);

    // Must come before the document is built, or its constructor would see values left by the
    // previous run.
    resetStatics();
    if (options_.document) buildDocument();
    // Comes after the document, so the game is already on the stage when the reminder is reported.
    // The option is kept, so a reboot() reports it again.
    if (options_.fromNotification) platform::LocalNotifications::current().openedFrom(*options_.fromNotification);
}

void GameHarness::buildDocument() {
    auto document = platform::make<DocumentClass>();
    // Index 0 is where root() looks for the game.
    host_->stage().addChildAt(document, 0);
}

void GameHarness::shutdown() {
    if (!host_) return;
    // The game leaves the stage while the runtime and its services still stand.
    host_->stage().removeChildren();
    resetStatics();
    host_.reset();
    // Destroying the host runs shutdown hooks that may touch statics again, so the first reset
    // alone would not leave launch values for the next boot.
    resetStatics();
}

// Unlike shutdown(), it neither empties the stage nor resets anything beforehand, so the hooks
// meet the game's state as it was. A later shutdown() finds no host and returns.
void GameHarness::exitAsTheGameDoes() {
    if (!host_) return;
    host_.reset();
    resetStatics();
}

void GameHarness::reboot() {
    shutdown();
    boot();
}

// Boots when needed, so a tap or a frame on a harness made with boot = false starts the game.
platform::HeadlessHost& GameHarness::host() {
    if (!host_) boot();
    return *host_;
}

platform::Stage& GameHarness::stage() { return host().stage(); }

// Does not boot: without a host, or with an empty stage, the answer is null.
platform::DisplayObjectPtr GameHarness::root() {
    if (!host_ || host_->stage().numChildren() == 0) return nullptr;
    return host_->stage().getChildAt(0);
}

void GameHarness::tap(double x, double y) { host().tap(x, y); }
bool GameHarness::tapName(std::string_view path) { return host().tapName(path); }

// The picture must be the first child of the object found; a path that leads nowhere, or to
// something other than a container, gives false.
bool GameHarness::tapColouredPixel(std::string_view path) {
    const auto* holder = dynamic_cast<const platform::DisplayObjectContainer*>(find(path).get());
    if (!holder || holder->numChildren() == 0) return false;
    auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(holder->getChildAt(0));
    if (!bitmap || !bitmap->bitmapData()) return false;
    const auto& data = *bitmap->bitmapData();
    // Samples every fourth pixel from the middle row down and from a quarter of the width
    // rightwards. A 200 by 100 picture is tried at (50, 50), (54, 50) and so on, then from (50,
    // 54).
    for (int y = data.height() / 2; y < data.height(); y += 4)
        for (int x = data.width() / 4; x < data.width(); x += 4)
            if (data.getPixel(x, y) != 0) {
                // The half pixel aims at the pixel's centre, and localToGlobal applies the
                // picture's position and scale, since tap() takes stage units.
                const auto p = bitmap->localToGlobal({x + 0.5, y + 0.5});
                tap(p.x, p.y);
                return true;
            }
    return false;
}
void GameHarness::press(double x, double y) { host().press(x, y); }
void GameHarness::move(double x, double y) { host().move(x, y); }
void GameHarness::release(double x, double y) { host().release(x, y); }

void GameHarness::drag(double fromX, double fromY, double toX, double toY, int steps) {
    if (steps < 1) steps = 1;
    press(fromX, fromY);
    for (int i = 1; i <= steps; ++i) {
        // The frame runs before each move, so the game handles the press, or the previous move,
        // before the pointer goes on. From x = 0 to 100 in 5 steps the moves land on 20, 40, 60,
        // 80 and 100.
        host().stepFrame();
        const double t = static_cast<double>(i) / steps;
        move(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
    }
    release(toX, toY);
}

void GameHarness::key(int keyCode) { host().key(keyCode); }
void GameHarness::back() { key(platform::Keyboard::BACK); }
void GameHarness::activate() { host().activate(); }
void GameHarness::deactivate() { host().deactivate(); }

void GameHarness::frames(int n) {
    for (int i = 0; i < n; ++i) host().stepFrame();
}
void GameHarness::advance(std::int64_t ms) { host().advance(ms); }

bool GameHarness::settle(int limitMs) { return host().settleNetwork(limitMs); }

bool GameHarness::moveServerClock(long long seconds) {
    if (server_.empty() && !options_.contentServer) return false;
    // The offset counts from real time, so the base is added every time and calls do not add up.
    // With a base of 9000, 3600 seconds sends 12600, which is 13:00.
    return postKnob(sharedServer().process.port(), "/__clock?offset=" + std::to_string(clockBase_ + seconds));
}

bool GameHarness::holdServerTime(bool hold) {
    if (!options_.contentServer) return false;
    return postKnob(sharedServer().process.port(), std::string("/__clock?hold=") + (hold ? "1" : "0"));
}

bool GameHarness::loadGifts() {
    if (!settle()) return false;
    // A quiet network does not prove that the module exists, hence the null test before loaded().
    return DocumentClass::myGifts && DocumentClass::myGifts->loaded();
}
std::int64_t GameHarness::now() const { return host_ ? host_->now() : 0; }

platform::DisplayObjectPtr GameHarness::find(std::string_view path) const {
    if (!host_) return nullptr;
    // Native views lie above the stage, so a match there wins even when the stage has one too.
    if (auto native = findIn(host_->runtime().stagePtr()->nativeLayer(), path)) return native;
    return findIn(host_->runtime().stagePtr(), path);
}

// Narrows a set of candidates name by name. For "a.b" it gathers every visible a, then every
// visible b at any depth below those, and returns the last one gathered.
platform::DisplayObjectPtr GameHarness::findIn(const platform::DisplayObjectPtr& root, std::string_view path) {
    std::vector<platform::DisplayObjectPtr> scope{root};
    while (!path.empty()) {
        const auto dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        // An empty name, as in ".a" or "a..b", finds nothing; a single trailing dot is ignored,
        // because the rest of the path is then empty and the loop ends.
        if (part.empty()) return nullptr;
        std::vector<platform::DisplayObjectPtr> found;
        for (const auto& s : scope) collectNamed(*s, part, found);
        std::erase_if(found, [](const platform::DisplayObjectPtr& o) { return !effectivelyVisible(*o); });
        if (found.empty()) return nullptr;
        scope = std::move(found);
    }
    // An empty path leaves only the root in the scope, and the root is not an answer.
    if (scope.empty() || scope.back() == root) return nullptr;
    return scope.back();
}

std::vector<platform::DisplayObjectPtr> GameHarness::findAll(std::string_view name) const {
    std::vector<platform::DisplayObjectPtr> out;
    if (host_) collectNamed(*host_->runtime().stagePtr(), name, out);
    return out;
}

std::string GameHarness::gameState() const { return com::data::Repository::GAME_STATE; }

std::shared_ptr<platform::SharedObject> GameHarness::store(std::string_view name) const {
    return platform::SharedObject::getLocal(name);
}

platform::Value GameHarness::flushedStore(std::string_view name) const {
    const fs::path file = dataDir() / platform::SharedObjectRegistry::fileNameFor(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) return platform::Value::record();
    // A second reader of the same file sees only what was flushed.
    platform::SharedObject copy(std::string(name), file);
    // The copy stands apart from the local store object, which is destroyed on return.
    return copy.data().deepCopy();
}

// Without a silent device the list is empty, and playedSounds() and playCount() build on it.
std::vector<platform::SoundRecord> GameHarness::sounds() const {
    if (auto* device = platform::RuntimeServices::silentDevice()) return device->records();
    return {};
}

std::vector<std::string> GameHarness::playedSounds() const {
    std::vector<std::string> out;
    for (const auto& r : sounds())
        if (r.kind == platform::SoundRecord::Kind::Play) out.push_back(r.name);
    return out;
}

int GameHarness::playCount(std::string_view name) const {
    int n = 0;
    for (const auto& played : playedSounds()) n += played == name ? 1 : 0;
    return n;
}

std::vector<std::string> GameHarness::soundingNow() const {
    if (auto* device = platform::RuntimeServices::silentDevice()) return device->playingNames();
    return {};
}

void GameHarness::clearSounds() {
    if (auto* device = platform::RuntimeServices::silentDevice()) device->clearRecords();
}

// Refers to the outbox's own list, so it follows later hits and clearHits(); hitsOfType() returns
// copies that stay.
const std::vector<platform::AnalyticsHit>& GameHarness::hits() const { return platform::AnalyticsOutbox::current().hits(); }

std::vector<platform::AnalyticsHit> GameHarness::hitsOfType(std::string_view type) const {
    std::vector<platform::AnalyticsHit> out;
    for (const auto& h : hits())
        if (h.type == type) out.push_back(h);
    return out;
}

void GameHarness::clearHits() { platform::AnalyticsOutbox::current().clear(); }

const std::vector<platform::ScheduledNotification>& GameHarness::notifications() const {
    return platform::LocalNotifications::current().scheduled();
}

const std::vector<std::shared_ptr<platform::BitmapData>>& GameHarness::pictures() const { return gallery_->pictures(); }

const std::vector<std::string>& GameHarness::openedLinks() const { return links_->opened(); }

bool GameHarness::screenshot(const std::string& path) { return host().screenshot(path); }

}  // namespace support

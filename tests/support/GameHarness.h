#pragma once
// Boots the whole game headless for a test: a fresh temporary data folder (removed at the end),
// a chosen device size, the loopback content server, a recording gallery and link opener, a
// seeded random source, and every game class's statics reset before the root DocumentClass is
// built and added as the stage's child 0. Drives it as a player would (taps by point or by
// instance path, drags, keys, activate and deactivate, frames and milliseconds) and reads what
// the game left behind: the screen state, the stores, sounds, analytics, reminders, pictures,
// opened links and screenshots. reboot() starts a second run on the same data folder.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "platform/device/AnalyticsHit.h"
#include "platform/device/Gallery.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/RecordingInstalledApps.h"
#include "platform/display/DisplayObject.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/net/RecordingLinkOpener.h"

namespace platform {
class SharedObject;
}

namespace support {

class GameHarness {
public:
    struct Options {
        int deviceWidth = 720;
        int deviceHeight = 1280;
        std::uint64_t seed = 1;
        bool boot = true;              // build the game in the constructor
        bool document = true;          // build DocumentClass (false: the bare runtime, for unit tests)
        bool contentServer = true;     // false, or a server that does not start: every request fails at once
        // The gift module's connection probe reaches the content server (true) or a closed port, so
        // that the module stays offline and no gift panel comes up by itself (false).
        bool gifts = false;
        // The ad configuration document is found (true) or missing (false), so that no banner or
        // interstitial covers the game by itself.
        bool ads = false;
        // The promotion module's probe reaches the content server (true) or a closed port, so
        // that the module waits for the network and no promo interstitial comes up (false).
        bool promotion = false;
        // The server the promotion document is fetched from ("": the content server).
        std::string promotionServer;
        // The package ids the installed-applications service lists.
        std::vector<std::string> installedApps;
        bool notificationsSupported = true;
        bool quiet = true;             // no log echo on the console (LogCapture still sees every line)
        std::optional<std::string> fromNotification;  // the run starts from a reminder with this extra value
        // Settings of the run, over the harness's own (e.g. a probe page of another server, an ad
        // document folder, the simulated ad services' knobs).
        std::vector<std::pair<std::string, std::string>> settings;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Runs and stops the game; boot() when it is up does nothing.
    void boot();
    void shutdown();
    // A second run on the same data folder (the stores survive, the statics start over).
    void reboot();
    // Ends the run as the game's executable does: the runtime goes with every static as it is
    // (its shutdown hooks end the modules), and only then are the statics reset.
    void exitAsTheGameDoes();
    [[nodiscard]] bool running() const { return host_ != nullptr; }
    // Every game class's statics back to their launch values (boot does it too).
    static void resetStatics();

    [[nodiscard]] platform::HeadlessHost& host();
    [[nodiscard]] platform::Stage& stage();
    // The game's root (stage child 0), or null.
    [[nodiscard]] platform::DisplayObjectPtr root();
    template <class T>
    [[nodiscard]] std::shared_ptr<T> rootAs() {
        return std::dynamic_pointer_cast<T>(root());
    }

    // Input, in stage units.
    void tap(double x, double y);
    // Taps the centre of the topmost visible object at that instance path ("a.b": b inside a).
    [[nodiscard]] bool tapName(std::string_view path);
    // Taps a pixel that is not black (nor transparent) of the picture inside the topmost visible
    // object at that path (a picture wrapped in a container, as the gift panels hold theirs);
    // false when there is no such picture or pixel.
    [[nodiscard]] bool tapColouredPixel(std::string_view path);
    void press(double x, double y);
    void move(double x, double y);
    void release(double x, double y);
    // Press, `steps` moves one frame apart, release.
    void drag(double fromX, double fromY, double toX, double toY, int steps = 5);
    void key(int keyCode);
    void back();
    void activate();
    void deactivate();

    // Time.
    // Delivers every network reply the game waits for, one frame per round of replies (the
    // virtual clock moves one frame each round); false when some did not come within limitMs.
    bool settle(int limitMs = 10000);
    // Moves the content server's clock: its time answers read local noon of today plus
    // `seconds` (each harness starts at noon, so no test crosses midnight by accident).
    bool moveServerClock(long long seconds);
    // Holds the server's time answers until released (a late reply); false without a server.
    bool holdServerTime(bool hold);
    // Settles the start until the gift module has loaded; false when it did not.
    bool loadGifts();
    void frames(int n);
    void advance(std::int64_t ms);
    [[nodiscard]] std::int64_t now() const;

    // Finding things: the topmost visible object at an instance path, or null (native views above
    // the stage first); every object of that instance name (visible or not) in drawing order.
    [[nodiscard]] platform::DisplayObjectPtr find(std::string_view path) const;
    [[nodiscard]] std::vector<platform::DisplayObjectPtr> findAll(std::string_view name) const;
    template <class T>
    [[nodiscard]] std::shared_ptr<T> findAs(std::string_view path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }

    // What the game left behind.
    [[nodiscard]] std::string gameState() const;
    // The run's store of that name (the object the game writes to).
    [[nodiscard]] std::shared_ptr<platform::SharedObject> store(std::string_view name) const;
    // The store as its file holds it now (what the last flush wrote); an empty record when none.
    [[nodiscard]] platform::Value flushedStore(std::string_view name) const;
    [[nodiscard]] std::vector<platform::SoundRecord> sounds() const;
    // Names started, in order (Play records only).
    [[nodiscard]] std::vector<std::string> playedSounds() const;
    [[nodiscard]] int playCount(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> soundingNow() const;
    void clearSounds();
    [[nodiscard]] const std::vector<platform::AnalyticsHit>& hits() const;
    [[nodiscard]] std::vector<platform::AnalyticsHit> hitsOfType(std::string_view type) const;
    void clearHits();
    [[nodiscard]] const std::vector<platform::ScheduledNotification>& notifications() const;
    [[nodiscard]] platform::RecordingGallery& gallery() { return *gallery_; }
    [[nodiscard]] const std::vector<std::shared_ptr<platform::BitmapData>>& pictures() const;
    [[nodiscard]] const std::vector<std::string>& openedLinks() const;
    [[nodiscard]] platform::RecordingInstalledApps& installedApps() { return *apps_; }
    [[nodiscard]] bool screenshot(const std::string& path);

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    [[nodiscard]] std::filesystem::path dataDir() const { return folder_ / "data"; }
    [[nodiscard]] std::filesystem::path picturesDir() const { return folder_ / "pictures"; }
    // The content server's address, or "" when the run has none.
    [[nodiscard]] const std::string& serverAddress() const { return server_; }
    [[nodiscard]] const Options& options() const { return options_; }

private:
    void makeFolder();
    void buildDocument();
    [[nodiscard]] static platform::DisplayObjectPtr findIn(const platform::DisplayObjectPtr& root, std::string_view path);

    // An ad folder without the configuration document.
    static constexpr std::string_view NO_ADS_FOLDER = "/no-ads/";
    // A port nothing listens on: the probe fails at once.
    static constexpr std::string_view CLOSED_PORT = "http://127.0.0.1:1/";

    Options options_;
    long long clockBase_ = 0;
    std::filesystem::path folder_;
    std::string server_;
    std::unique_ptr<platform::HeadlessHost> host_;
    std::shared_ptr<platform::RecordingGallery> gallery_ = std::make_shared<platform::RecordingGallery>();
    std::shared_ptr<platform::RecordingLinkOpener> links_ = std::make_shared<platform::RecordingLinkOpener>();
    std::shared_ptr<platform::RecordingInstalledApps> apps_ = std::make_shared<platform::RecordingInstalledApps>();
};

}  // namespace support

/*
 * Ties process-wide services to one run and lets go of them when it ends. install points the
 * stores at the run's folders, gives the HTTP client the run's executor, picks a sound device and
 * restarts timers, tweens and queued jobs from the clock's present time. The frame hooks it adds
 * then drive them on each frame. Because the services outlive a run, both install and uninstall
 * clear what an earlier user left behind. install needs the run's clock to be current and its
 * folders settled.
 */
#include "platform/host/RuntimeServices.h"

#include <chrono>
#include <csignal>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/device/AnalyticsOutbox.h"
#include "platform/device/AppFolder.h"
#include "platform/device/Gallery.h"
#include "platform/device/LocalNotifications.h"
#include "platform/host/Runtime.h"
#include "platform/media/SdlAudioDevice.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/SoundLibrary.h"
#include "platform/media/SoundMixer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLMonitor.h"
#include "platform/storage/SharedObjectRegistry.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/time/FrameQueue.h"
#include "platform/tween/Tween.h"

namespace platform {

namespace {
// Null while the sound card is in use; install, the frame hook and silentDevice all share this one
// pointer.
std::shared_ptr<SilentAudioDevice>& silent() {
    static std::shared_ptr<SilentAudioDevice> d;
    return d;
}
double wallMs() {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}
}  // namespace

void RuntimeServices::install(Runtime& runtime, bool audible) {
    // A file size limit makes a write fail (EFBIG) instead of ending the game; each writer logs it.
    std::signal(SIGXFSZ, SIG_IGN);
    Settings& settings = Settings::current();
    const std::string data = runtime.dataDirPath();  // made when something is first written

    SharedObjectRegistry::setDataFolder(data);
    AnalyticsOutbox::current().setFolder(data);
    AnalyticsOutbox::current().clear();
    AnalyticsClient::reset();
    LocalNotifications::reset(data, true);
    Gallery::setCurrent(std::make_shared<FolderGallery>(Gallery::defaultFolder()));
    const std::string appFolder = settings.get(Settings::APP_FOLDER);
    AppFolder::current().setRoot(appFolder.empty() ? AppFolder::defaultRoot() : appFolder);

    HttpClient::shared().setExecutor(runtime.executor());
    HttpClient::shared().setOffline(settings.flag(Settings::OFFLINE));
    // Only the exact text "false" turns this off; an empty value leaves it on.
    URLMonitor::setPlatformSupported(settings.get(Settings::REACHABILITY_MONITOR) != "false");
    const std::string collector = settings.get(Settings::ANALYTICS_COLLECTOR);
    // Without a collector address the outbox gets an empty sender. Otherwise each URL is fetched
    // with empty handlers, so replies and failures pass unnoticed.
    AnalyticsOutbox::current().setCollector(collector, collector.empty() ? AnalyticsOutbox::Sender() : [](const std::string& url) {
        HttpClient::shared().get(url, HttpClient::Handlers{});
    });

    // The sounds of one file are made once per process, ahead of their first use.
    const std::string sounds = runtime.assetsDir() + "/sounds.json";
    if (std::filesystem::exists(sounds)) {
        SoundLibrary::current().keepOrLoadFile(sounds);
        SoundLibrary::current().prepareAll();
    } else {
        SoundLibrary::current().clear();
    }
    std::shared_ptr<AudioDevice> device;
    // Cleared first, so silentDevice answers null if the card opens. If open gives nothing, a
    // window run falls back to the silent device too.
    silent().reset();
    if (audible) device = std::shared_ptr<AudioDevice>(SdlAudioDevice::open());
    if (!device) {
        silent() = std::make_shared<SilentAudioDevice>();
        device = silent();
    }
    SoundMixer::setDevice(device);

    const double start = static_cast<double>(Clock::now());
    Timer::resetAll(start);
    DelayedCall::resetAll(start);
    Tween::reset(start);
    FrameQueue::clear();

    // The time is read once, so every step of a frame sees the same value. The silent device gets
    // it before the timers and tweens, whose callbacks may start sounds.
    runtime.addFrameHook([] {
        const double now = static_cast<double>(Clock::now());
        if (auto& s = silent()) s->setNow(now);
        Timer::tick(now);
        DelayedCall::tick(now);
        Tween::update(now);
        SoundMixer::update(now);
        FrameQueue::runOne();
    });
    // Reminders are due in wall-clock time; once a second is plenty.
    runtime.addFrameHook([last = 0.0]() mutable {
        // last starts at 0, so the first frame updates at once. After an update at 5000, a frame
        // at 5900 returns early and one at 6000 updates again.
        const double now = wallMs();
        if (now - last < 1000.0) return;
        last = now;
        LocalNotifications::current().update(now);
    });
}

// The frame hooks are not removed here: they capture nothing of the run and go with the runtime's
// own list. The executor is dropped before the requests are cancelled, so the client no longer
// holds the one that posts to this run.
void RuntimeServices::uninstall(Runtime&) {
    Timer::resetAll(0);
    DelayedCall::resetAll(0);
    Tween::reset(0);
    FrameQueue::clear();
    SoundMixer::setDevice(nullptr);
    silent().reset();
    HttpClient::shared().setExecutor(nullptr);
    HttpClient::shared().cancelAll();
    AnalyticsOutbox::current().setCollector("", nullptr);
}

SilentAudioDevice* RuntimeServices::silentDevice() { return silent().get(); }

}  // namespace platform

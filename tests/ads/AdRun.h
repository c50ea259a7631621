#pragma once
// One ad manager on the bare runtime (no game around it), its configuration folder on the ad
// tests' server, the simulated services' knobs as given; every log line is kept.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdServer.h"
#include "ads/adManager.h"
#include "platform/core/Log.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/ScreenCover.h"
#include "platform/library/Library.h"
#include "platform/display/Stage.h"
#include "support/GameHarness.h"

namespace adtests {

inline constexpr const char* GAME_ID = "zar.udirarevedud";

class AdRun {
public:
    using Settings = std::vector<std::pair<std::string, std::string>>;

    explicit AdRun(const std::string& folder, Settings settings = {}, int deviceWidth = 720, int deviceHeight = 1280,
                   std::function<void()> bannerReady = {}, std::function<void()> interstitialReady = {})
        : game(options(std::move(settings), deviceWidth, deviceHeight)) {
        (void)platform::Library::current().registerClassForSuffix<platform::ScreenCover>(platform::ScreenCover::SYMBOL_SUFFIX);
        ads = std::make_shared<ads::adManager>();
        ads->xmlSite = AdServer::shared().url(folder);
        ads->init(&game.stage(), GAME_ID, std::move(bannerReady), std::move(interstitialReady));
        game.settle();
    }
    ~AdRun() { ads->destroy(); }

    // Lets ms pass, delivering network replies on the way.
    void advance(std::int64_t ms) {
        game.advance(ms);
        game.settle();
    }
    // A completion callback that counts its calls.
    std::function<void()> counted() {
        return [this] { ++completions; };
    }
    [[nodiscard]] platform::NativeLayer& nativeLayer() { return *game.stage().nativeLayer(); }
    [[nodiscard]] bool loadingUp() const { return ads->loadingScreen() != nullptr; }

    platform::LogCapture log;
    support::GameHarness game;
    std::shared_ptr<ads::adManager> ads;
    int completions = 0;

private:
    static support::GameHarness::Options options(Settings settings, int w, int h) {
        support::GameHarness::Options o;
        o.document = false;
        o.ads = true;
        o.deviceWidth = w;
        o.deviceHeight = h;
        o.settings = std::move(settings);
        return o;
    }
};

}  // namespace adtests

#include "ads/adManager.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace ads {

void adManager::init(platform::Stage* stage, const std::string& gameId, std::function<void()> bannerReady,
                     std::function<void()> interstitialReady) {
    stage_ = stage;
    gameId_ = gameId;
    bannerReady_ = std::move(bannerReady);
    interstitialReady_ = std::move(interstitialReady);
    initialised_ = true;
    customTrace("XML_PATH " + xmlSite + gameId_ + ".xml");
    loadXML();
}

void adManager::showBanner(std::string_view position) {
    bannerPosition_ = std::string(position.empty() ? TOP : position);
    bannerShown_ = true;
    calls_.emplace_back(SHOW_BANNER);
}

void adManager::hideBanner() {
    bannerShown_ = false;
    calls_.emplace_back(HIDE_BANNER);
}

void adManager::showInterstitial(std::function<void()> onComplete, std::shared_ptr<platform::DisplayObject>,
                                 std::shared_ptr<platform::DisplayObject>) {
    calls_.emplace_back(SHOW_INTERSTITIAL);
    // Unconfigured: the pacing gate is closed, so only the completion runs.
    if (onComplete) onComplete();
}

void adManager::loadXML() {
    // The configuration document never arrives in this build: the manager stays unconfigured.
}

void adManager::customTrace(std::string_view text) const {
    if (allowTrace) platform::Log::write(std::string(LOG_PREFIX) + std::string(text));
}

int adManager::count(std::string_view call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace ads

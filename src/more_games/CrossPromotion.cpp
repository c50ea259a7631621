#include "more_games/CrossPromotion.h"

#include "platform/core/Log.h"

namespace more_games {

CrossPromotion::CrossPromotion(platform::Stage* stage, std::string currentGameName_, std::string xml_path)
    : currentGameName(std::move(currentGameName_)), stage_(stage), xmlPath_(std::move(xml_path)) {
    platform::Log::write(BANNER);
}

void CrossPromotion::preloadInterstitial(double width, double height, bool show,
                                         platform::DisplayObjectContainer* parent, int index) {
    interstitial->preload(width, height);
    if (show) showInterstitial(parent, index);
}

void CrossPromotion::preloadMoreGames(double width, double height, bool show,
                                      platform::DisplayObjectContainer* parent) {
    moreGames->start(width, height);
    if (show) showMoreGames(parent);
}

bool CrossPromotion::showMoreGames(platform::DisplayObjectContainer* parent) { return moreGames->showMoreGames(parent); }
void CrossPromotion::closeMoreGames() { moreGames->close(); }
void CrossPromotion::destroyMoreGames() { moreGames->destroy(); }
bool CrossPromotion::showInterstitial(platform::DisplayObjectContainer* parent, int index) {
    return interstitial->show(parent, index);
}
void CrossPromotion::closeInterstitial() { interstitial->close(); }
void CrossPromotion::destoryInterstitial() { interstitial->destroy(); }

}  // namespace more_games

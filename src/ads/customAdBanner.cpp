/*
 * Shows linked pictures one after another in a single clip on the stage. init reads the entries,
 * starts the timer, creates the clip and loads the front picture; a tick then drops the front
 * entry and loads its successor, and onLoaded swaps the picture in, scales it and places it.
 * loading_ is copied to shown_ at that swap, which keeps the tap link paired with the visible
 * picture. Until init has found at least one entry there is no clip, and showBanner and hideBanner
 * do nothing.
 */
#include "ads/customAdBanner.h"

#include <algorithm>
#include <cmath>

#include "ads/adManager.h"
#include "ads/adPosition.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/ProgressEvent.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerEvent.h"

namespace ads {

using platform::listener;

customAdBanner::customAdBanner(platform::Stage* stage) {
    // Held weakly, so the banner does not keep the stage alive. With a null stage the clip is
    // still built and filled, but it joins no parent.
    if (stage) stage_ = std::static_pointer_cast<platform::Stage>(stage->self());
}

customAdBanner::~customAdBanner() { destroy(); }

void customAdBanner::customTrace(std::string_view text) const {
    if (allowTrace) platform::Log::write(std::string(LOG_PREFIX) + std::string(text));
}

void customAdBanner::init(const CustomAdDocument& document) {
    category_xml_ = document;
    const adManager::VisibleArea area = adManager::visibleArea();
    ratio_ = area.ratio;
    wr_ = area.width;
    hr_ = area.height;
    arrangeByWidth_ = area.arrangeByWidth;

    collect();
    customTrace("banner number is " + std::to_string(bannersArray_.size()));
    if (bannersArray_.empty()) return;

    // Seconds to milliseconds: the default of 30 gives a period of 30000.
    myTimer_ = platform::make<platform::Timer>(refreshTime_ * 1000.0);
    myTimer_->addEventListener(platform::TimerEvent::TIMER, listener(this, &customAdBanner::onTick));
    myTimer_->start();

    adsContainer_ = platform::make<platform::Sprite>();
    adsContainer_->setName(std::string(CONTAINER_NAME));
    adsContainer_->setVisible(false);
    adsContainer_->setButtonMode(true);
    adsContainer_->addEventListener(platform::MouseEvent::CLICK, listener(this, &customAdBanner::onTap));
    if (auto stage = stage_.lock()) stage->addChild(adsContainer_);
    loadFront();
}

// Reads the refresh time and the entries afresh, and shuffles them.
void customAdBanner::collect() {
    refreshTime_ = category_xml_.seconds(CustomAdDocument::REFRESH_TIME, DEFAULT_REFRESH_TIME);
    customTrace("refresh time is " + platform::formatNumber(refreshTime_));
    bannersArray_ = category_xml_.shuffledEntries(CustomAdDocument::BANNER_PREFIX);
    for (const auto& e : bannersArray_) {
        customTrace("link " + e.link);
        customTrace("image " + e.image);
    }
}

void customAdBanner::loadFront() {
    if (bannersArray_.empty()) return;
    // A copy, because onTick erases the front entry from the list while its link is still needed
    // for taps.
    loading_ = bannersArray_.front();
    myLoader_ = platform::make<platform::ImageLoader>();
    myLoader_->addEventListener(platform::Event::COMPLETE, listener(this, &customAdBanner::onLoaded));
    myLoader_->addEventListener(platform::IOErrorEvent::IO_ERROR, listener(this, &customAdBanner::onLoadError));
    myLoader_->addEventListener(platform::ProgressEvent::PROGRESS, listener(this, &customAdBanner::onProgress));
    customTrace("Loading starts...");
    myLoader_->load(loading_->image);
}

void customAdBanner::onProgress(platform::ProgressEvent& e) {
    customTrace("Loading: " + std::to_string(e.bytesLoaded() / 1024) + " KB of " + std::to_string(e.bytesTotal() / 1024) +
                " KB.");
}

void customAdBanner::onLoaded() {
    auto loader = myLoader_;
    if (!loader || !loader->content() || !adsContainer_) return;
    const double fullW = adManager::StageFullScreenWidth, fullH = adManager::StageFullScreenHeight;
    const bool landscape = adManager::StageWidth > adManager::StageHeight;
    const double divisor = myParent ? (landscape ? myParent->bannerRatioLandscape : myParent->bannerRatioPortrait)
                                    : (landscape ? 10.0 : 10.41);
    // In screen pixels: a portrait screen 1280 high with divisor 10.41 gives a strip of about 123.
    const double bannerHeight = fullH / divisor;
    customTrace("bannerHeight " + platform::formatNumber(bannerHeight));

    auto picture = loader->content();
    adsContainer_->removeChildren();
    adsContainer_->addChild(picture);
    const auto& data = picture->bitmapData();
    const double pw = data ? data->width() : 0, ph = data ? data->height() : 0;
    if (pw > 0 && ph > 0 && ratio_ > 0) {
        // To the target height in screen pixels, then into stage units.
        double scale = bannerHeight / ph / ratio_;
        // A wide picture is limited by the screen width instead. At ratio 1 on a 720 by 1280
        // screen, a 640 by 100 picture would get scale 1.23 and width 787, so the scale drops to
        // 720 / 640 = 1.125 and the strip is 112.5 high.
        if (pw * scale > fullW / ratio_) scale = (fullW / ratio_) / pw;
        picture->setScaleX(scale);
        picture->setScaleY(scale);
    }
    // Set only once the new picture is in the clip, so a failed load leaves the old picture and
    // its link together.
    shown_ = loading_;
    // Pictures differ in size, so a new one must be placed again. Before the first showBanner
    // there is no position yet, and showBanner does the placing.
    if (!bannerPosition_.empty()) goToPosition();
    loader->removeAllListeners();
}

// Nothing is retried here: the next tick moves on to the following entry.
void customAdBanner::onLoadError() {
    customTrace(IMAGE_ERROR);
    if (myLoader_) myLoader_->removeAllListeners();
}

void customAdBanner::goToPosition() {
    if (!adsContainer_ || adsContainer_->numChildren() == 0 || bannerPosition_.empty()) return;
    auto picture = adsContainer_->getChildAt(0);
    const double w = picture->width(), h = picture->height();
    const double stageW = adManager::StageWidth, stageH = adManager::StageHeight;
    picture->setX((stageW - w) / 2.0);
    const bool showAll = adManager::stageShowsAll();
    const bool top = bannerPosition_ == adPosition::TOP;
    // When the stage shows all, y = 0 is the stage's top and the visible area reaches beyond it
    // equally above and below. With a stage height of 1280 and a visible height of 1400, top is y
    // = -60 and a strip 100 high stands at 1240 for the bottom. Otherwise y = 0 is already the
    // visible top. A position other than "top" counts as bottom.
    if (showAll) picture->setY(top ? (stageH - hr_) / 2.0 : (stageH + hr_) / 2.0 - h);
    else picture->setY(top ? 0.0 : hr_ - h);
}

void customAdBanner::showBanner(std::string_view position) {
    if (!adsContainer_) return;
    adsContainer_->setVisible(true);
    // Remembered even when no picture has loaded yet, so that onLoaded can place the first one on
    // arrival.
    bannerPosition_ = std::string(position.empty() ? adPosition::TOP : position);
    goToPosition();
}

void customAdBanner::hideBanner() {
    if (adsContainer_) adsContainer_->setVisible(false);
}

void customAdBanner::onTick() {
    // The picture on show stays until the next one has loaded.
    stopLoader();
    // With entries A, B and C, the first two ticks load B and C and the third empties the list,
    // which is then filled again. A single entry is loaded anew at every tick.
    if (!bannersArray_.empty()) bannersArray_.erase(bannersArray_.begin());
    if (bannersArray_.empty()) collect();  // the running timer keeps its period
    loadFront();
}

void customAdBanner::onTap() {
    // The link of the picture the player sees, not of the one still on its way.
    if (!shown_ || shown_->link.empty()) return;
    (void)platform::LinkOpener::current().open(shown_->link);
}

bool customAdBanner::timerRunning() const { return myTimer_ && myTimer_->running(); }

std::shared_ptr<platform::Bitmap> customAdBanner::picture() const {
    if (!adsContainer_ || adsContainer_->numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<platform::Bitmap>(adsContainer_->getChildAt(0));
}

void customAdBanner::stopLoader() {
    if (!myLoader_) return;
    // Listeners go first, so that an abandoned load can no longer reach onLoaded or onLoadError.
    myLoader_->removeAllListeners();
    myLoader_->close();
    myLoader_.reset();
}

void customAdBanner::destroy() {
    // The timer ends before the load, since a tick would start a new one. Each member is reset
    // after use, so a second call, such as the destructor's after an explicit destroy, finds
    // nothing left to do.
    if (myTimer_) {
        myTimer_->stop();
        myTimer_->removeAllListeners();
        myTimer_.reset();
    }
    stopLoader();
    if (adsContainer_) {
        adsContainer_->removeAllListeners();
        if (auto* parent = adsContainer_->parent()) parent->removeChild(adsContainer_);
        adsContainer_.reset();
    }
}

}  // namespace ads

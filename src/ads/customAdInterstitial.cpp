/*
 * Keeps one picture loaded ahead of time and shows it on request in a holder with a close button.
 * init stores the callbacks and starts the first load; showInterstitial uses the loaded picture,
 * and a close tap or the expiry timer leads to hideInterstitial, which reports completion, clears
 * the view and loads the next entry. The front entry stays in the list while its picture loads and
 * shows, so it also supplies the tap link. A request that cannot be shown still reports
 * completion, so the requester is not left waiting.
 */
#include "ads/customAdInterstitial.h"

#include <cmath>

#include "ads/adManager.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/net/IOErrorEvent.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/LinkOpener.h"
#include "platform/time/Timer.h"

namespace ads {

using platform::listener;

customAdInterstitial::customAdInterstitial(platform::Stage* stage) {
    if (stage) stage_ = std::static_pointer_cast<platform::Stage>(stage->self());
}

customAdInterstitial::~customAdInterstitial() { destroy(); }

void customAdInterstitial::customTrace(std::string_view text) const {
    if (allowTrace) platform::Log::write(std::string(LOG_PREFIX) + std::string(text));
}

void customAdInterstitial::init(const CustomAdDocument& document, std::function<void()> onComplete,
                                std::function<void()> loadingComplete) {
    category_xml_ = document;
    // Both callbacks are stored before preload, because the load reports through loadingComplete_.
    // With no entries init calls neither of them; a later showInterstitial finds no loader and
    // completes at once.
    onComplete_ = std::move(onComplete);
    loadingComplete_ = std::move(loadingComplete);
    const adManager::VisibleArea area = adManager::visibleArea();
    ratio_ = area.ratio;
    wr_ = area.width;
    hr_ = area.height;
    arrangeByWidth_ = area.arrangeByWidth;

    collect();
    customTrace("interstitial number is " + std::to_string(interstitialsArray_.size()));
    if (interstitialsArray_.empty()) {
        customTrace("No Images Found for interstitial...");
        return;
    }
    preload();
}

void customAdInterstitial::collect() {
    expireTime_ = category_xml_.seconds(CustomAdDocument::EXPIRE_TIME, DEFAULT_EXPIRE_TIME);
    customTrace("expireTime is " + platform::formatNumber(expireTime_));
    interstitialsArray_ = category_xml_.shuffledEntries(CustomAdDocument::INTERSTITIAL_PREFIX);
    for (const auto& e : interstitialsArray_) {
        customTrace("link " + e.link);
        customTrace("image " + e.image);
    }
}

void customAdInterstitial::preload() {
    if (interstitialsArray_.empty()) return;
    loadEnded_ = false;
    myLoader_ = platform::make<platform::ImageLoader>();
    myLoader_->addEventListener(platform::Event::COMPLETE, platform::Listener([this] { onLoadEnded(true); }));
    myLoader_->addEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener([this] { onLoadEnded(false); }));
    customTrace("Loading starts...");
    myLoader_->load(interstitialsArray_.front().image);
}

// Success and failure both call loadingComplete_, so the receiver has to ask pictureLoaded() which
// it was. The loader is kept either way: it holds the picture, or after a failure it lets
// showInterstitial move on to the next entry.
void customAdInterstitial::onLoadEnded(bool ok) {
    loadEnded_ = true;
    if (ok) myLoader_->removeAllListeners();
    else customTrace(IMAGE_ERROR);
    if (loadingComplete_) loadingComplete_();
}

bool customAdInterstitial::pictureLoaded() const { return myLoader_ && myLoader_->content(); }

// Drops the front entry (a new shuffle when the list runs out) and preloads the next one.
void customAdInterstitial::next() {
    if (!interstitialsArray_.empty()) interstitialsArray_.erase(interstitialsArray_.begin());
    if (interstitialsArray_.empty()) collect();
    preload();
}

void customAdInterstitial::showInterstitial(const std::shared_ptr<platform::DisplayObject>& holder) {
    if (!myLoader_) {
        if (onComplete_) onComplete_();
        return;
    }
    customTrace("showInterstitial ... " + (pictureLoaded() ? myLoader_->url() : std::string("none")));
    if (!pictureLoaded()) {
        // Failed or still on its way: this slot ends without an ad, and the next entry loads.
        stopLoader();
        if (onComplete_) onComplete_();
        next();
        return;
    }
    // A second request during a show does not call onComplete_ here; the running show calls it
    // when it ends.
    if (adsContainer_) return;  // already up

    // A given holder that is not a container casts to null and ends in the branch without a close
    // button, with no fallback to the library symbol.
    std::shared_ptr<platform::DisplayObjectContainer> box =
        holder ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(holder)
               : platform::Library::current().createAs<platform::DisplayObjectContainer>(HOLDER_SYMBOL);
    std::shared_ptr<platform::DisplayObject> close = box ? box->getChildByName(CLOSE_BTN) : nullptr;
    if (!close) {
        // Nothing to close it by: not shown; the picture waits for the next slot.
        customTrace(std::string(HOLDER_SYMBOL) + " has no " + std::string(CLOSE_BTN) + ": interstitial not shown");
        if (onComplete_) onComplete_();
        return;
    }
    adsContainer_ = box;
    closeBtn_ = close;
    auto stage = stage_.lock();
    if (stage) stage->addChild(adsContainer_);
    closeBtn_->addEventListener(platform::MouseEvent::CLICK, listener(this, &customAdInterstitial::onCloseTap));

    const double fullW = adManager::StageFullScreenWidth, fullH = adManager::StageFullScreenHeight;
    const double stageW = adManager::StageWidth, stageH = adManager::StageHeight;
    if (auto background = adsContainer_->getChildByName(BACKGROUND)) adManager::coverVisibleArea(*background);

    const bool landscape = stageW > stageH;
    customTrace(landscape ? "Landscape Mode...." : "Portrait Mode....");
    // The side is 5 percent of the screen's longer edge, turned into stage units. On a 720 by 1400
    // screen at ratio 1 it is 70, which puts the centre at x = 720 - 5 - 35 = 680 and y = 40.
    const double side = 0.05 * (landscape ? fullW : fullH) / ratio_;
    closeBtn_->setWidth(side);
    closeBtn_->setHeight(side);
    double cx = fullW / ratio_ - 5.0 - side / 2.0;
    double cy = 5.0 + side / 2.0;
    if (adManager::stageShowsAll()) {
        // Moves the button from the stage's corner to that of the visible area. With a stage
        // height of 1280 and a visible height of 1400, y goes from 40 to -20, which keeps the gap
        // of 5 to the visible top.
        if (arrangeByWidth_) cx -= std::abs(stageW - wr_) / 2.0;
        else cy -= std::abs(stageH - hr_) / 2.0;
    }
    closeBtn_->moveTo(cx, cy);

    // The picture, in a clip of its own so that a tap on it is told from a tap beside it.
    auto pictureClip = platform::make<platform::Sprite>();
    pictureClip->setName(std::string(PICTURE_NAME));
    pictureClip->setButtonMode(true);
    picture_ = myLoader_->content();
    pictureClip->addChild(picture_);
    pictureClip->addEventListener(platform::MouseEvent::CLICK, listener(this, &customAdInterstitial::onPictureTap));
    adsContainer_->addChild(pictureClip);
    // The picture was added last and would cover the button; the swap puts the button on top,
    // where it can be tapped.
    adsContainer_->swapChildren(pictureClip, closeBtn_);
    customTrace("myLoader index is " + std::to_string(adsContainer_->getChildIndex(pictureClip)));
    customTrace("closeBtn index is " + std::to_string(adsContainer_->getChildIndex(closeBtn_)));

    const auto& data = picture_->bitmapData();
    const double pw = data ? data->width() : 0, ph = data ? data->height() : 0;
    if (pw > 0 && ph > 0 && ratio_ > 0) {
        double scale = fullW / pw;
        // The whole picture must fit the screen. On 720 by 1280, a 600 by 1200 picture would be
        // 1440 high at scale 1.2, so the scale becomes 1280 / 1200 and the width 640. Dividing by
        // the ratio then gives stage units.
        if (ph * scale > fullH) scale = fullH / ph;
        scale /= ratio_;
        pictureClip->setScaleX(scale);
        pictureClip->setScaleY(scale);
    }
    // Centred after scaling, because width() and height() depend on the scale.
    pictureClip->moveTo((stageW - pictureClip->width()) / 2.0, (stageH - pictureClip->height()) / 2.0);

    platform::DelayedCall::cancel(myTimer_);
    myTimer_ = platform::DelayedCall::schedule(expireTime_ * 1000.0, [this] {
        // Cleared first, so that hideInterstitial does not cancel the call that is just running.
        myTimer_ = 0;
        hideInterstitial();
    });
}

void customAdInterstitial::onCloseTap() { hideInterstitial(); }

void customAdInterstitial::onPictureTap() {
    if (interstitialsArray_.empty()) return;
    // Still the entry on show, since next() runs after the view has been taken down. A tap opens
    // the link but leaves the ad up.
    const std::string& link = interstitialsArray_.front().link;
    if (!link.empty()) (void)platform::LinkOpener::current().open(link);
}

void customAdInterstitial::hideInterstitial() {
    if (!adsContainer_) return;
    // Emptying adsContainer_ before the callback marks the ad as down, so a further
    // hideInterstitial, even from inside onComplete_, returns at once and the end is reported once
    // per show.
    auto box = std::move(adsContainer_);
    adsContainer_.reset();
    if (closeBtn_) closeBtn_->removeEventListener(platform::MouseEvent::CLICK, listener(this, &customAdInterstitial::onCloseTap));
    customTrace("hideInterstitial ... ");
    if (onComplete_) onComplete_();
    platform::DelayedCall::cancel(myTimer_);
    myTimer_ = 0;
    if (auto* parent = box->parent()) parent->removeChild(box);
    stopLoader();
    // This empties the holder completely, its close button included, so a holder passed in by the
    // caller serves for one show.
    box->removeChildren();
    closeBtn_.reset();
    picture_.reset();
    next();
}

// Also gives up the loaded picture: pictureLoaded() is false until a new load has finished.
void customAdInterstitial::stopLoader() {
    if (!myLoader_) return;
    myLoader_->removeAllListeners();
    myLoader_->close();
    myLoader_.reset();
}

void customAdInterstitial::destroy() {
    if (myTimer_) platform::DelayedCall::cancel(myTimer_);
    myTimer_ = 0;
    stopLoader();
    // Callbacks are dropped and the view is taken down here rather than through hideInterstitial,
    // which would report a completion and start loading the next picture while the module is
    // ending.
    onComplete_ = nullptr;
    loadingComplete_ = nullptr;
    if (adsContainer_) {
        if (closeBtn_)
            closeBtn_->removeEventListener(platform::MouseEvent::CLICK, listener(this, &customAdInterstitial::onCloseTap));
        if (auto* parent = adsContainer_->parent()) parent->removeChild(adsContainer_);
        adsContainer_->removeChildren();
        adsContainer_.reset();
    }
    closeBtn_.reset();
    picture_.reset();
}

}  // namespace ads

/*
 * Carries what the ad clients share: delayed work on the clock and the views on the stage's native
 * layer. Delayed calls are tracked by id, so that the destructor can cancel those still waiting.
 * The stage is held weakly and locked at each use, so a client may outlive it or have none. A
 * full-screen ad ends through its view's onClose, which takes the view down before it tells the
 * client.
 */
#include "platform/adsdk/AdClient.h"

#include "platform/adsdk/AdClientError.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"

namespace platform::adsdk {

AdClient::AdClient(std::string service, std::string settingsPrefix, std::uint32_t colour, Stage* stage)
    : service_(std::move(service)), colour_(colour), simulation_(AdSimulation::fromSettings(settingsPrefix)) {
    if (stage) {
        stage_ = std::static_pointer_cast<Stage>(stage->self());
        onResize_ = Listener([this] { relayout(); });
        stage->addEventListener(Event::RESIZE, onResize_);
    }
}

AdClient::~AdClient() {
    // The waiting calls capture this, so none may run once the client is gone.
    for (auto id : pending_) DelayedCall::cancel(id);
    pending_.clear();
    if (auto stage = stage_.lock()) stage->removeEventListener(Event::RESIZE, onResize_);
    detach(fullScreen_);
    detach(banner_);
}

void AdClient::later(double ms, std::function<void()> fn) {
    // The callback needs its own id, which is known only after schedule returns; the shared cell
    // lets it read the value later.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = DelayedCall::schedule(ms, [this, id, fn = std::move(fn)] {
        // Erased before fn runs, so pendingCount no longer includes this call and fn may schedule
        // others.
        pending_.erase(*id);
        fn();
    });
    pending_.insert(*id);
}

void AdClient::refuseIfAsked(std::string_view call) const {
    if (failing(AdSimulation::Failure::Refuse))
        throw AdClientError(service_ + ": " + std::string(call) + " refused");
}

void AdClient::presentFullScreen(std::string kindText, bool testMode, std::function<void()> onClosed) {
    // An ad already up is replaced without running its onClosed.
    removeFullScreen();
    fullScreen_ = make<AdView>(AdView::Kind::FullScreen, service_, std::move(kindText), colour_, testMode);
    fullScreen_->onClose = [this, onClosed = std::move(onClosed)] {
        // Taken down first, so onClosed sees no ad showing and may present another.
        removeFullScreen();
        if (onClosed) onClosed();
    };
    if (auto stage = stage_.lock()) {
        fullScreen_->layout(stage->fullScreenWidth(), stage->fullScreenHeight());
        stage->nativeLayer()->addChild(fullScreen_);
        stage->nativeLayer()->setModal(fullScreen_, true);
    }
}

void AdClient::closeFullScreen() {
    if (!fullScreen_) return;
    auto view = fullScreen_;
    // Runs a copy, because removal clears view->onClose while the handler is still executing.
    if (auto fn = view->onClose) fn();
    else removeFullScreen();
}

void AdClient::removeFullScreen() {
    auto view = std::move(fullScreen_);
    fullScreen_.reset();
    detach(view);
}

void AdClient::showBannerView(AdView::Edge edge, std::string kindText, bool testMode) {
    // Later calls keep the first text and test mode; only the edge and layout change.
    if (!banner_) banner_ = make<AdView>(AdView::Kind::Banner, service_, std::move(kindText), colour_, testMode);
    banner_->setEdge(edge);
    if (auto stage = stage_.lock()) {
        banner_->layout(stage->fullScreenWidth(), stage->fullScreenHeight());
        // Under a full-screen ad of the same layer, above anything else there.
        auto& layer = *stage->nativeLayer();
        if (banner_->parent() != &layer) {
            if (fullScreen_ && fullScreen_->parent() == &layer) layer.addChildAt(banner_, layer.getChildIndex(fullScreen_));
            else layer.addChild(banner_);
        }
    }
}

void AdClient::setBannerViewVisible(bool visible) {
    if (banner_) banner_->setVisible(visible);
}

void AdClient::relayout() {
    auto stage = stage_.lock();
    if (!stage) return;
    if (fullScreen_) fullScreen_->layout(stage->fullScreenWidth(), stage->fullScreenHeight());
    if (banner_) banner_->layout(stage->fullScreenWidth(), stage->fullScreenHeight());
}

// Clears onClose even without a stage, so a view held elsewhere can't call back into this client.
void AdClient::detach(const std::shared_ptr<AdView>& view) {
    if (!view) return;
    view->onClose = nullptr;
    auto stage = stage_.lock();
    if (!stage) return;
    stage->nativeLayer()->setModal(view, false);
    if (view->parent() == stage->nativeLayer().get()) stage->nativeLayer()->removeChild(view);
}

}  // namespace platform::adsdk

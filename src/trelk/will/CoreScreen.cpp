/*
 * Runs a screen's two waits, unload and load, each as a stored callback plus a ticker that polls
 * the animating state at every frame. When the animation is over, the finishing method stops the
 * ticker, calls the callback and then the finish hook. The remaining steps are empty hooks, apart
 * from resetScreen, which logs.
 */
#include "trelk/will/CoreScreen.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/events/Event.h"

namespace trelk::will {

using platform::Event;

CoreScreen::CoreScreen(BaseScreenManager* manager) : _manager(manager) {}

CoreScreen::~CoreScreen() = default;

void CoreScreen::create(BaseScreenManager*, int) {}

void CoreScreen::destroy() {}

void CoreScreen::onInit() {}

void CoreScreen::onPreload(const platform::Value&) {}

void CoreScreen::unload(Callback callback, const platform::Value& parameter) {
    // Starting again replaces a pending callback, which is then never called.
    onScreenFinishedUnloading = std::move(callback);
    stopTicker(unloadTicker_);
    // The wait is already running when onUnload is called, whereas load calls its hook first and
    // starts its ticker afterwards.
    unloadTicker_ = startTicker(&CoreScreen::checkUnload);
    onUnload(parameter);
}

void CoreScreen::onUnload(const platform::Value&) {}

void CoreScreen::checkUnload() {
    // The ticker test ignores a check that arrives after the wait was stopped.
    if (unloadTicker_ && !isUnloadAnimating()) unloadFinished();
}

void CoreScreen::unloadFinished() {
    auto keep = shared_from_this();  // the callback destroys this screen and drops it
    stopTicker(unloadTicker_);
    // The member is emptied before the call, so a callback that starts another wait can store its
    // own callback without it being wiped here.
    Callback callback = std::move(onScreenFinishedUnloading);
    onScreenFinishedUnloading = nullptr;
    if (callback) callback();
    onUnloadFinish();
}

void CoreScreen::onUnloadFinish() {}

void CoreScreen::load(Callback callback, const platform::Value& parameter) {
    onFinishLoadScreen = std::move(callback);
    onLoad(parameter);
    stopTicker(loadTicker_);
    loadTicker_ = startTicker(&CoreScreen::checkLoad);
}

void CoreScreen::onLoad(const platform::Value&) {}

void CoreScreen::checkLoad() {
    if (loadTicker_ && !isLoadAnimating()) loadFinished();
}

void CoreScreen::loadFinished() {
    // Holds the screen until onLoadFinish has run, even if the callback drops it; a shared_ptr
    // must already own the screen.
    auto keep = shared_from_this();
    stopTicker(loadTicker_);
    Callback callback = std::move(onFinishLoadScreen);
    onFinishLoadScreen = nullptr;
    if (callback) callback();
    onLoadFinish();
}

void CoreScreen::onLoadFinish() {}

void CoreScreen::resetScreen() {
    // An unnamed screen is logged under its class name.
    std::string shown = name().empty() ? className() : name();
    platform::Log::write(std::string(OVERRIDE_ME) + shown);
}

std::shared_ptr<platform::EventDispatcher> CoreScreen::startTicker(void (CoreScreen::*check)()) {
    auto ticker = platform::make<platform::EventDispatcher>();
    ticker->addEventListener(Event::ENTER_FRAME, platform::listener(this, check));
    return ticker;
}

void CoreScreen::stopTicker(std::shared_ptr<platform::EventDispatcher>& ticker) {
    if (ticker) ticker->removeAllListeners();
    ticker = nullptr;
}

}  // namespace trelk::will

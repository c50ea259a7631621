/*
 * Runs a screen change as a chain of callbacks: loadScreen() hands it to the stacker,
 * startPreLoadScreen() makes the new screen, the old one unloads, the new one loads, and
 * endLoading() ends the stacker's progress. A failure while making the screen goes through
 * abandonChange() to the same end. currentScreen and lastScreen carry the state between steps; the
 * container, root, refresh and event methods here only log or return null.
 */
#include "trelk/will/BaseScreenManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "trelk/will/Core.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/CoreScreen.h"

namespace trelk::will {

using platform::Log;

BaseScreenManager::~BaseScreenManager() = default;

void BaseScreenManager::createContainers() { Log::write(CREATE_CONTAINERS_MISSING); }

std::shared_ptr<Core> BaseScreenManager::getRoot() { return nullptr; }

void BaseScreenManager::refreshClips() { Log::write(REFRESH_MISSING); }

void BaseScreenManager::loadScreen(const std::shared_ptr<ScreenClass>& screen, const platform::Value& parameter) {
    // The callbacks may run after the manager is gone, so each checks the life token before
    // touching this.
    auto life = lifeToken();
    stacker->stackFunction(
        [this, life](const platform::List& args) -> platform::Value {
            if (life.expired()) return {};
            startPreLoadScreen(args.at(0).as<ScreenClass>(), args.at(1));
            return {};
        },
        platform::List{platform::Value(screen), parameter});
}

void BaseScreenManager::startPreLoadScreen(const std::shared_ptr<ScreenClass>& screen,
                                           const platform::Value& parameter) {
    screenToLoad = screen;
    loadScreenParameter = parameter;
    Log::write("\n" + std::string(LOADING_START) + (screen ? screen->name() : std::string("null")) +
               std::string(LOADING_END) + "\n ");
    // Kept so that abandonChange() can put it back and startLoading() can destroy it.
    lastScreen = currentScreen;

    std::shared_ptr<CoreScreen> made;
    try {
        if (!screen) throw std::invalid_argument("no screen class given");
        made = screen->make(*this);
        if (!made) throw std::runtime_error("the class " + screen->name() + " made no screen");
        made->create(this);
        made->onPreload(parameter);
    } catch (const std::exception& e) {
        abandonChange(made, e.what());
        return;
    } catch (...) {
        abandonChange(made, "unknown error");
        return;
    }
    // Only a screen that was made, created and preloaded becomes current; the old one has not been
    // unloaded yet.
    currentScreen = made;

    refreshClips();

    // Weak, so a pending unload does not keep the new screen alive; startLoading() ends the change
    // if it is gone.
    std::weak_ptr<CoreScreen> incoming = made;
    if (!lastScreen) {
        startLoading(incoming, parameter);
        return;
    }
    auto life = lifeToken();
    lastScreen->unload(
        [this, life, incoming, parameter] {
            if (!life.expired()) startLoading(incoming, parameter);
        },
        parameter);
}

void BaseScreenManager::startLoading(const std::weak_ptr<CoreScreen>& screen, const platform::Value& parameter) {
    if (CLEAR_LAST_SCREEN && lastScreen) {
        // lastScreen is already null when destroy() runs, while the local pointer keeps the object
        // alive through the call.
        auto old = std::move(lastScreen);
        lastScreen = nullptr;
        old->destroy();
    }
    auto incoming = screen.lock();
    if (!incoming) {
        endLoading();
        return;
    }
    auto life = lifeToken();
    incoming->load(
        [this, life] {
            if (!life.expired()) endLoading();
        },
        parameter);
}

void BaseScreenManager::endLoading() {
    dispatchEvent(FINISHED_LOAD_SCREEN);
    platform::reclaimMemoryHint();
    stacker->endProgress();
}

void BaseScreenManager::abandonChange(const std::shared_ptr<CoreScreen>& halfMade, std::string_view error) {
    Log::write(std::string(LOAD_ERROR) + std::string(error));
    if (halfMade) {
        // A second failure in destroy() must not keep the old screen from being restored or
        // endLoading() from running.
        try {
            halfMade->destroy();
        } catch (const std::exception& e) {
            Log::write(std::string(LOAD_ERROR) + e.what());
        } catch (...) {
            Log::write(std::string(LOAD_ERROR) + "unknown error");
        }
    }
    currentScreen = lastScreen;
    lastScreen = nullptr;
    endLoading();
}

void BaseScreenManager::dispatchEvent(std::string_view, const platform::Value&) { Log::write(OVERRIDE); }

void BaseScreenManager::addEventListener(std::string_view, const platform::Listener&) { Log::write(OVERRIDE); }

void BaseScreenManager::removeEventListener(std::string_view, const platform::Listener&) { Log::write(OVERRIDE); }

}  // namespace trelk::will

#pragma once
// One screen of a screen manager. The manager creates it, preloads it, lets the screen it
// replaces unload, then loads it; each of unload and load waits, frame by frame, while the
// screen is animating, so a screen holds a change with startAnimating() / stopAnimating()
// around its own fade. Every step but the two finishing ones is a hook for subclasses.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"

namespace trelk::will {

class BaseScreenManager;

class CoreScreen : public platform::Sprite {
public:
    static constexpr std::string_view OVERRIDE_ME = "~~~ OVERRIDE ME ~~~ ";

    using Callback = std::function<void()>;

    explicit CoreScreen(BaseScreenManager* manager);
    ~CoreScreen() override;

    [[nodiscard]] std::string className() const override { return "CoreScreen"; }

    virtual void create(BaseScreenManager* manager, int index = 0);
    virtual void destroy();
    virtual void onInit();
    virtual void stopAnimating() { isAnimating = false; }
    virtual void startAnimating() { isAnimating = true; }
    virtual void onPreload(const platform::Value& parameter);
    virtual void unload(Callback callback, const platform::Value& parameter = {});
    [[nodiscard]] virtual bool isUnloadAnimating() { return isAnimating; }
    virtual void onUnloadFinish();
    virtual void load(Callback callback, const platform::Value& parameter = {});
    [[nodiscard]] virtual bool isLoadAnimating() { return isAnimating; }
    virtual void onLoadFinish();
    virtual void resetScreen();

    [[nodiscard]] BaseScreenManager* manager() const { return _manager; }
    [[nodiscard]] CoreScreen* THIS() { return this; }
    // Whether an unload or load wait is checking at each frame.
    [[nodiscard]] bool isWaiting() const { return unloadTicker_ || loadTicker_; }

    bool isAnimating = false;
    platform::Value _name = "prototype";
    platform::Function backFunction;
    platform::Function nextFunction;

protected:
    virtual void onUnload(const platform::Value& parameter);
    virtual void onLoad(const platform::Value& parameter);
    void unloadFinished();
    void loadFinished();

    BaseScreenManager* _manager = nullptr;

private:
    void checkUnload();
    void checkLoad();
    // Each wait hears the per-frame event through a dispatcher of its own, subscribed when the
    // wait starts, so a wait started during a frame's pass is first checked at the next frame.
    [[nodiscard]] std::shared_ptr<platform::EventDispatcher> startTicker(void (CoreScreen::*check)());
    static void stopTicker(std::shared_ptr<platform::EventDispatcher>& ticker);

    Callback onScreenFinishedUnloading;
    Callback onFinishLoadScreen;
    std::shared_ptr<platform::EventDispatcher> unloadTicker_;
    std::shared_ptr<platform::EventDispatcher> loadTicker_;
};

}  // namespace trelk::will

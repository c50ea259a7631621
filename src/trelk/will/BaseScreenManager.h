#pragma once
// Shows one screen at a time and changes screens in order: the new screen is made while the
// old one is up, the old one plays its way out and is destroyed, the new one plays its way in,
// and only then the next queued change starts. Subclasses give the containers, the root and
// the events; the base only logs where they are missing.

#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/events/Listener.h"
#include "trelk/will/ScreenClass.h"
#include "trelk/will/Stacker.h"

namespace trelk::will {

class Core;
class CoreClip;
class CoreScreen;

class BaseScreenManager : public platform::Object {
public:
    static constexpr std::string_view FINISHED_LOAD_SCREEN = "sm_finishedloadscr";
    static constexpr std::string_view CREATE_CONTAINERS_MISSING = "TO override! #screenmanager createContainers";
    static constexpr std::string_view REFRESH_MISSING = "Must override, refresh triggered";
    static constexpr std::string_view OVERRIDE = "OVERRIDE";
    static constexpr std::string_view LOADING_START = "******* Initialize loading screen: ";
    static constexpr std::string_view LOADING_END = " *******";
    static constexpr std::string_view LOAD_ERROR = "Error @ load screen: ";

    BaseScreenManager() = default;
    ~BaseScreenManager() override;

    [[nodiscard]] std::string className() const override { return "BaseScreenManager"; }

    virtual void createContainers();
    [[nodiscard]] virtual std::shared_ptr<Core> getRoot();
    virtual void refreshClips();
    // Queues a change to a new screen of that class.
    virtual void loadScreen(const std::shared_ptr<ScreenClass>& screen, const platform::Value& parameter = {});
    // The change itself, normally run by the queue.
    virtual void startPreLoadScreen(const std::shared_ptr<ScreenClass>& screen, const platform::Value& parameter = {});
    virtual void dispatchEvent(std::string_view type, const platform::Value& parameters = {});
    virtual void addEventListener(std::string_view type, const platform::Listener& function);
    virtual void removeEventListener(std::string_view type, const platform::Listener& function);

    std::shared_ptr<CoreClip> screenContainer;
    std::shared_ptr<CoreClip> overContainer;
    bool CLEAR_LAST_SCREEN = true;
    std::shared_ptr<CoreScreen> currentScreen;
    std::shared_ptr<ScreenClass> screenToLoad;
    platform::Value loadScreenParameter;
    std::shared_ptr<Stacker> stacker = std::make_shared<Stacker>();

private:
    void startLoading(const std::weak_ptr<CoreScreen>& screen, const platform::Value& parameter);
    void endLoading();
    // A change whose new screen could not be made: the old screen stays, waiters go on.
    void abandonChange(const std::shared_ptr<CoreScreen>& halfMade, std::string_view error);

    std::shared_ptr<CoreScreen> lastScreen;
};

}  // namespace trelk::will

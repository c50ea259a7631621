#pragma once
// The screen manager of a framework instance: its root clip sits in the instance's scaling
// root and holds the screen container below the over-container; its events are raised and
// heard on that root clip, so a listener always receives a SpecialEvent whose parameter is a
// list.

#include <memory>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "trelk/will/BaseScreenManager.h"

namespace trelk::will {

class Structure;

class ScreenManager : public BaseScreenManager {
public:
    static constexpr std::string_view AVATAR_READ_ONLY = "Cannot change avatar @ ";

    explicit ScreenManager(Structure& structure);
    ~ScreenManager() override;

    [[nodiscard]] std::string className() const override { return "ScreenManager"; }

    void createContainers() override;
    [[nodiscard]] std::shared_ptr<Core> getRoot() override;
    void refreshClips() override;
    void addChild(const platform::DisplayObjectPtr& child);
    void addChildAt(const platform::DisplayObjectPtr& child, int index);

    // The root clip. Read-only: setAvatar only logs, with the call stack, and changes nothing.
    [[nodiscard]] std::shared_ptr<CoreClip> avatar() const { return _avatar; }
    void setAvatar(const std::shared_ptr<CoreClip>& other);

    void dispatchEvent(std::string_view type, const platform::Value& parameters = {}) override;
    void addEventListener(std::string_view type, const platform::Listener& function) override;
    void removeEventListener(std::string_view type, const platform::Listener& function) override;

    Structure* structure = nullptr;
    std::shared_ptr<Core> pillar;

private:
    std::shared_ptr<CoreClip> _avatar;
};

}  // namespace trelk::will

#pragma once
// A modal popup on a framework instance: a scaled clip centred on the game area holding a
// content clip (background, buttons, texts) that grows in when shown and zooms out and fades
// when closed, with an optional overlay under it whose press counts as cancel. It reports ok,
// cancel, shown and destroyed as SpecialEvents whose parameter is the popup.
//
// Its construction steps call replaceable members (generateBackground, generateButtons), so a
// popup is made with makePopup<T>(...), which runs them once the whole object exists.
// The first close latches: a second ok, cancel or destroy while it runs does nothing, so
// "destroyed" is raised once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/core/Geometry.h"
#include "platform/events/Event.h"
#include "trelk/will/PillarClip.h"

namespace trelk::wit {
class AnimationObject;
}

namespace trelk::will {

class BaseScreenManager;
class Overlay;

class Popup : public PillarClip {
public:
    static constexpr std::string_view OK_PRESSED = "ok_fired";
    static constexpr std::string_view CANCEL_PRESSED = "cancel_fired";
    static constexpr std::string_view EVENT_DESTROYED = "destroyed";
    static constexpr std::string_view SHOWED = "showed";
    static constexpr std::string_view SCALE_TO_SCREEN = "#Scale to screen ";

    explicit Popup(BaseScreenManager* manager, bool hasOverlay = true);
    ~Popup() override;

    [[nodiscard]] std::string className() const override { return "Popup"; }

    // The construction steps that may call a subclass's members; makePopup runs them.
    virtual void construct();

    virtual void generateBackground();
    virtual void generateButtons();
    virtual void generateContent();
    virtual void init(const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                      const platform::Value& okValue = {}, const platform::Value& cancelValue = {});
    virtual void resizeBackground();
    virtual void atOk(platform::Event* event = nullptr);
    virtual void atCancel(platform::Event* event = nullptr);
    virtual void show();
    // The animated close; replaces the plain clip's destroy.
    void destroy() override;
    // True from the first close on, until the next init.
    [[nodiscard]] bool isClosing() const { return closing_; }

    std::function<void()> onCancel;
    std::function<void()> onOk;
    std::shared_ptr<PillarClip> container;
    unsigned SHOW_TIME = 600;
    unsigned CLOSE_TIME = 400;
    platform::Value DESTROY_ANIMATION;
    platform::DisplayObjectPtr background;
    platform::DisplayObjectPtr okButton;
    platform::DisplayObjectPtr cancelButton;
    int offsetY = 10;
    int offsetX = 10;
    platform::Value okValue;
    platform::Value cancelValue;
    std::shared_ptr<Overlay> overlay;
    bool hasOverlay = true;
    BaseScreenManager* manager = nullptr;
    // Where init added the popup (its `$parent`), watched, not owned: the parent owns the popup.
    [[nodiscard]] std::shared_ptr<platform::DisplayObjectContainer> popupParent() const { return popupParent_.lock(); }
    std::optional<platform::Rectangle> contentRectangle;

protected:
    virtual void destroyCompleting();
    virtual void showEnd();
    virtual void scaleToScreen(double widthRatio = 0.75, double heightRatio = 0.15);
    [[nodiscard]] std::shared_ptr<Core> root() const;

private:
    void raise(std::string_view type);

    std::weak_ptr<platform::DisplayObjectContainer> popupParent_;
    std::shared_ptr<wit::AnimationObject> grow_;
    bool constructed_ = false;
    bool closing_ = false;
};

// Makes a popup of class T and runs its construction steps.
template <class T, class... Args>
std::shared_ptr<T> makePopup(Args&&... args) {
    auto popup = platform::make<T>(std::forward<Args>(args)...);
    popup->construct();
    return popup;
}

}  // namespace trelk::will

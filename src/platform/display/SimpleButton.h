#pragma once
// A button of four states: up, over (pointer above it), down (pressed) and hit (the area
// that takes the pointer, never shown). It shows one state at a time and follows the pointer
// events the input dispatcher sends it. Without a hit state the up state is the hit area.

#include <string_view>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Event;

class SimpleButton : public DisplayObjectContainer {
public:
    enum class State { Up, Over, Down };

    SimpleButton(DisplayObjectPtr up = nullptr, DisplayObjectPtr over = nullptr, DisplayObjectPtr down = nullptr,
                 DisplayObjectPtr hit = nullptr);
    ~SimpleButton() override;
    [[nodiscard]] std::string className() const override { return "SimpleButton"; }

    [[nodiscard]] const DisplayObjectPtr& upState() const { return up_; }
    [[nodiscard]] const DisplayObjectPtr& overState() const { return over_; }
    [[nodiscard]] const DisplayObjectPtr& downState() const { return down_; }
    [[nodiscard]] const DisplayObjectPtr& hitTestState() const { return hit_; }
    void setUpState(DisplayObjectPtr s);
    void setOverState(DisplayObjectPtr s);
    void setDownState(DisplayObjectPtr s);
    void setHitTestState(DisplayObjectPtr s);

    // The state being shown, and the object showing it (null when that state is empty).
    [[nodiscard]] State state() const;
    [[nodiscard]] DisplayObjectPtr shownState() const;

    // A disabled button shows up and ignores the pointer.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    [[nodiscard]] bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool u) { useHandCursor_ = u; }

    [[nodiscard]] bool hitSelf(Point local, bool shapeFlag) const override;

    [[nodiscard]] std::optional<Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const Value& value) override;

private:
    void onOver();
    void onOut();
    void onDown();
    void onUp();
    void refresh();

    DisplayObjectPtr up_, over_, down_, hit_;
    DisplayObject* shown_ = nullptr;
    bool pointerOver_ = false;
    bool pressed_ = false;
    bool enabled_ = true;
    bool useHandCursor_ = true;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;

}  // namespace platform

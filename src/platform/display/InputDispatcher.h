#pragma once
// Turns the host's input into display-list events on one stage: pointer presses, moves and
// releases from mouse or touch (in stage units), the wheel, keys with their default actions,
// two-finger gestures, and activate/deactivate.
//
// The target of a pointer event is the topmost visible object whose drawn content lies under
// the point (masks and scroll rectangles clip, mouseEnabled and mouseChildren pick who takes
// the hit; plain shapes and bitmaps hand it to their container); with none, the stage. The stage hears every release exactly once, so code that
// ends a drag on the stage's mouseUp never misses one.
//
// The stage's native views (its NativeLayer) are hit first: a press on one goes to that view
// (mouseDown, then mouseUp and click in device pixels) and the display list hears nothing of it.
// While a modal native view is up, every press, wheel, gesture and key goes to it.

#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObject.h"

namespace platform {

class DisplayObjectContainer;
class Stage;

class InputDispatcher {
public:
    explicit InputDispatcher(Stage& stage);
    ~InputDispatcher();
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;

    // Pointer input in stage units. Touch 0 is the mouse or the first finger; the first touch
    // down while none is down is the primary one and also drives the mouse events.
    void press(Point p, int touchId = 0);
    void move(Point p, int touchId = 0);
    void release(Point p, int touchId = 0);
    // The system took the touch away: the press ends with a mouseUp on the stage.
    void cancel(int touchId = 0);
    void wheel(Point p, int delta);
    void setModifiers(bool ctrl, bool shift) { ctrl_ = ctrl; shift_ = shift; }

    // Keys go to the focused object (or the stage). The back, menu and search keys leave the
    // app unless a listener prevented the default.
    void keyDown(int keyCode, int charCode = 0);
    void keyUp(int keyCode, int charCode = 0);

    // One gesture step at a point (gesture input mode only; answers whether it was sent).
    bool gesture(std::string_view type, Point p, double scaleX, double scaleY, double rotation,
                 std::string_view phase);
    // A whole zoom or rotation: begin, one update carrying the factor or angle, end.
    bool zoom(Point p, double factor);
    bool rotate(Point p, double degrees);

    // Focus and its loss: a press in progress ends first (stage mouseUp), then every
    // subscriber hears the event.
    void activate();
    void deactivate();

    // The object a press at p would target (the stage when nothing is there).
    [[nodiscard]] DisplayObjectPtr targetAt(Point p) const;
    // The topmost target under a stage point within root's subtree, or null. Shapes and
    // bitmaps are content, not targets: a hit on one goes to its container.
    [[nodiscard]] static DisplayObjectPtr hitTarget(DisplayObjectContainer& root, Point stagePoint);

    [[nodiscard]] bool pressed() const { return primary_ >= 0; }
    [[nodiscard]] bool exitRequested() const { return exitRequested_; }
    void clearExitRequest() { exitRequested_ = false; }
    // Called when a key's default action asks to leave the app.
    void setExitHandler(std::function<void()> handler) { onExit_ = std::move(handler); }

private:
    struct Touch {
        std::weak_ptr<DisplayObject> pressTarget;
        bool primary = false;
    };

    void updateHover(const DisplayObjectPtr& now, Point p);
    void endPrimaryPress(Point p);
    void dispatchMouse(DisplayObject& target, std::string_view type, Point p);
    void dispatchTouch(DisplayObject& target, std::string_view type, int id, bool primary, Point p);
    void stageMouseUp(Point p);
    void key(std::string_view type, int keyCode, int charCode);
    void focusEvent(std::string_view type);
    // The native view a press at a stage point reaches (a modal one takes every point), or null.
    [[nodiscard]] DisplayObjectPtr nativeTargetAt(Point p) const;
    [[nodiscard]] bool nativeModal() const;

    Stage& stage_;
    std::map<int, Touch> touches_;
    std::map<int, std::weak_ptr<DisplayObject>> nativeTouches_;  // presses that landed on a native view
    int primary_ = -1;
    std::weak_ptr<DisplayObject> hovered_;
    bool ctrl_ = false;
    bool shift_ = false;
    bool exitRequested_ = false;
    std::function<void()> onExit_;
};

}  // namespace platform

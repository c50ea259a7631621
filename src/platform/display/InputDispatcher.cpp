/*
 * Finds one target for each piece of pointer, wheel, key or gesture input and dispatches the
 * matching events to it. A press is offered to the native views first, and nativeTouches_
 * remembers those that landed there so that later moves and the release of that id bypass the
 * display list. Other presses are kept in touches_, and the one named by primary_ also drives
 * mouse events and hover, while the rest send touch events only. Release, cancel and deactivate
 * all clear primary_ before they send the closing mouseUp, because the button state in mouse
 * events is read from it.
 */
#include "platform/display/InputDispatcher.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Multitouch.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/Keyboard.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/TransformGestureEvent.h"

namespace platform {

namespace {

// An object without a parent is its own top, so comparing two tops tells whether two objects hang
// in the same tree.
const DisplayObject* topOf(const DisplayObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

// Whether the mask's content covers a stage point. A mask off the display list stands beside
// the object it masks, as the renderer places it.
bool maskCovers(const DisplayObject& masked, const DisplayObject& mask, Point sp) {
    // Within one tree the stage point can be tested directly. A mask sitting in some other tree
    // has no place relative to the masked object, so it covers nothing and the object takes no
    // hits.
    if (topOf(&mask) == topOf(&masked)) return mask.hitTestPoint(sp.x, sp.y, true);
    if (mask.parent()) return false;
    // A detached mask is read in the coordinates of the masked object's parent. With that parent
    // shifted by (100, 50), stage point (120, 70) becomes (20, 20) before the mask is tested.
    Point p = masked.parent() ? masked.parent()->globalToLocal(sp) : sp;
    return mask.hitTestPoint(p.x, p.y, true);
}

// The point passes o's own clipping: visibility, scroll rectangle and mask.
bool passesClip(const DisplayObject& o, Point sp, Point local) {
    // local must be sp converted into o's own coordinates: the scroll rectangle is compared with
    // local, the mask with sp. Callers give up on the whole subtree when this fails, so hiding an
    // object hides its children from the pointer too.
    if (!o.visible()) return false;
    if (const auto& sr = o.scrollRect()) {
        if (!sr->contains(local.x, local.y)) return false;
    }
    if (auto m = o.mask()) {
        if (!maskCovers(o, *m, sp)) return false;
    }
    return true;
}

// Drawn content of o or any descendant under the point, whoever would take it.
bool contentHit(const DisplayObject& o, Point sp) {
    // mouseEnabled is deliberately not consulted, since the caller decides who takes the hit.
    // Clipping is checked again at every level on the way down.
    Point local = o.globalToLocal(sp);
    if (!passesClip(o, sp, local)) return false;
    if (o.hitSelf(local, true)) return true;
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            // A mask is not drawn content; it counts only through the object it cuts.
            if ((*it)->maskedObject()) continue;
            if (contentHit(**it, sp)) return true;
        }
    }
    return false;
}

// The target within container c's subtree: the interactive object taking the hit, or null.
// Plain content (shapes, bitmaps) is not interactive: a hit on it is a hit on its container.
DisplayObjectPtr findTarget(DisplayObjectContainer& c, Point sp) {
    if (c.maskedObject()) return nullptr;  // a mask only cuts
    Point local = c.globalToLocal(sp);
    // Clipping comes before any child is looked at, so a child reaching outside the container's
    // mask or scroll rectangle cannot be hit there.
    if (!passesClip(c, sp, local)) return nullptr;
    if (dynamic_cast<SimpleButton*>(&c)) {
        // A button's states are its look; its hit area alone takes the pointer.
        return c.mouseEnabled() && c.hitSelf(local, true) ? c.self() : nullptr;
    }
    // With mouseChildren off the container answers for everything drawn inside it: a hit on a
    // nested label yields the container, or null if its mouseEnabled is off as well.
    if (!c.mouseChildren()) return c.mouseEnabled() && contentHit(c, sp) ? c.self() : nullptr;
    auto kids = c.childrenSnapshot();
    // Later children lie on top, so the walk goes backwards and the first taker wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& kid = **it;
        if (kid.maskedObject()) continue;
        if (auto* inner = dynamic_cast<DisplayObjectContainer*>(&kid)) {
            // A nested container that yields null does not block the point; siblings beneath it
            // are still tried.
            if (auto t = findTarget(*inner, sp)) return t;
            continue;
        }
        Point kidLocal = kid.globalToLocal(sp);
        if (!passesClip(kid, sp, kidLocal) || !kid.hitSelf(kidLocal, true)) continue;
        // A text field can be a target itself. One with mouseEnabled off lets the point through to
        // whatever lies below.
        if (dynamic_cast<TextField*>(&kid)) {
            if (kid.mouseEnabled()) return kid.self();
            continue;
        }
        // Plain content hands its hit to c. If c takes no mouse input the search goes on, as an
        // interactive container further down may still want the point.
        if (c.mouseEnabled()) return c.self();
    }
    // The container's own drawing lies behind its children, so it is tried last.
    return c.mouseEnabled() && c.hitSelf(local, true) ? c.self() : nullptr;
}

// o, its parent, ... up to the top, nearest first.
std::vector<DisplayObjectPtr> chainOf(const DisplayObjectPtr& o) {
    // The chain holds strong pointers, so its objects stay alive while listeners rearrange the
    // tree.
    std::vector<DisplayObjectPtr> out;
    for (DisplayObject* p = o.get(); p; p = p->parent()) out.push_back(p->self());
    return out;
}

bool inChain(const std::vector<DisplayObjectPtr>& chain, const DisplayObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const DisplayObjectPtr& c) { return c.get() == o; });
}

}  // namespace

InputDispatcher::InputDispatcher(Stage& stage) : stage_(stage) {}

InputDispatcher::~InputDispatcher() = default;

DisplayObjectPtr InputDispatcher::hitTarget(DisplayObjectContainer& root, Point stagePoint) {
    return findTarget(root, stagePoint);
}

DisplayObjectPtr InputDispatcher::nativeTargetAt(Point p) const {
    const auto& layer = stage_.nativeLayer();
    if (!layer || layer->numChildren() == 0) return nullptr;
    // Native views are laid out in device pixels, so the stage point is converted before the
    // search.
    const Point device = stage_.stageToDevice().apply(p);
    auto t = findTarget(*layer, device);
    // A hit on the bare layer counts as a miss. A miss goes to the modal view, and the result is
    // null only when there is none, which sends the press on to the display list.
    if (t && t != layer) return t;
    return layer->modalView();
}

bool InputDispatcher::nativeModal() const {
    const auto& layer = stage_.nativeLayer();
    return layer && layer->modalView() != nullptr;
}

DisplayObjectPtr InputDispatcher::targetAt(Point p) const {
    // Falls back to the stage, which is why callers dereference the result without a check.
    if (auto t = findTarget(stage_, p)) return t;
    return stage_.self();
}

void InputDispatcher::dispatchMouse(DisplayObject& target, std::string_view type, Point p) {
    MouseEvent e{std::string(type), p.x, p.y};
    // Read at dispatch time, so callers must update primary_ first: press sets it before
    // mouseDown, release clears it before mouseUp.
    e.setButtonDown(pressed());
    e.setCtrlKey(ctrl_);
    e.setShiftKey(shift_);
    target.dispatchEvent(e);
}

void InputDispatcher::dispatchTouch(DisplayObject& target, std::string_view type, int id, bool primary, Point p) {
    TouchEvent e{std::string(type), id, primary, p.x, p.y};
    target.dispatchEvent(e);
}

// Sends out events to the old object, then over events to the new one. Moving from A to its
// sibling B in panel P gives A mouseOut and rollOut, then B mouseOver and rollOver; P hears no
// roll event because it is in both chains.
void InputDispatcher::updateHover(const DisplayObjectPtr& now, Point p) {
    // The bare stage counts as nothing under the pointer.
    DisplayObjectPtr next = now.get() == &stage_ ? nullptr : now;
    DisplayObjectPtr before = hovered_.lock();
    if (before && before->stage() != &stage_) before = nullptr;  // it left the stage meanwhile
    if (before == next) return;
    // Stored before any listener runs, so input sent from a listener compares against the new
    // object. Both chains are also taken beforehand, which fixes who gets told even if listeners
    // move things about.
    hovered_ = next;
    auto oldChain = before ? chainOf(before) : std::vector<DisplayObjectPtr>{};
    auto newChain = next ? chainOf(next) : std::vector<DisplayObjectPtr>{};
    // With no primary touch down, as when a mouse moves without a button, id 0 is reported.
    const int id = primary_ >= 0 ? primary_ : 0;
    if (before) {
        dispatchMouse(*before, MouseEvent::MOUSE_OUT, p);
        dispatchTouch(*before, TouchEvent::TOUCH_OUT, id, true, p);
        for (const auto& o : oldChain) {
            if (o.get() == &stage_ || inChain(newChain, o.get())) continue;
            dispatchMouse(*o, MouseEvent::ROLL_OUT, p);
            dispatchTouch(*o, TouchEvent::TOUCH_ROLL_OUT, id, true, p);
        }
    }
    if (next) {
        dispatchMouse(*next, MouseEvent::MOUSE_OVER, p);
        dispatchTouch(*next, TouchEvent::TOUCH_OVER, id, true, p);
        // Roll-over runs from the outermost object inwards, the reverse of roll-out.
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
            if (it->get() == &stage_ || inChain(oldChain, it->get())) continue;
            dispatchMouse(**it, MouseEvent::ROLL_OVER, p);
            dispatchTouch(**it, TouchEvent::TOUCH_ROLL_OVER, id, true, p);
        }
    }
}

void InputDispatcher::press(Point p, int touchId) {
    if (touches_.count(touchId)) cancel(touchId);  // a press that never ended
    if (auto native = nativeTargetAt(p)) {
        nativeTouches_[touchId] = native;
        dispatchMouse(*native, MouseEvent::MOUSE_DOWN, stage_.stageToDevice().apply(p));
        return;
    }
    // Forgets an earlier native press with this id; otherwise move and release would still treat
    // the touch as native.
    nativeTouches_.erase(touchId);
    stage_.setPointer(p.x, p.y);
    const bool primary = primary_ < 0;
    DisplayObjectPtr target = targetAt(p);
    // The touch is recorded before any event goes out, so a listener that cancels it finds the
    // entry. While finger 0 is down, finger 1 is stored with primary false and sends only
    // touchBegin.
    touches_[touchId] = Touch{target, primary};
    if (primary) {
        primary_ = touchId;
        // Hover is updated before mouseDown, so the target hears mouseOver first even when a
        // finger lands with no move beforehand.
        updateHover(target, p);
        dispatchMouse(*target, MouseEvent::MOUSE_DOWN, p);
    }
    dispatchTouch(*target, TouchEvent::TOUCH_BEGIN, touchId, primary, p);
}

void InputDispatcher::move(Point p, int touchId) {
    if (nativeTouches_.count(touchId)) return;  // a native view follows no finger
    auto found = touches_.find(touchId);
    // An id never pressed counts as primary only while nothing else is; this is how a mouse hovers
    // with no button down.
    const bool primary = found == touches_.end() ? (primary_ < 0 || primary_ == touchId) : found->second.primary;
    if (primary) {
        stage_.setPointer(p.x, p.y);
        // The dragged sprite moves before the target is looked up, so the hit test sees it in its
        // new place.
        if (Sprite* dragged = stage_.dragged()) dragged->followPointer();
    }
    DisplayObjectPtr target = targetAt(p);
    if (primary) {
        updateHover(target, p);
        dispatchMouse(*target, MouseEvent::MOUSE_MOVE, p);
    }
    dispatchTouch(*target, TouchEvent::TOUCH_MOVE, touchId, primary, p);
}

void InputDispatcher::release(Point p, int touchId) {
    if (auto native = nativeTouches_.find(touchId); native != nativeTouches_.end()) {
        DisplayObjectPtr pressTarget = native->second.lock();
        nativeTouches_.erase(native);
        // The view may have gone since the press; with nothing native under the point the release
        // ends silently.
        DisplayObjectPtr target = nativeTargetAt(p);
        if (!target) return;
        const Point device = stage_.stageToDevice().apply(p);
        dispatchMouse(*target, MouseEvent::MOUSE_UP, device);
        if (target == pressTarget) dispatchMouse(*target, MouseEvent::CLICK, device);
        return;
    }
    auto found = touches_.find(touchId);
    // A release without a recorded press gets an empty press target, so it sends the up and end
    // events but no click or tap.
    Touch touch = found == touches_.end() ? Touch{{}, primary_ < 0} : found->second;
    if (found != touches_.end()) touches_.erase(found);
    if (touch.primary) stage_.setPointer(p.x, p.y);
    DisplayObjectPtr target = targetAt(p);
    DisplayObjectPtr pressTarget = touch.pressTarget.lock();
    // Click and tap need press and release on the same object. The press target is held weakly, so
    // one destroyed in between gives none.
    const bool sameObject = pressTarget && pressTarget == target;
    if (!touch.primary) {
        dispatchTouch(*target, TouchEvent::TOUCH_END, touchId, false, p);
        if (sameObject) dispatchTouch(*target, TouchEvent::TOUCH_TAP, touchId, false, p);
        return;
    }
    primary_ = -1;
    updateHover(target, p);

    // Count what the stage hears of this release, to send it there directly when bubbling did not.
    int heard = 0;
    Listener counter = [&heard](Event&) { ++heard; };
    // The highest priority puts the counter ahead of other stage listeners. If a listener below
    // stops the bubbling, or the target no longer hangs under the stage, heard stays 0 and the
    // stage gets its mouseUp directly.
    stage_.addEventListener(MouseEvent::MOUSE_UP, counter, false, INT_MAX);
    dispatchMouse(*target, MouseEvent::MOUSE_UP, p);
    stage_.removeEventListener(MouseEvent::MOUSE_UP, counter, false);
    if (heard == 0) dispatchMouse(stage_, MouseEvent::MOUSE_UP, p);

    dispatchTouch(*target, TouchEvent::TOUCH_END, touchId, true, p);
    if (sameObject) {
        dispatchMouse(*target, MouseEvent::CLICK, p);
        dispatchTouch(*target, TouchEvent::TOUCH_TAP, touchId, true, p);
    }
    // A finger lifted is no longer over anything.
    updateHover(nullptr, p);
}

void InputDispatcher::stageMouseUp(Point p) { dispatchMouse(stage_, MouseEvent::MOUSE_UP, p); }

// The closing steps for a press that did not end in a normal release: no click follows, and hover
// is cleared last. primary_ goes first so that mouseUp reports the button as up.
void InputDispatcher::endPrimaryPress(Point p) {
    primary_ = -1;
    stageMouseUp(p);
    updateHover(nullptr, p);
}

// An id without an entry in touches_ is ignored. A secondary touch is simply forgotten; only the
// primary one owes the stage a mouseUp.
void InputDispatcher::cancel(int touchId) {
    auto found = touches_.find(touchId);
    if (found == touches_.end()) return;
    const bool primary = found->second.primary;
    touches_.erase(found);
    if (primary) endPrimaryPress({stage_.pointerX(), stage_.pointerY()});
}

void InputDispatcher::wheel(Point p, int delta) {
    // Nothing is sent while a native view is modal.
    if (nativeModal()) return;
    stage_.setPointer(p.x, p.y);
    DisplayObjectPtr target = targetAt(p);
    MouseEvent e{std::string(MouseEvent::MOUSE_WHEEL), p.x, p.y};
    e.setDelta(delta);
    e.setButtonDown(pressed());
    e.setCtrlKey(ctrl_);
    e.setShiftKey(shift_);
    target->dispatchEvent(e);
}

void InputDispatcher::key(std::string_view type, int keyCode, int charCode) {
    if (const auto& layer = stage_.nativeLayer()) {
        if (auto modal = layer->modalView()) {
            // A full-screen native view has the keys; the app neither hears them nor leaves.
            KeyboardEvent e{std::string(type), keyCode, charCode};
            modal->dispatchEvent(e);
            return;
        }
    }
    DisplayObject* focus = stage_.focus();
    // A focused object that has left this stage is passed over in favour of the stage.
    DisplayObjectPtr target = focus && focus->stage() == &stage_ ? focus->self() : stage_.self();
    KeyboardEvent e{std::string(type), keyCode, charCode};
    e.setCtrlKey(ctrl_);
    e.setShiftKey(shift_);
    const bool allowed = target->dispatchEvent(e);
    // dispatchEvent answers false when a listener prevented the default, which keeps the app open.
    // Only key-down can ask to leave, and the flag is set before the handler so the handler can
    // already read or clear it.
    if (type == KeyboardEvent::KEY_DOWN && allowed && Keyboard::leavesApp(keyCode)) {
        exitRequested_ = true;
        if (onExit_) onExit_();
    }
}

void InputDispatcher::keyDown(int keyCode, int charCode) { key(KeyboardEvent::KEY_DOWN, keyCode, charCode); }

void InputDispatcher::keyUp(int keyCode, int charCode) { key(KeyboardEvent::KEY_UP, keyCode, charCode); }

bool InputDispatcher::gesture(std::string_view type, Point p, double scaleX, double scaleY, double rotation,
                              std::string_view phase) {
    if (!Multitouch::gestureMode() || nativeModal()) return false;
    // The target is looked up afresh for each step, so the steps of one gesture may reach
    // different objects if the display changes. The true result means sent, not handled.
    DisplayObjectPtr target = targetAt(p);
    TransformGestureEvent e{std::string(type), std::string(phase), p.x, p.y, scaleX, scaleY, rotation};
    target->dispatchEvent(e);
    return true;
}

bool InputDispatcher::zoom(Point p, double factor) {
    if (!Multitouch::gestureMode() || nativeModal()) return false;
    const std::string_view type = TransformGestureEvent::GESTURE_ZOOM;
    // Begin and end carry a neutral scale of 1, so a listener that multiplies every step ends with
    // the factor once: 1 * 2 * 1 = 2.
    gesture(type, p, 1.0, 1.0, 0.0, TransformGestureEvent::BEGIN);
    gesture(type, p, factor, factor, 0.0, TransformGestureEvent::UPDATE);
    gesture(type, p, 1.0, 1.0, 0.0, TransformGestureEvent::END);
    return true;
}

bool InputDispatcher::rotate(Point p, double degrees) {
    if (!Multitouch::gestureMode() || nativeModal()) return false;
    const std::string_view type = TransformGestureEvent::GESTURE_ROTATE;
    // Begin and end carry 0 degrees, so summing the steps gives the angle once: 0 + 90 + 0 = 90.
    gesture(type, p, 1.0, 1.0, 0.0, TransformGestureEvent::BEGIN);
    gesture(type, p, 1.0, 1.0, degrees, TransformGestureEvent::UPDATE);
    gesture(type, p, 1.0, 1.0, 0.0, TransformGestureEvent::END);
    return true;
}

void InputDispatcher::focusEvent(std::string_view type) {
    // Asked before the broadcast, whose listeners may change the answer. A subscribed stage is not
    // sent the event a second time.
    const bool stageSubscribed = stage_.hasEventListener(type);
    EventDispatcher::broadcast(type);
    if (!stageSubscribed) stage_.dispatchEvent(Event{std::string(type)});
}

void InputDispatcher::activate() { focusEvent(Event::ACTIVATE); }

void InputDispatcher::deactivate() {
    const bool hadPrimary = primary_ >= 0;
    // Touches are dropped before the closing mouseUp, so a release arriving later finds no press
    // target and makes no click. Secondary touches end without an event.
    touches_.clear();
    nativeTouches_.clear();
    if (hadPrimary) endPrimaryPress({stage_.pointerX(), stage_.pointerY()});
    focusEvent(Event::DEACTIVATE);
}

}  // namespace platform

/*
 * Turns pointer events into one visible child. The handlers, the state setters and setEnabled
 * change flags or state objects and then call refresh, which derives the state to show and swaps
 * the child if needed. The four state objects stay owned by the button whether or not they are on
 * the display list. Hit testing is separate from what is shown and uses the hit state, or the up
 * state without one.
 */
#include "platform/display/SimpleButton.h"

#include "platform/events/Event.h"

namespace platform {

SimpleButton::SimpleButton(DisplayObjectPtr up, DisplayObjectPtr over, DisplayObjectPtr down, DisplayObjectPtr hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {
    // The states are the button's look, not targets of their own.
    setMouseChildren(false);
    setButtonMode(true);
    // Over and roll events share handlers; these only set flags, so receiving both for one
    // movement changes nothing the second time.
    addEventListener("mouseOver", listener(this, &SimpleButton::onOver));
    addEventListener("rollOver", listener(this, &SimpleButton::onOver));
    addEventListener("mouseOut", listener(this, &SimpleButton::onOut));
    addEventListener("rollOut", listener(this, &SimpleButton::onOut));
    addEventListener("mouseDown", listener(this, &SimpleButton::onDown));
    addEventListener("mouseUp", listener(this, &SimpleButton::onUp));
    refresh();
}

SimpleButton::~SimpleButton() = default;

void SimpleButton::setUpState(DisplayObjectPtr s) { up_ = std::move(s); refresh(); }
void SimpleButton::setOverState(DisplayObjectPtr s) { over_ = std::move(s); refresh(); }
void SimpleButton::setDownState(DisplayObjectPtr s) { down_ = std::move(s); refresh(); }
void SimpleButton::setHitTestState(DisplayObjectPtr s) { hit_ = std::move(s); refresh(); }

void SimpleButton::setEnabled(bool e) {
    enabled_ = e;
    // Forgets the pointer, so a button enabled again starts in the up state until a new event
    // arrives.
    if (!e) pointerOver_ = pressed_ = false;
    refresh();
}

SimpleButton::State SimpleButton::state() const {
    // Pressed alone is not enough: the down state needs the pointer over the button too.
    if (pointerOver_ && pressed_) return State::Down;
    if (pointerOver_) return State::Over;
    return State::Up;
}

DisplayObjectPtr SimpleButton::shownState() const {
    switch (state()) {
        case State::Down: return down_;
        case State::Over: return over_;
        case State::Up: break;
    }
    // There is no fallback between states: a null over state leaves the button showing nothing
    // while hovered.
    return up_;
}

void SimpleButton::refresh() {
    DisplayObjectPtr want = shownState();
    // The parent check catches a state object that was taken to another container since it was
    // shown; it is then added again. shown_ is only compared, never dereferenced.
    if (want.get() == shown_ && (!want || want->parent() == this)) return;
    removeChildren();
    shown_ = want.get();
    if (want) addChild(want);
}

void SimpleButton::onOver() {
    if (!enabled_) return;
    pointerOver_ = true;
    refresh();
}

void SimpleButton::onOut() {
    // A press that leaves the button is over, wherever the pointer is released.
    pointerOver_ = pressed_ = false;
    refresh();
}

void SimpleButton::onDown() {
    if (!enabled_) return;
    pointerOver_ = true;  // touch presses arrive without a hover first
    pressed_ = true;
    refresh();
}

void SimpleButton::onUp() {
    // The pointer flag stays, so a release over the button goes from down to over, not to up.
    pressed_ = false;
    refresh();
}

bool SimpleButton::hitSelf(Point local, bool shapeFlag) const {
    const DisplayObjectPtr& area = hit_ ? hit_ : up_;
    if (!area || !enabled_) return false;
    // hitTestPoint on a listed object is given stage coordinates, hence the conversion from the
    // button's space.
    if (area->parent()) {
        // Shown as the current state: test it where it is.
        Point stagePoint = localToGlobal(local);
        return area->hitTestPoint(stagePoint.x, stagePoint.y, shapeFlag);
    }
    // Off the list its own matrix maps our space to it.
    return area->hitTestPoint(local.x, local.y, shapeFlag);
}

std::optional<Value> SimpleButton::getProperty(std::string_view n) const {
    if (n == "enabled") return Value(enabled_);
    if (n == "useHandCursor") return Value(useHandCursor_);
    return DisplayObjectContainer::getProperty(n);
}

bool SimpleButton::setProperty(std::string_view n, const Value& v) {
    // Goes through the setter so that disabling by property also clears the pointer flags and
    // refreshes.
    if (n == "enabled") { setEnabled(v.toBool()); return true; }
    if (n == "useHandCursor") { setUseHandCursor(v.toBool()); return true; }
    return DisplayObjectContainer::setProperty(n, v);
}

}  // namespace platform

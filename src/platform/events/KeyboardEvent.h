#pragma once
// A key going down or up: its code (see Keyboard), the character it types, the modifiers.
// Key events bubble and are cancelable, so a listener can keep a key's default action from
// running (the back key leaving the app).

#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, int keyCode = 0, int charCode = 0);

    [[nodiscard]] std::unique_ptr<Event> clone() const override;

    [[nodiscard]] int keyCode() const { return keyCode_; }
    [[nodiscard]] int charCode() const { return charCode_; }
    [[nodiscard]] bool ctrlKey() const { return ctrlKey_; }
    void setCtrlKey(bool b) { ctrlKey_ = b; }
    [[nodiscard]] bool shiftKey() const { return shiftKey_; }
    void setShiftKey(bool b) { shiftKey_ = b; }

private:
    int keyCode_;
    int charCode_;
    bool ctrlKey_ = false;
    bool shiftKey_ = false;
};

}  // namespace platform

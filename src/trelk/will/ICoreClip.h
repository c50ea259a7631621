#pragma once
// The conveniences of the framework's base clip, through which owners hold a clip without
// knowing its class: pointer input on or off, raising an event with parameters, and short
// forms of registering and removing a listener.

#include <string_view>

#include "platform/core/Value.h"
#include "platform/events/Listener.h"

namespace trelk::will {

class ICoreClip {
public:
    virtual ~ICoreClip() = default;

    virtual void setTouch(bool on) = 0;
    // Undefined or null parameters raise a plain event; anything else a SpecialEvent carrying it.
    virtual void fireEvent(std::string_view type, const platform::Value& parameters = platform::Value()) = 0;
    virtual void attachEvent(std::string_view type, platform::Listener function) = 0;
    virtual void removeEvent(std::string_view type, const platform::Listener& function) = 0;
};

}  // namespace trelk::will

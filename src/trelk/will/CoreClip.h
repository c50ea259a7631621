#pragma once
// The framework's base display clip: a container that records every listener registered on
// it, and registrations on other objects that its owner reports with enlistEvent, so that
// removeAllEventListeners or destroy takes them all down at once.
//
// Registrations go through this class's own addEventListener and removeEventListener; a call
// made through a plain runtime pointer (EventDispatcher*, DisplayObject*) is not recorded.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/display/MovieClip.h"
#include "platform/events/Event.h"
#include "platform/events/Listener.h"
#include "trelk/will/EventBase.h"
#include "trelk/will/ICoreClip.h"

namespace trelk::will {

class CoreClip : public platform::MovieClip, public ICoreClip {
public:
    static constexpr std::string_view IGNORE_ERROR = "Ignore this error:";

    using EventBasePtr = std::shared_ptr<EventBase>;

    CoreClip() = default;
    ~CoreClip() override = default;

    [[nodiscard]] std::string className() const override { return "CoreClip"; }

    // Registers on this clip as the runtime does, then records it with this clip as target.
    virtual void addEventListener(std::string_view type, platform::Listener listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false);
    // Removes the registration, then drops the oldest matching record that names this clip.
    virtual void removeEventListener(std::string_view type, const platform::Listener& listener,
                                     bool useCapture = false);
    // Only records a registration the caller made on target itself.
    virtual void enlistEvent(platform::EventDispatcher* target, std::string_view type, platform::Listener listener,
                             bool useCapture = false, int priority = 0, bool useWeakReference = false);
    template <class T>
    void enlistEvent(const std::shared_ptr<T>& target, std::string_view type, platform::Listener listener,
                     bool useCapture = false, int priority = 0, bool useWeakReference = false) {
        enlistEvent(static_cast<platform::EventDispatcher*>(target.get()), type, std::move(listener), useCapture,
                    priority, useWeakReference);
    }
    // Unregisters every record from its target, oldest first; eventList ends empty.
    virtual void removeAllEventListeners();
    // Every child leaves, CoreClip children after losing their recorded listeners.
    virtual void clearChildren();
    // Every CoreClip child loses its recorded listeners; the children stay.
    virtual void clearChildrenEvents();

    void setTouch(bool on) override;
    virtual bool dispatchEvent(platform::Event& event);
    bool dispatchEvent(platform::Event&& event) { return dispatchEvent(static_cast<platform::Event&>(event)); }
    void fireEvent(std::string_view type, const platform::Value& parameters = platform::Value()) override;
    void attachEvent(std::string_view type, platform::Listener function) override;
    void removeEvent(std::string_view type, const platform::Listener& function) override;

    // Removes recorded listeners, those of CoreClip children, then leaves the parent.
    virtual void destroy();

    // The records, oldest first; a listener added twice is recorded twice.
    std::vector<EventBasePtr> eventList;

protected:
    // Drops the oldest record of exactly this registration on this target; false when none.
    bool dropRecord(const platform::EventDispatcher* target, std::string_view type, const platform::Listener& listener,
                    bool useCapture);
    [[nodiscard]] bool hasRecord(const platform::EventDispatcher* target, std::string_view type,
                                 const platform::Listener& listener, bool useCapture) const;
};

using CoreClipPtr = std::shared_ptr<CoreClip>;

}  // namespace trelk::will

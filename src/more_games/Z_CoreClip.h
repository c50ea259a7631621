#pragma once
// The cross-promotion module's listener-recording clip: a container that records every listener
// registered on it, and registrations on other objects its owner reports with enlistEvent, so
// that removeAllEventListeners takes them all down at once. A trimmed copy of the framework's
// clip: only these six operations.
//
// Registrations go through this class's own addEventListener and removeEventListener; a call
// made through a plain runtime pointer is not recorded.

#include <memory>
#include <string_view>
#include <vector>

#include "more_games/Z_EventBase.h"
#include "platform/display/Sprite.h"
#include "platform/events/Listener.h"

namespace more_games {

class Z_CoreClip : public platform::Sprite {
public:
    static constexpr std::string_view IGNORE_ERROR = "Ignore this error:";
    using RecordPtr = std::shared_ptr<Z_EventBase>;

    [[nodiscard]] std::string className() const override { return "Z_CoreClip"; }

    // Registers on this clip as the runtime does, then records it with this clip as target.
    void addEventListener(std::string_view type, platform::Listener listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    // Removes the registration, then drops the first record of the same type, listener and phase.
    void removeEventListener(std::string_view type, const platform::Listener& listener, bool useCapture = false);
    // Only records a registration the caller made on target itself.
    void enlistEvent(platform::EventDispatcher* target, std::string_view type, platform::Listener listener,
                     bool useCapture = false, int priority = 0, bool useWeakReference = false);
    // Unregisters every record from its target, oldest first; eventList ends empty.
    void removeAllEventListeners();
    // Every child leaves, Z_CoreClip children after losing their recorded listeners.
    void clearChildren();
    // Every Z_CoreClip child loses its recorded listeners; the children stay.
    void clearChildrenEvents();

    // The records, oldest first.
    std::vector<RecordPtr> eventList;
};

}  // namespace more_games

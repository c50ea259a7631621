/*
 * Carries a pair of byte counts along with an event; they are set at construction and only read
 * afterwards.
 */
#pragma once
// How much of a transfer has arrived: bytes loaded and the total when known (0 when not).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace platform {

class ProgressEvent : public Event {
public:
    static constexpr std::string_view PROGRESS = "progress";

    ProgressEvent(std::string type, std::size_t bytesLoaded, std::size_t bytesTotal, bool bubbles = false,
                  bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded_(bytesLoaded), bytesTotal_(bytesTotal) {}

    // Copies through the constructor, so the clone keeps its derived type and both counts. A field
    // added to this class must be passed on here too.
    [[nodiscard]] std::unique_ptr<Event> clone() const override {
        return std::make_unique<ProgressEvent>(type(), bytesLoaded_, bytesTotal_, bubbles(), cancelable());
    }

    [[nodiscard]] std::size_t bytesLoaded() const { return bytesLoaded_; }
    // Test for 0 before dividing by this to get a percentage.
    [[nodiscard]] std::size_t bytesTotal() const { return bytesTotal_; }

private:
    std::size_t bytesLoaded_ = 0;
    std::size_t bytesTotal_ = 0;
};

}  // namespace platform

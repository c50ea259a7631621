#pragma once
// The native analytics client: one per process, started with a property id; its default
// tracker is what the game's events go through.

#include <memory>
#include <string>

#include "platform/device/AnalyticsTracker.h"

namespace platform {

class AnalyticsClient {
public:
    // Starts the client (again: the first property stays, as a process has one client).
    static AnalyticsClient& start(const std::string& propertyId);
    [[nodiscard]] static bool started();
    // The default tracker; before start, one with an empty property, so reports are never lost.
    [[nodiscard]] static AnalyticsTracker& defaultTracker();
    // Forgets the client (a new runtime in tests).
    static void reset();

private:
    explicit AnalyticsClient(const std::string& id) : tracker_(id) {}
    AnalyticsTracker tracker_;
};

}  // namespace platform

/*
 * Holds the one client in a function-local pointer that start fills once and reset empties.
 */
#include "platform/device/AnalyticsClient.h"

namespace platform {

namespace {
std::unique_ptr<AnalyticsClient>& instance() {
    static std::unique_ptr<AnalyticsClient> c;
    return c;
}
}  // namespace

AnalyticsClient& AnalyticsClient::start(const std::string& propertyId) {
    if (!instance()) instance().reset(new AnalyticsClient(propertyId));
    return *instance();
}

bool AnalyticsClient::started() { return instance() != nullptr; }

AnalyticsTracker& AnalyticsClient::defaultTracker() {
    static AnalyticsTracker unstarted("");
    // The tracker lives inside the client, so a reference obtained here must not be used after
    // reset().
    return instance() ? instance()->tracker_ : unstarted;
}

void AnalyticsClient::reset() { instance().reset(); }

}  // namespace platform

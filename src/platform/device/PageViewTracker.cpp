/*
 * Turns page views and category events into analytics hits carrying this tracker's property id and
 * hands them to the shared outbox, keeping no record of its own.
 */
#include "platform/device/PageViewTracker.h"

#include "platform/device/AnalyticsOutbox.h"

namespace platform {

void PageViewTracker::trackPageview(const std::string& page) {
    AnalyticsOutbox::current().record(AnalyticsHit::view("pageview", propertyId_, page));
}

void PageViewTracker::trackEvent(const std::string& category, const std::string& action, const std::string& label,
                                 double value) {
    AnalyticsOutbox::current().record(AnalyticsHit::event(propertyId_, category, action, label, value));
}

}  // namespace platform

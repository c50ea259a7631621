/*
 * Builds a hit from each report, tagged with this tracker's property id, and hands it straight to
 * the shared outbox. The time stays 0 here, which tells the outbox to fill it in.
 */
#include "platform/device/AnalyticsTracker.h"

#include "platform/device/AnalyticsOutbox.h"

namespace platform {

void AnalyticsTracker::trackScreenView(const std::string& screen) {
    AnalyticsOutbox::current().record(AnalyticsHit::view("screenview", propertyId_, screen));
}

void AnalyticsTracker::trackEvent(const std::string& category, const std::string& action, const std::string& label,
                                  double value) {
    AnalyticsOutbox::current().record(AnalyticsHit::event(propertyId_, category, action, label, value));
}

void AnalyticsTracker::trackException(const std::string& description, bool fatal) {
    AnalyticsHit h;
    h.type = "exception";
    h.propertyId = propertyId_;
    // An exception has no field of its own for the text; both outbox encodings read it from label.
    h.label = description;
    h.fatal = fatal;
    AnalyticsOutbox::current().record(std::move(h));
}

}  // namespace platform

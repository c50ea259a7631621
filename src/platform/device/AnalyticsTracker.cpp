#include "platform/device/AnalyticsTracker.h"

#include "platform/device/AnalyticsOutbox.h"

namespace platform {

void AnalyticsTracker::trackScreenView(const std::string& screen) {
    AnalyticsHit h;
    h.type = "screenview";
    h.propertyId = propertyId_;
    h.page = screen;
    AnalyticsOutbox::current().record(std::move(h));
}

void AnalyticsTracker::trackEvent(const std::string& category, const std::string& action, const std::string& label,
                                  double value) {
    AnalyticsHit h;
    h.type = "event";
    h.propertyId = propertyId_;
    h.category = category;
    h.action = action;
    h.label = label;
    h.value = value;
    AnalyticsOutbox::current().record(std::move(h));
}

void AnalyticsTracker::trackException(const std::string& description, bool fatal) {
    AnalyticsHit h;
    h.type = "exception";
    h.propertyId = propertyId_;
    h.label = description;
    h.fatal = fatal;
    AnalyticsOutbox::current().record(std::move(h));
}

}  // namespace platform

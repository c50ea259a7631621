#include "platform/device/PageViewTracker.h"

#include "platform/device/AnalyticsOutbox.h"

namespace platform {

void PageViewTracker::trackPageview(const std::string& page) {
    AnalyticsHit h;
    h.type = "pageview";
    h.propertyId = propertyId_;
    h.page = page;
    AnalyticsOutbox::current().record(std::move(h));
}

void PageViewTracker::trackEvent(const std::string& category, const std::string& action, const std::string& label,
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

}  // namespace platform

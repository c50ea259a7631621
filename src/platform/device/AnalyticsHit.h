#pragma once
// One analytics report: a page view, a screen view, an event or an exception.

#include <string>

namespace platform {

struct AnalyticsHit {
    std::string type;        // "pageview", "screenview", "event", "exception"
    std::string propertyId;  // the tracker's property
    std::string page;        // page or screen name
    std::string category, action, label;
    double value = 0.0;
    bool fatal = false;
    double timeMs = 0.0;     // wall clock

    static AnalyticsHit view(std::string type, std::string propertyId, std::string page) {
        AnalyticsHit h;
        h.type = std::move(type);
        h.propertyId = std::move(propertyId);
        h.page = std::move(page);
        return h;
    }
    static AnalyticsHit event(std::string propertyId, std::string category, std::string action, std::string label,
                              double value) {
        AnalyticsHit h;
        h.type = "event";
        h.propertyId = std::move(propertyId);
        h.category = std::move(category);
        h.action = std::move(action);
        h.label = std::move(label);
        h.value = value;
        return h;
    }
};

}  // namespace platform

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
};

}  // namespace platform

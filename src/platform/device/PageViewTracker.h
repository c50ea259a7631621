#pragma once
// The web-style analytics tracker: page views and category/action/label events on one property.

#include <string>

namespace platform {

class PageViewTracker {
public:
    explicit PageViewTracker(std::string propertyId) : propertyId_(std::move(propertyId)) {}
    void trackPageview(const std::string& page);
    void trackEvent(const std::string& category, const std::string& action, const std::string& label = "",
                    double value = 0.0);
    [[nodiscard]] const std::string& propertyId() const { return propertyId_; }

private:
    std::string propertyId_;
};

}  // namespace platform

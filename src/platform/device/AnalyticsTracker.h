#pragma once
// A tracker of the native analytics client: screen views, events and exceptions.

#include <string>

namespace platform {

class AnalyticsTracker {
public:
    explicit AnalyticsTracker(std::string propertyId) : propertyId_(std::move(propertyId)) {}
    void trackScreenView(const std::string& screen);
    void trackEvent(const std::string& category, const std::string& action, const std::string& label = "",
                    double value = 0.0);
    void trackException(const std::string& description, bool fatal = false);
    [[nodiscard]] const std::string& propertyId() const { return propertyId_; }

private:
    std::string propertyId_;
};

}  // namespace platform

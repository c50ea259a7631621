#pragma once
// The simulated Vungle client: created with a list of app ids (the creation throws
// AdClientError where the service fails), whether an ad is available (nothing reports it: the
// caller asks), and displaying it with or without a close button and in an orientation.
// Reports (VungleEvent): an ad started, viewed, finished.

#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdClient.h"

namespace platform::adsdk {

class Vungle : public AdClient {
public:
    static constexpr std::string_view SERVICE = "Vungle";
    static constexpr std::string_view SETTINGS_PREFIX = "vungle";

    enum class AndroidOrientation { MatchVideo, AutoRotate };

    // Throws AdClientError when the service cannot be created here (failure "error" or
    // "refuse", or no app id).
    [[nodiscard]] static std::shared_ptr<Vungle> create(const std::vector<std::string>& appIds, Stage* stage = nullptr);
    Vungle(const std::vector<std::string>& appIds, Stage* stage);
    [[nodiscard]] std::string className() const override { return "Vungle"; }

    [[nodiscard]] bool isAdAvailable() const { return available_; }
    void displayAd(bool showClose, AndroidOrientation orientation);

    [[nodiscard]] const std::vector<std::string>& appIds() const { return appIds_; }
    [[nodiscard]] AndroidOrientation lastOrientation() const { return orientation_; }

private:
    void report(std::string_view type, double watched = 0.0);
    void fetch();
    std::vector<std::string> appIds_;
    bool available_ = false;
    AndroidOrientation orientation_ = AndroidOrientation::MatchVideo;
};

}  // namespace platform::adsdk

#pragma once
// An installed-applications service for tests: a given list (or a list that cannot be read), a
// given architecture, and every launch recorded.

#include <string>
#include <utility>
#include <vector>

#include "platform/device/InstalledApps.h"

namespace platform {

class RecordingInstalledApps : public InstalledApps {
public:
    explicit RecordingInstalledApps(std::vector<std::string> apps = {}) : apps_(std::move(apps)) {}

    [[nodiscard]] std::vector<std::string> userApps() override {
        if (!failure_.empty()) throw InstalledAppsError(failure_);
        return apps_;
    }
    bool launch(const std::string& packageId) override {
        launched_.push_back(packageId);
        return launches_;
    }
    [[nodiscard]] std::string cpuArchitecture() const override { return architecture_; }

    void setApps(std::vector<std::string> apps) { apps_ = std::move(apps); }
    // A non-empty text makes userApps() fail with it.
    void setFailure(std::string failure) { failure_ = std::move(failure); }
    void setArchitecture(std::string architecture) { architecture_ = std::move(architecture); }
    // Whether launches report success.
    void setLaunches(bool launches) { launches_ = launches; }
    [[nodiscard]] const std::vector<std::string>& launched() const { return launched_; }
    void clear() { launched_.clear(); }

private:
    std::vector<std::string> apps_;
    std::string failure_;
    std::string architecture_ = "x64";
    bool launches_ = true;
    std::vector<std::string> launched_;
};

}  // namespace platform

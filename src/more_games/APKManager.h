#pragma once
// The cross-promotion module's installed-package lookup: the package ids of the apps the user
// installed, read once from the installed-applications service when it is made. When the list
// cannot be read it stays not ready and every game counts as not installed.

#include <string>
#include <string_view>
#include <vector>

namespace more_games {

class APKManager {
public:
    static constexpr std::string_view FAILURE_PREFIX = ":>";
    static constexpr std::string_view LOGGING_ARCHITECTURE = "ARM";

    APKManager();

    [[nodiscard]] bool isReady() const { return ready_; }
    // Whether the id is listed, exactly; false when not ready or for the empty id.
    [[nodiscard]] bool hasApp(const std::string& id) const;
    // Starts a listed package; false (and nothing started) otherwise.
    bool run(const std::string& id);

    std::vector<std::string> userApps;

private:
    bool ready_ = false;
};

}  // namespace more_games

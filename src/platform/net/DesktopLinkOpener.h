#pragma once
// Opens links on a desktop with `xdg-open`, started with an argument vector (posix_spawnp, never
// a shell). A market link goes to the store's web page for the same app id.

#include <functional>
#include <string>
#include <vector>

#include "platform/net/LinkOpener.h"

namespace platform {

class DesktopLinkOpener : public LinkOpener {
public:
    // Starts a program from an argument vector; answers whether it started.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

    DesktopLinkOpener();
    // Tests give a spawner that records the vector instead of running it.
    explicit DesktopLinkOpener(Spawner spawner);

    // The argument vector that opens a validated link.
    [[nodiscard]] static std::vector<std::string> commandFor(const std::string& url);
    // The store web page for a market link; other links unchanged.
    [[nodiscard]] static std::string browserUrl(const std::string& url);
    // Runs argv detached, stdin from /dev/null, reaping the child in the background.
    static bool spawnDetached(const std::vector<std::string>& argv);

protected:
    bool launch(const std::string& url) override;

private:
    Spawner spawner_;
};

}  // namespace platform

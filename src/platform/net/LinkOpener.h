#pragma once
// Opens a link outside the game (the browser, the store). Only http, https and market links
// ("market://details?id=APP") are accepted; anything else is refused with a log line. The
// process has one current opener: the desktop one unless a test installs another.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Answers whether the link was accepted and handed on.
    [[nodiscard]] bool open(std::string_view url);

    // The link as it will be handed on, or nullopt (with the reason) when it is refused.
    [[nodiscard]] static std::optional<std::string> validate(std::string_view url, std::string* why = nullptr);
    // The id of a market link, or nullopt when the URL is not one.
    [[nodiscard]] static std::optional<std::string> marketAppId(std::string_view url);

    [[nodiscard]] static LinkOpener& current();
    // Installs an opener for the whole process; null restores the desktop one.
    static void setCurrent(std::shared_ptr<LinkOpener> opener);

protected:
    // Hands on a link that passed validation.
    virtual bool launch(const std::string& url) = 0;
};

}  // namespace platform

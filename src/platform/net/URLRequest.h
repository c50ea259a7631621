#pragma once
// What a loader fetches: the URL and the limits of one transfer.

#include <string>
#include <string_view>

namespace platform {

class URLRequest {
public:
    URLRequest() = default;
    explicit URLRequest(std::string url) : url_(std::move(url)) {}

    [[nodiscard]] const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }

    // No bytes for this long ends the transfer with an I/O error (0: no idle limit).
    [[nodiscard]] int idleTimeout() const { return idleTimeoutMs_; }
    void setIdleTimeout(int ms) { idleTimeoutMs_ = ms < 0 ? 0 : ms; }

    // A reference read from a downloaded document, made absolute against the document's own
    // address: one with a scheme stays as it is, "//host/..." takes the base's scheme, "/path"
    // the base's server, anything else the base's folder. White space around it is dropped.
    [[nodiscard]] static std::string resolve(std::string_view base, std::string_view reference);

private:
    std::string url_;
    int idleTimeoutMs_ = 0;
};

}  // namespace platform

#pragma once
// The gift module's one-shot connection probe: one plain-HTTP GET of a public page with a 10 s
// idle limit. Any non-empty body is "success"; a failure of any kind, or an empty body, is "error".

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"

namespace platform {
class HttpClient;
class URLLoader;
}  // namespace platform

namespace gift_system::utils {

class ConnectionChecker : public platform::EventDispatcher {
public:
    static constexpr std::string_view EVENT_SUCCESS = "success";
    static constexpr std::string_view EVENT_ERROR = "error";
    static constexpr int IDLE_TIMEOUT_MS = 10 * 1000;

    // Null client: the process-wide one. Empty address: the probe page setting.
    explicit ConnectionChecker(platform::HttpClient* client = nullptr, std::string address = {});
    ~ConnectionChecker() override;
    [[nodiscard]] std::string className() const override { return "ConnectionChecker"; }

    // Sends the probe; raises EVENT_SUCCESS or EVENT_ERROR once.
    void check();

    [[nodiscard]] const std::string& address() const { return address_; }
    [[nodiscard]] const std::string& checkText() const { return checkText_; }

private:
    void onComplete();
    void finish(std::string_view type);

    platform::HttpClient* client_ = nullptr;
    std::string address_;
    std::string checkText_;
    std::shared_ptr<platform::URLLoader> loader_;
    bool answered_ = false;
};

}  // namespace gift_system::utils

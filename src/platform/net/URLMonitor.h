#pragma once
// Watches whether a URL answers: a HEAD check every pollInterval ms, held on the client's worker
// between checks. A 2xx or 3xx answer means available, anything else (no answer, 4xx, 5xx) not.
// Dispatches a "status" StatusEvent ("Service.available" / "Service.unavailable") after the first
// check, whatever it found, and whenever the answer changes after that.

#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"

namespace platform {

class URLMonitor : public EventDispatcher {
public:
    static constexpr std::string_view AVAILABLE = "Service.available";
    static constexpr std::string_view UNAVAILABLE = "Service.unavailable";
    static constexpr int MIN_POLL_INTERVAL_MS = 10;

    // Null client: the process-wide one.
    explicit URLMonitor(std::string url, HttpClient* client = nullptr);
    ~URLMonitor() override;

    [[nodiscard]] std::string className() const override { return "URLMonitor"; }

    void start();
    void stop();
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] bool available() const { return available_; }
    [[nodiscard]] const std::string& url() const { return url_; }

    [[nodiscard]] int pollInterval() const { return pollIntervalMs_; }
    void setPollInterval(int ms);
    // How long one check may take before it counts as no answer.
    [[nodiscard]] int checkTimeout() const { return checkTimeoutMs_; }
    void setCheckTimeout(int ms);

    // Whether the platform offers reachability monitoring at all.
    [[nodiscard]] static bool isSupported();
    static void setPlatformSupported(bool supported);

private:
    void check(int delayMs);
    void report(bool available);

    std::string url_;
    HttpClient& client_;
    HttpClient::RequestId request_ = 0;
    int pollIntervalMs_ = 5000;
    int checkTimeoutMs_ = 3000;
    bool running_ = false;
    bool available_ = false;
    bool checked_ = false;
};

}  // namespace platform

/*
 * Polls a URL and raises an event when its reachability changes. start() sends the first check
 * without delay; each answer schedules the next check and then goes to report(), which compares it
 * with the last one. The loop runs until stop() clears running_ and cancels the outstanding
 * request.
 */
#include "platform/net/URLMonitor.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/core/Log.h"
#include "platform/net/StatusEvent.h"

namespace platform {

namespace {
std::atomic<bool>& platformSupported() {
    static std::atomic<bool> supported{true};
    return supported;
}
}  // namespace

URLMonitor::URLMonitor(std::string url, HttpClient* client)
    : url_(std::move(url)), client_(client ? *client : HttpClient::shared()) {}

URLMonitor::~URLMonitor() { stop(); }

bool URLMonitor::isSupported() { return platformSupported(); }

void URLMonitor::setPlatformSupported(bool supported) { platformSupported() = supported; }

void URLMonitor::setPollInterval(int ms) { pollIntervalMs_ = std::max(MIN_POLL_INTERVAL_MS, ms); }

void URLMonitor::setCheckTimeout(int ms) { checkTimeoutMs_ = std::max(1, ms); }

void URLMonitor::start() {
    if (!isSupported()) {
        Log::write("URLMonitor: not supported on this platform, " + url_ + " is not watched");
        return;
    }
    if (running_) return;
    running_ = true;
    checked_ = false;  // a restart reports its first check again
    check(0);
}

void URLMonitor::stop() {
    running_ = false;
    // Between checks this id belongs to the next check, already waiting out its delay on the
    // worker, so cancelling it ends the loop.
    if (request_ != 0) client_.cancel(request_);
    request_ = 0;
}

void URLMonitor::check(int delayMs) {
    std::weak_ptr<const void> life = lifeToken();
    auto done = [this, life](bool reachable) {
        if (life.expired() || !running_) return;
        auto keep = weak_from_this().lock();
        // The next delay starts only once this answer is delivered, so checks do not overlap
        // however slow the server is.
        request_ = 0;
        check(pollIntervalMs_);  // scheduled first, so a listener's stop() cancels it
        report(reachable);
    };
    HttpClient::Handlers handlers;
    handlers.onComplete = [done](HttpClient::Response&) { done(true); };
    // Redirects are followed, so a 3xx only reaches here when it could not be: still an answer.
    handlers.onError = [done](const HttpClient::Error& e) { done(e.status >= 300 && e.status < 400); };
    HttpClient::Options options;
    options.method = HttpClient::Method::Head;
    options.totalTimeoutMs = checkTimeoutMs_;
    options.idleTimeoutMs = checkTimeoutMs_;
    options.maxBodyBytes = 64 * 1024;
    options.startDelayMs = delayMs;
    request_ = client_.get(url_, std::move(handlers), options);
}

void URLMonitor::report(bool reachable) {
    // Without checked_, a first answer of unreachable would equal the initial false and go
    // unreported. Answers of up, up, down raise events for the first and third.
    bool changed = !checked_ || reachable != available_;
    checked_ = true;
    // Stored before the dispatch, so a listener calling available() gets the new answer.
    available_ = reachable;
    if (!changed) return;
    StatusEvent event(std::string(StatusEvent::STATUS), std::string(reachable ? AVAILABLE : UNAVAILABLE),
                      reachable ? "status" : "error");
    dispatchEvent(event);
}

}  // namespace platform

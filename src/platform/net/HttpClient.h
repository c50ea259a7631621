#pragma once
// HTTP GET over libcurl: every transfer runs on one worker thread (curl multi), and each request
// ends in exactly one status report followed by exactly one completion or error, delivered through
// the executor the client was given (the game thread's task queue). Progress, when asked for,
// comes between the two as the body arrives. A cancelled request delivers nothing. Only http and
// https are fetched; redirects stay within them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CompletionQueue;
struct HttpClientState;  // the worker's side, private to HttpClient.cpp

class HttpClient {
public:
    using Task = std::function<void()>;
    using Executor = std::function<void(Task)>;
    using RequestId = std::uint64_t;

    static constexpr int STREAM_ERROR = 2032;
    static constexpr int SECURITY_ERROR = 2048;
    static constexpr std::size_t DEFAULT_MAX_BODY = 16u * 1024 * 1024;

    enum class Method { Get, Head };

    struct Options {
        Method method = Method::Get;
        int idleTimeoutMs = 0;      // no bytes for this long: error (0: no idle limit)
        int totalTimeoutMs = 30000;  // every request ends within this
        std::size_t maxBodyBytes = DEFAULT_MAX_BODY;
        int startDelayMs = 0;  // held on the worker this long before it starts (polling)
    };

    struct Response {
        int status = 0;
        std::vector<std::uint8_t> body;
        std::string finalUrl;
        [[nodiscard]] std::string text() const { return {body.begin(), body.end()}; }
    };

    enum class ErrorKind { IO, Security };

    struct Error {
        ErrorKind kind = ErrorKind::IO;
        int errorId = STREAM_ERROR;
        std::string text;
        int status = 0;  // the HTTP status when the server answered, else 0
    };

    struct Handlers {
        std::function<void(int status)> onStatus;
        // Bytes of the body so far and the announced total (0 when unknown), as they arrive:
        // after the status, before the outcome; several arrivals between two game frames are one
        // report of the latest count.
        std::function<void(std::size_t loaded, std::size_t total)> onProgress;
        std::function<void(Response&)> onComplete;
        std::function<void(const Error&)> onError;
    };

    // Without an executor, completions wait in completions() until someone drains it.
    HttpClient();
    explicit HttpClient(Executor executor);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client the runtime sets up (setExecutor with its task queue).
    [[nodiscard]] static HttpClient& shared();

    void setExecutor(Executor executor);
    [[nodiscard]] CompletionQueue& completions();

    // Starts a request; answers its id for cancel(). Never blocks, never calls back synchronously.
    RequestId get(std::string url, Handlers handlers, Options options);
    RequestId get(std::string url, Handlers handlers);
    // The request's completion is never delivered after this (safe for finished or unknown ids).
    void cancel(RequestId id);
    // Every request started so far (a run that ends drops what it still waits for).
    void cancelAll();

    // Offline: every request fails at once with an I/O error (one with a start delay once its
    // delay is over, so an offline monitor still checks at its own pace).
    void setOffline(bool offline);
    [[nodiscard]] bool offline() const;

    // Requests started and not yet delivered or cancelled. Neither count holds a request still
    // waiting out its start delay (a reachability monitor's next check), so waiting for the
    // network to settle does not wait for the monitor's next round.
    [[nodiscard]] std::size_t pending() const;
    // Of those, the ones whose completion is not yet queued for delivery (still on the network).
    [[nodiscard]] std::size_t inFlight() const;

private:
    std::shared_ptr<HttpClientState> shared_;
};

}  // namespace platform

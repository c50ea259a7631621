/*
 * Runs HTTP transfers on one worker thread that drives a curl multi handle, and delivers outcomes
 * as tasks through an executor or, without one, the built-in queue. get() registers a transfer in
 * live and passes it on through incoming; runWorker() starts it when due and reports through
 * post(). The status goes out once, ahead of progress, body or error. Cancelling sets a flag that
 * the worker and the queued tasks check. The mutex guards incoming, live, the executor and the
 * stop flag.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/net/CompletionQueue.h"

#ifndef ZZ_APP_VERSION
#define ZZ_APP_VERSION "dev"
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MAX_REDIRECTS = 5;
// Longest single sleep of the worker; a wakeup, socket activity or one of curl's own timers can
// end it sooner.
constexpr int MAX_POLL_MS = 1000;

void globalInit() {
    // curl_global_init has to come before other curl use, and call_once makes clients built on
    // several threads wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The scheme in lower case, or empty when the URL has none.
std::string schemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

bool hasControlOrSpace(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // As a signed char, a UTF-8 byte of 0x80 or more would be negative and pass for a control
        // character.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

// One request, shared by the worker and the thread that runs its tasks. The atomics cross between
// the two; the curl handle, body and times belong to the worker until the outcome is posted.
struct HttpTransfer {
    HttpClient::RequestId id = 0;
    std::string url;
    HttpClient::Options options;
    HttpClient::Handlers handlers;
    // Set by a cancel, by the client's destructor, and by delivery itself, so a progress report
    // that runs after the outcome is dropped.
    std::atomic<bool> cancelled{false};
    // Its completion is on its way to the game thread.
    std::atomic<bool> posted{false};
    // Progress for the game thread: the latest counts, and whether a report is already queued.
    std::atomic<std::size_t> progressLoaded{0};
    std::atomic<std::size_t> progressTotal{0};
    std::atomic<bool> progressQueued{false};
    bool statusSent = false;  // game-thread side: the status went out (with the first progress)
    // Lets postProgress(), reached from a curl callback with a plain reference, get a shared
    // pointer for its task. It is weak because a strong one would keep the transfer alive forever.
    std::weak_ptr<HttpTransfer> self;
    std::weak_ptr<HttpClientState> owner;
    // Waiting out its start delay (a monitor's next check): not yet on the network.
    std::atomic<bool> held{false};
    // Worker-side state.
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    bool tooLarge = false;
    Clock::time_point due;
    Clock::time_point lastActivity;
    // Curl writes here during a transfer, so the buffer must live as long as the easy handle.
    char errorText[CURL_ERROR_SIZE] = {};
};

// Held by the client and by its worker thread, whereas tasks hold it weakly and can therefore run
// after the client is gone.
struct HttpClientState {
    std::mutex mutex;
    HttpClient::Executor executor;
    CompletionQueue queue;
    std::vector<std::shared_ptr<HttpTransfer>> incoming;
    std::unordered_map<HttpClient::RequestId, std::weak_ptr<HttpTransfer>> live;  // started, not yet delivered or cancelled
    HttpClient::RequestId nextId = 1;
    bool stop = false;
    std::atomic<bool> offline{false};
    CURLM* multi = nullptr;
    std::thread thread;
};

namespace {

using Shared = HttpClientState;

// Queues the one outcome of a transfer: a response or an error, with the other left null. The task
// keeps the transfer alive, and its handlers with it.
void post(const std::shared_ptr<Shared>& shared, const std::shared_ptr<HttpTransfer>& t, int status,
          std::shared_ptr<HttpClient::Response> response, std::shared_ptr<HttpClient::Error> error) {
    // Copied under the lock but called outside it: an executor may run the task at once, and the
    // task takes the same mutex in forget().
    HttpClient::Executor executor;
    {
        std::lock_guard lock(shared->mutex);
        executor = shared->executor;
    }
    // Set before queueing, so inFlight() stops counting the transfer while pending() counts it
    // until its task runs.
    t->posted = true;
    std::weak_ptr<Shared> weak = shared;
    HttpClient::Task task = [weak, t, status, response, error] {
        auto forget = [&] {
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->mutex);
                s->live.erase(t->id);
            }
        };
        if (t->cancelled) return forget();
        if (!t->statusSent && t->handlers.onStatus) t->handlers.onStatus(status);
        t->statusSent = true;
        // A status handler may cancel (close the loader): then the outcome is not delivered.
        if (t->cancelled) return forget();
        // Closes the transfer and removes it from live before the handler runs, so a handler that
        // asks pending() no longer finds this request there.
        t->cancelled = true;
        forget();
        if (response) {
            if (t->handlers.onComplete) t->handlers.onComplete(*response);
        } else if (error && t->handlers.onError) {
            t->handlers.onError(*error);
        }
    };
    if (executor) {
        executor(std::move(task));
    } else {
        shared->queue.post(std::move(task));
    }
}

void postError(const std::shared_ptr<Shared>& shared, const std::shared_ptr<HttpTransfer>& t, HttpClient::ErrorKind kind,
               int id, std::string text, int status) {
    auto error = std::make_shared<HttpClient::Error>();
    error->kind = kind;
    error->errorId = id;
    error->text = std::move(text);
    error->status = status;
    post(shared, t, status, nullptr, std::move(error));
}

// Queues one progress report unless one is still waiting; that one then reads the latest counts.
void postProgress(HttpTransfer& t) {
    long code = 0;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200 || code >= 300) return;  // an error page is no progress of the body asked for
    curl_off_t total = -1;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // The counts are stored before the flag is tested, and the task clears the flag before it
    // loads them. So either the waiting report sees these counts or a new one is queued, and the
    // latest progress is not lost.
    t.progressLoaded = t.body.size();
    // Curl gives -1 when the server announced no length; the handler gets 0 for that.
    t.progressTotal = total > 0 ? static_cast<std::size_t>(total) : 0;
    if (t.progressQueued.exchange(true)) return;
    auto shared = t.owner.lock();
    auto self = t.self.lock();
    if (!shared || !self) return;
    HttpClient::Executor executor;
    {
        std::lock_guard lock(shared->mutex);
        executor = shared->executor;
    }
    const int status = static_cast<int>(code);
    HttpClient::Task task = [self, status] {
        self->progressQueued = false;
        if (self->cancelled) return;
        if (!self->statusSent && self->handlers.onStatus) self->handlers.onStatus(status);
        self->statusSent = true;
        if (self->cancelled) return;
        self->handlers.onProgress(self->progressLoaded.load(), self->progressTotal.load());
    };
    if (executor) executor(std::move(task));
    else shared->queue.post(std::move(task));
}

// Curl calls this on the worker thread with size * count bytes and takes a different return value
// as a failed write.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    size_t len = size * count;
    t->lastActivity = Clock::now();
    // The cap itself is allowed: with a cap of 1000 and 900 bytes held, 100 more are accepted and
    // 101 are refused.
    if (t->body.size() + len > t->options.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer before the body grows past the cap
    }
    t->body.insert(t->body.end(), reinterpret_cast<std::uint8_t*>(data), reinterpret_cast<std::uint8_t*>(data) + len);
    if (t->handlers.onProgress) postProgress(*t);
    return len;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
    // Headers count as activity too, so each header line, also one of a redirect, restarts the
    // idle limit.
    static_cast<HttpTransfer*>(user)->lastActivity = Clock::now();
    return size * count;
}

bool startTransfer(CURLM* multi, HttpTransfer& t) {
    CURL* e = curl_easy_init();
    if (!e) return false;
    t.easy = e;
    t.lastActivity = Clock::now();
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // Keeps curl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    // Curl keeps this raw pointer, so the transfer must outlive the handle; the worker's active
    // map sees to that until endTransfer().
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(MAX_REDIRECTS));
#if LIBCURL_VERSION_NUM >= 0x075500
    // Both branches limit the first request and its redirects alike; which one is built depends on
    // the curl headers. A refused scheme comes back as CURLE_UNSUPPORTED_PROTOCOL.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // Zero would mean no limit to curl, so zero and negative values become 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, t.options.totalTimeoutMs)));
    // Turns down a body whose announced length is over the cap before it is read; onBody() catches
    // those with no announced length.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl require that the certificate names the host asked for.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "zuvella-zevez/" ZZ_APP_VERSION);
    if (t.options.method == HttpClient::Method::Head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t.easy = nullptr;
        return false;
    }
    return true;
}

void endTransfer(CURLM* multi, HttpTransfer& t) {
    if (!t.easy) return;
    // Curl wants the handle out of the multi before it is cleaned up. Clearing the pointer
    // afterwards makes a second call do nothing.
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

void finishTransfer(const std::shared_ptr<Shared>& shared, const std::shared_ptr<HttpTransfer>& t, CURLcode rc) {
    long code = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
    char* effective = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective);
    // Copied now because the effective URL belongs to the handle, which endTransfer() is about to
    // free.
    std::string finalUrl = effective ? effective : t->url;
    endTransfer(shared->multi, *t);
    if (t->cancelled) return;
    int status = static_cast<int>(code);
    using Kind = HttpClient::ErrorKind;
    auto stream = [&](const std::string& why) {
        postError(shared, t, Kind::IO, HttpClient::STREAM_ERROR, "stream error: " + why + " (" + t->url + ")", status);
    };
    // CURLE_OK says only that the exchange completed, so a 404 arrives here too and becomes an IO
    // error with its status.
    if (rc == CURLE_OK) {
        if (status >= 200 && status < 300) {
            auto response = std::make_shared<HttpClient::Response>();
            response->status = status;
            response->body = std::move(t->body);
            response->finalUrl = std::move(finalUrl);
            post(shared, t, status, std::move(response), nullptr);
        } else {
            stream("HTTP status " + std::to_string(status));
        }
        return;
    }
    // Tested ahead of the other codes because the abort in onBody() reaches this point as a
    // general write error, which would hide the reason.
    if (t->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        stream("body larger than " + std::to_string(t->options.maxBodyBytes) + " bytes");
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        postError(shared, t, Kind::Security, HttpClient::SECURITY_ERROR,
                  "security error: redirect to a scheme other than http or https (" + t->url + ")", status);
    } else if (rc == CURLE_PEER_FAILED_VERIFICATION) {
        postError(shared, t, Kind::Security, HttpClient::SECURITY_ERROR,
                  "security error: certificate check failed (" + t->url + ")", status);
    } else if (rc == CURLE_TOO_MANY_REDIRECTS) {
        stream("more than " + std::to_string(MAX_REDIRECTS) + " redirects");
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        stream("no complete answer within " + std::to_string(t->options.totalTimeoutMs) + " ms");
    } else {
        // The buffer holds curl's detailed message when there is one; otherwise the general text
        // for the code is used.
        stream(t->errorText[0] ? std::string(t->errorText) : std::string(curl_easy_strerror(rc)));
    }
}

// Each pass takes in new requests, drops cancelled ones, starts those that are due, lets curl
// work, reports finished and idle transfers, then sleeps until the nearest deadline. Apart from
// creation and final cleanup, the multi handle is driven here alone; other threads just wake it.
void runWorker(std::shared_ptr<Shared> shared) {
    std::map<CURL*, std::shared_ptr<HttpTransfer>> active;
    std::vector<std::shared_ptr<HttpTransfer>> waiting;
    while (true) {
        std::vector<std::shared_ptr<HttpTransfer>> incoming;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stop) break;
            incoming.swap(shared->incoming);
        }
        auto now = Clock::now();
        for (auto& t : incoming) {
            // The delay runs from this pickup, not from the call to get(); a negative one counts
            // as zero.
            t->due = now + std::chrono::milliseconds(std::max(0, t->options.startDelayMs));
            waiting.push_back(std::move(t));
        }
        std::erase_if(waiting, [](auto& t) { return t->cancelled.load(); });
        for (auto it = active.begin(); it != active.end();) {
            // The handle is freed here rather than in cancel(), since the worker may be using it
            // at that moment.
            if (it->second->cancelled) {
                endTransfer(shared->multi, *it->second);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = waiting.begin(); it != waiting.end();) {
            if ((*it)->due > now) {
                ++it;
                continue;
            }
            // Copied before the erase, which destroys the element the iterator points at.
            auto t = *it;
            it = waiting.erase(it);
            t->held = false;
            if (shared->offline) {
                // Held past its delay, as a monitor's next check is: offline fails it then.
                postError(shared, t, HttpClient::ErrorKind::IO, HttpClient::STREAM_ERROR,
                          "stream error: offline (" + t->url + ")", 0);
            } else if (startTransfer(shared->multi, *t)) {
                // Keyed by the easy handle, because that is how curl's completion messages name a
                // transfer.
                active.emplace(t->easy, t);
            } else {
                postError(shared, t, HttpClient::ErrorKind::IO, HttpClient::STREAM_ERROR,
                          "stream error: cannot start the transfer (" + t->url + ")", 0);
            }
        }

        int running = 0;
        curl_multi_perform(shared->multi, &running);
        int queued = 0;
        // One perform call can finish several transfers, so the messages are read until none is
        // left.
        while (CURLMsg* msg = curl_multi_info_read(shared->multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            auto t = it->second;
            active.erase(it);
            // The result is read before the call, since curl's message does not survive the
            // removal of its handle inside finishTransfer().
            finishTransfer(shared, t, msg->data.result);
        }

        now = Clock::now();
        auto wake = now + std::chrono::milliseconds(MAX_POLL_MS);
        for (auto it = active.begin(); it != active.end();) {
            auto& t = it->second;
            if (t->options.idleTimeoutMs > 0) {
                // With the last activity at 2000 ms and a limit of 500, the transfer fails from
                // 2500 ms on; a limit of zero or less turns this check off.
                auto deadline = t->lastActivity + std::chrono::milliseconds(t->options.idleTimeoutMs);
                if (deadline <= now) {
                    long code = 0;
                    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
                    // A copy is needed because t refers into the map entry erased below, and the
                    // report still uses the transfer.
                    auto done = t;
                    endTransfer(shared->multi, *done);
                    it = active.erase(it);
                    postError(shared, done, HttpClient::ErrorKind::IO, HttpClient::STREAM_ERROR,
                              "stream error: no bytes for " + std::to_string(done->options.idleTimeoutMs) + " ms (" +
                                  done->url + ")",
                              static_cast<int>(code));
                    continue;
                }
                wake = std::min(wake, deadline);
            }
            ++it;
        }
        for (auto& t : waiting) wake = std::min(wake, t->due);
        // With the nearest deadline 300 ms away the poll lasts at most 300 ms. A waiting transfer
        // that fell due during this pass gives zero or less, which the clamp turns into no wait.
        auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
        curl_multi_poll(shared->multi, nullptr, 0, static_cast<int>(std::clamp<long long>(waitMs, 0, MAX_POLL_MS)), nullptr);
    }
    // On shutdown the handles still running are freed without a report; the destructor has already
    // flagged the registered transfers as cancelled.
    for (auto& [easy, t] : active) endTransfer(shared->multi, *t);
}

}  // namespace

HttpClient::HttpClient() : HttpClient(Executor{}) {}

HttpClient::HttpClient(Executor executor) : shared_(std::make_shared<HttpClientState>()) {
    globalInit();
    shared_->executor = std::move(executor);
    shared_->multi = curl_multi_init();
    // Started last, because the worker uses the multi handle at once. It gets its own reference to
    // the shared state.
    shared_->thread = std::thread(runWorker, shared_);
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        // Tasks already handed to an executor may run after the client is gone; this flag keeps
        // them from calling handlers.
        for (auto& [id, weak] : shared_->live) {
            if (auto t = weak.lock()) t->cancelled = true;
        }
    }
    curl_multi_wakeup(shared_->multi);
    // The multi handle may be cleaned up only once the worker has left its loop; the wakeup above
    // cuts its sleep short.
    if (shared_->thread.joinable()) shared_->thread.join();
    curl_multi_cleanup(shared_->multi);
    shared_->multi = nullptr;
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

void HttpClient::setExecutor(Executor executor) {
    std::lock_guard lock(shared_->mutex);
    // Outcomes not yet posted go to the new executor, while tasks already queued stay where they
    // are.
    shared_->executor = std::move(executor);
}

CompletionQueue& HttpClient::completions() { return shared_->queue; }

HttpClient::RequestId HttpClient::get(std::string url, Handlers handlers, Options options) {
    auto t = std::make_shared<HttpTransfer>();
    t->url = std::move(url);
    t->options = options;
    t->handlers = std::move(handlers);
    t->self = t;
    t->owner = shared_;
    t->held = options.startDelayMs > 0;
    {
        std::lock_guard lock(shared_->mutex);
        t->id = shared_->nextId++;
        // Registered before the checks below, so even a rejected request has an id that can be
        // cancelled until its error is delivered.
        shared_->live.emplace(t->id, t);
    }
    std::string scheme = schemeOf(t->url);
    // A delayed request passes this test and is judged by the worker when its delay ends, so it
    // may still go out if the client is online by then.
    if (shared_->offline && !t->held) {
        postError(shared_, t, ErrorKind::IO, STREAM_ERROR, "stream error: offline (" + t->url + ")", 0);
    } else if (scheme.empty() || hasControlOrSpace(t->url)) {
        postError(shared_, t, ErrorKind::IO, STREAM_ERROR, "stream error: malformed URL '" + t->url + "'", 0);
    } else if (scheme != "http" && scheme != "https") {
        postError(shared_, t, ErrorKind::Security, SECURITY_ERROR,
                  "security error: scheme '" + scheme + "' is not allowed (" + t->url + ")", 0);
    } else {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->incoming.push_back(t);
        }
        // Without this the worker could sleep for up to MAX_POLL_MS before it sees the request.
        curl_multi_wakeup(shared_->multi);
    }
    return t->id;
}

HttpClient::RequestId HttpClient::get(std::string url, Handlers handlers) {
    return get(std::move(url), std::move(handlers), Options());
}

void HttpClient::cancel(RequestId id) {
    {
        std::lock_guard lock(shared_->mutex);
        auto it = shared_->live.find(id);
        // An unknown, delivered or already cancelled id is ignored.
        if (it == shared_->live.end()) return;
        // The flag alone stops delivery; the worker frees the curl handle on its next pass, which
        // the wakeup below brings forward.
        if (auto t = it->second.lock()) t->cancelled = true;
        shared_->live.erase(it);
    }
    curl_multi_wakeup(shared_->multi);
}

void HttpClient::cancelAll() {
    {
        std::lock_guard lock(shared_->mutex);
        for (auto& [id, weak] : shared_->live)
            if (auto t = weak.lock()) t->cancelled = true;
        shared_->live.clear();
    }
    curl_multi_wakeup(shared_->multi);
}

void HttpClient::setOffline(bool offline) {
    // Looked at when a request is made or its delay ends, so transfers already running carry on.
    shared_->offline = offline;
    Log::write(offline ? "net: offline, every request fails" : "net: online");
}

bool HttpClient::offline() const { return shared_->offline; }

std::size_t HttpClient::pending() const {
    std::lock_guard lock(shared_->mutex);
    std::size_t n = 0;
    for (const auto& [id, weak] : shared_->live) {
        auto t = weak.lock();
        // Counts requests until their outcome is delivered, leaving out those that still wait for
        // their start delay.
        if (!t || !t->held) ++n;
    }
    return n;
}

std::size_t HttpClient::inFlight() const {
    std::lock_guard lock(shared_->mutex);
    std::size_t n = 0;
    for (const auto& [id, weak] : shared_->live) {
        auto t = weak.lock();
        // Stricter than pending(): a transfer whose outcome is queued but not yet delivered no
        // longer counts here.
        if (t && !t->posted && !t->held) ++n;
    }
    return n;
}

}  // namespace platform

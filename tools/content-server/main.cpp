// content-server: the local stand-in for the game's remote servers, on cpp-httplib, listening on
// 127.0.0.1 only: files of its root folder (then of `served-pictures/` beside the executable,
// the pictures drawn at build time), a built-in page at "/", the server time in two forms, and a
// loopback-only knob to move its clock while it runs. A fixed pool of worker threads serves the
// connections; files are streamed, never read whole.
//
// Time answers:
//   /dailyreward/date_timestamp.php  Unix seconds (now + offset), plain text, e.g. "1798372800"
//   /dailyreward/date_v2.php         local time "HH/MM/SS/DD/MM/YYYY": every field zero-padded to two
//                                    digits, the year to four, the month counted 1-12
//   POST /__clock?offset=SECONDS     sets the offset (within about a century, else 400); answers it
//   POST /__clock?hold=1 (hold=0)    holds the time answers until released (at most a minute)
// With --test-routes (used by the runtime's tests): /__test/status?code=N, /__test/redirect?to=URL[&hops=N],
// /__test/bytes?n=N[&chunked=1], /__test/slow?ms=N (answers after N ms, or at once on shutdown).

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ContentRoutes.h"

namespace fs = std::filesystem;

namespace {

// A held or slow answer keeps its worker for the whole wait, so this also bounds how many such
// requests can wait before others, including the one that releases them, have to queue.
constexpr std::size_t WORKER_THREADS = 32;
// Limits the bodies of incoming requests, not the answers.
constexpr std::size_t MAX_BODY_BYTES = 1024 * 1024;
// Upper clamp for the n of /__test/bytes; larger requests are cut to it, not refused.
constexpr std::size_t MAX_TEST_BYTES = 256u * 1024 * 1024;
// Also the size of a stack buffer in fileRoute(), so raising it costs stack in the thread that
// sends a file.
constexpr std::size_t CHUNK_BYTES = 64 * 1024;
constexpr int READ_LIMIT_S = 10;
constexpr int HOLD_LIMIT_MS = 60000;
constexpr const char* TEXT = "text/plain; charset=utf-8";

constexpr std::string_view BUILT_IN_PAGE =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>content-server</title></head>\n"
    "<body><h1>content-server</h1><p>Local stand-in for the game's remote servers.</p></body></html>\n";

// Owns the HTTP listener and the state its worker threads share. Call bind() and then run(), which
// blocks; stop() comes from another thread. The clock offset is atomic, while held_ and stopping_
// change under mutex_ and are announced through wake_, on which waiting handlers sleep.
class ContentServer {
public:
    ContentServer(std::vector<fs::path> roots, long long clockOffset, bool testRoutes)
        : roots_(std::move(roots)), clockOffset_(clockOffset), testRoutes_(testRoutes) {
        // httplib calls this factory when it starts listening and takes ownership of the pool, so
        // nothing here deletes it.
        server_.new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
        // One request per connection: an idle kept-alive connection would hold a worker.
        server_.set_keep_alive_max_count(1);
        // A client that stops sending gives its worker back after this many seconds.
        server_.set_read_timeout(READ_LIMIT_S, 0);
        server_.set_payload_max_length(MAX_BODY_BYTES);
        server_.set_tcp_nodelay(true);
        // One handler takes every registered method and path, so routing and the 405 answers are
        // decided in answer(). httplib passes HEAD requests to the Get handlers.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        server_.Put(".*", handler);
        server_.Delete(".*", handler);
        server_.Options(".*", handler);
        server_.Patch(".*", handler);
        // An exception thrown in a handler becomes a plain 500; its text is not sent to the
        // client.
        server_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content("internal error\n", TEXT);
        });
    }

    // Binds 127.0.0.1:port (0 picks a free one); answers the bound port or -1.
    int bind(int port) {
        // Port 0 cannot go through bind_to_port() here, since the caller has to learn which port
        // was chosen.
        if (port == 0) return server_.bind_to_any_port("127.0.0.1");
        return server_.bind_to_port("127.0.0.1", port) ? port : -1;
    }

    // Serves until stop().
    bool run() { return server_.listen_after_bind(); }

    // Wakes sleeping handlers before stopping the listener, which waits for its workers to end;
    // without the wake a held answer could delay shutdown by up to a minute. The signal thread
    // calls this repeatedly, so it has to stay repeatable.
    void stop() {
        {
            // Changing the flag under the lock means a handler between testing its condition and
            // falling asleep cannot miss the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        // Uses the raw target, not httplib's decoded path, so the splitting and escape rules of
        // parseTarget() are the ones that apply.
        auto target = ContentRoutes::parseTarget(req.target);
        if (!target) return text(res, 400, "bad request\n");
        // Comes before the method check because this route needs POST; everything below it answers
        // only GET and HEAD.
        if (target->path == "/__clock") return clockRoute(req, *target, res);
        if (req.method != "GET" && req.method != "HEAD") return text(res, 405, "method not allowed\n");
        if (target->path == "/dailyreward/date_timestamp.php") {
            // Waits before reading the clock, so an offset set during the hold shows in the late
            // answer.
            waitWhileHeld();
            return text(res, 200, ContentRoutes::timestamp(serverSeconds()));
        }
        if (target->path == "/dailyreward/date_v2.php") {
            waitWhileHeld();
            return text(res, 200, ContentRoutes::localDate(serverSeconds()));
        }
        // Without the flag these paths fall through to the file lookup like any others.
        if (testRoutes_ && target->path.rfind("/__test/", 0) == 0) return testRoute(*target, res);
        if (target->path == "/") {
            // An index.html in one of the roots takes precedence over the built-in page.
            if (!fileRoute("/index.html", res)) res.set_content(std::string(BUILT_IN_PAGE), "text/html; charset=utf-8");
            return;
        }
        if (!fileRoute(target->path, res)) text(res, 404, "not found\n");
    }

    static void text(httplib::Response& res, int status, std::string body) {
        res.status = status;
        res.set_content(std::move(body), TEXT);
    }

    void clockRoute(const httplib::Request& req, const ContentRoutes::Target& target, httplib::Response& res) {
        if (req.remote_addr != "127.0.0.1") return text(res, 403, "loopback only\n");
        if (req.method != "POST") return text(res, 405, "POST /__clock?offset=SECONDS[&hold=0|1]\n");
        auto it = target.query.find("offset");
        auto hold = target.query.find("hold");
        if (it == target.query.end() && hold == target.query.end()) return text(res, 400, "offset or hold needed\n");
        // Both parameters are checked before either is applied: "offset=5&hold=2" answers 400 and
        // leaves the clock as it was.
        std::optional<long long> offset;
        if (it != target.query.end()) {
            std::string why;
            offset = ContentRoutes::parseClockOffset(it->second, why);
            if (!offset) return text(res, 400, why + "\n");
        }
        std::optional<long long> held;
        if (hold != target.query.end()) {
            // Accepts whatever parseInteger() reads as 0 or 1, so "+1" and "01" hold as well.
            held = ContentRoutes::parseInteger(hold->second);
            if (!held || (*held != 0 && *held != 1)) return text(res, 400, "hold must be 0 or 1\n");
        }
        // Stored before the release below, so with "offset=3600&hold=0" the answers that were
        // waiting already use the new offset.
        if (offset) clockOffset_ = *offset;
        if (held) {
            {
                std::lock_guard lock(mutex_);
                held_ = *held == 1;
            }
            // Notifies after the lock is dropped, so woken handlers do not run straight into it.
            // All are woken because several may be held.
            wake_.notify_all();
        }
        // Answers the offset now in force, even when the request only changed the hold.
        text(res, 200, std::to_string(clockOffset_.load()));
    }

    // Time answers wait while held (a test's late reply), at most HOLD_LIMIT_MS, or until shutdown.
    void waitWhileHeld() {
        std::unique_lock lock(mutex_);
        // Returns at once when nothing is held. The result is ignored on purpose: after the limit
        // the answer goes out although the hold is still set.
        wake_.wait_for(lock, std::chrono::milliseconds(HOLD_LIMIT_MS), [this] { return !held_ || stopping_; });
    }

    void testRoute(const ContentRoutes::Target& target, httplib::Response& res) {
        // A missing number and a malformed one both give the fallback, so "code=abc" answers 200
        // and not an error.
        auto number = [&](const char* key, long long fallback) {
            auto it = target.query.find(key);
            if (it == target.query.end()) return fallback;
            return ContentRoutes::parseInteger(it->second).value_or(fallback);
        };
        if (target.path == "/__test/status") {
            // Clamped to three-digit statuses: code=700 answers 599 and code=5 answers 100.
            const long long code = std::clamp(number("code", 200), 100LL, 599LL);
            return text(res, static_cast<int>(code), "status " + std::to_string(code) + "\n");
        }
        if (target.path == "/__test/redirect") {
            auto it = target.query.find("to");
            if (it == target.query.end()) return text(res, 400, "to= missing\n");
            // hops=N answers N redirects in a row before the one to the target.
            const long long hops = std::clamp(number("hops", 1), 1LL, 100LL);
            // Each answer lowers the count by one. hops=3 leads to hops=2, then hops=1, then the
            // target: three redirects in all. The target was decoded on arrival and is encoded
            // again for the next hop, or an '&' in it would split the query.
            std::string location = it->second;
            if (hops > 1)
                location = "/__test/redirect?hops=" + std::to_string(hops - 1) + "&to=" + ContentRoutes::percentEncode(it->second);
            // A line break would end the Location header early. An intermediate hop carries it
            // encoded, so this check refuses it at the last hop.
            if (location.find_first_of("\r\n") != std::string::npos) return text(res, 400, "bad redirect target\n");
            res.status = 302;
            res.set_header("Location", location);
            res.set_content("redirect\n", TEXT);
            return;
        }
        if (target.path == "/__test/bytes") {
            // Negative sizes become 0 before the conversion to an unsigned type, where they would
            // turn huge.
            const auto n = static_cast<std::size_t>(std::clamp(number("n", 0), 0LL, static_cast<long long>(MAX_TEST_BYTES)));
            if (number("chunked", 0) != 0) {
                // The provider runs after this method has returned and may be copied, so the count
                // lives on the heap and is shared by the copies.
                auto sent = std::make_shared<std::size_t>(0);
                res.set_chunked_content_provider("application/octet-stream", [n, sent](std::size_t, httplib::DataSink& sink) {
                    // The test comes first, so n=0 finishes without a piece. n=100000 sends 65536
                    // bytes, then 34464, and ends on the third call.
                    if (*sent >= n) {
                        sink.done();
                        return true;
                    }
                    const std::size_t piece = std::min(CHUNK_BYTES, n - *sent);
                    const std::string bytes(piece, 'x');
                    *sent += piece;
                    return sink.write(bytes.data(), bytes.size());
                });
            } else if (n == 0) {
                // An empty body has nothing for a provider to send, so it is set directly.
                res.set_content("", "application/octet-stream");
            } else {
                res.set_content_provider(n, "application/octet-stream", [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                    // Here httplib tracks the progress and calls again with the length still
                    // missing, so a piece may be shorter than asked for.
                    const std::string bytes(std::min(CHUNK_BYTES, length), 'x');
                    return sink.write(bytes.data(), bytes.size());
                });
            }
            return;
        }
        if (target.path == "/__test/slow") {
            const auto ms = std::clamp(number("ms", 1000), 0LL, 60000LL);
            {
                std::unique_lock lock(mutex_);
                // Only shutdown ends this wait early; a hold change also notifies wake_, but the
                // condition sends the thread back to sleep for the remaining time.
                wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
            }
            return text(res, 200, "slow\n");
        }
        text(res, 404, "not found\n");
    }

    // Streams the file in pieces; false when no root holds it.
    bool fileRoute(const std::string& path, httplib::Response& res) {
        // The path must already be decoded; resolveFile() picks the first root that holds it and
        // refuses paths leading out.
        const auto file = ContentRoutes::resolveFile(roots_, path);
        if (!file) return false;
        std::error_code ec;
        // This size is announced as the body length before any byte is read, so the provider below
        // has to deliver exactly that much.
        const auto size = fs::file_size(*file, ec);
        if (ec) return false;
        // The provider outlives this call, so it shares ownership of the stream, which closes when
        // the last copy of the provider goes.
        auto in = std::make_shared<std::ifstream>(*file, std::ios::binary);
        if (!*in) return false;
        if (size == 0) {
            res.set_content("", ContentRoutes::contentTypeFor(*file));
            return true;
        }
        res.set_content_provider(static_cast<std::size_t>(size), ContentRoutes::contentTypeFor(*file),
                                 [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     char buffer[CHUNK_BYTES];
                                     // Seeks for every piece because httplib names the offset,
                                     // which need not start at 0 when a client asks for a range.
                                     in->seekg(static_cast<std::streamoff>(offset));
                                     // Reads at most one buffer: 100000 bytes still to send gives
                                     // 65536 now and 34464 on the next call.
                                     in->read(buffer, static_cast<std::streamsize>(std::min(length, sizeof buffer)));
                                     const auto got = in->gcount();
                                     // A file that shrank while it was sent ends the connection.
                                     if (got <= 0) return false;
                                     return sink.write(buffer, static_cast<std::size_t>(got));
                                 });
        return true;
    }

    [[nodiscard]] long long serverSeconds() const {
        // The offset is read afresh for every answer, so a clock change takes effect without a
        // restart. Its accepted range keeps this sum from overflowing.
        return static_cast<long long>(std::time(nullptr)) + clockOffset_.load();
    }

    // The registered handlers capture this, so the object has to stay at one address while the
    // server lives.
    httplib::Server server_;
    // Searched in order and not changed after construction, so workers read it without a lock.
    std::vector<fs::path> roots_;
    // Atomic because one worker may set it while others compute the time.
    std::atomic<long long> clockOffset_;
    bool testRoutes_;
    bool stopping_ = false;  // guarded by mutex_
    bool held_ = false;      // guarded by mutex_
    std::mutex mutex_;
    // Shared by held time answers and the slow test route; each wait tests its own condition on
    // waking.
    std::condition_variable wake_;
};

// A non-empty environment variable wins over the folder fixed at build time, and the working
// directory is used only when the build set none. An empty variable counts as unset.
fs::path defaultRoot() {
    if (const char* dir = std::getenv("ZZ_SOURCE_DIR"); dir && *dir) return fs::path(dir) / "assets" / "server";
#ifdef ZZ_SOURCE_DIR
    return fs::path(ZZ_SOURCE_DIR) / "assets" / "server";
#else
    std::error_code ec;
    return fs::current_path(ec) / "assets" / "server";
#endif
}

// The pictures the build draws for the server, beside this executable.
fs::path picturesRoot() {
    std::error_code ec;
    // On Linux this link names the running executable, so the pictures are found whatever the
    // working directory is.
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    // An empty path is not a folder, so resolveFile() passes over this root.
    if (ec) return {};
    return self.parent_path() / "served-pictures";
}

// Goes to stdout when help was asked for and to stderr after a bad command line.
void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: content-server --port N [--root DIR] [--clock-offset SECONDS] [--test-routes]\n"
                 "  --port 0 picks a free port; the first line printed is the address, e.g. http://127.0.0.1:40123\n"
                 "  --root defaults to $ZZ_SOURCE_DIR/assets/server, else ./assets/server; files missing there\n"
                 "    are served from served-pictures/ beside this executable (drawn at build time)\n"
                 "  /dailyreward/date_timestamp.php answers Unix seconds (now + offset)\n"
                 "  /dailyreward/date_v2.php answers HH/MM/SS/DD/MM/YYYY in local time, two-digit fields, month 1-12\n"
                 "  POST /__clock?offset=SECONDS moves the clock while running (loopback only); offsets lie within\n"
                 "    %lld seconds either way\n",
                 ContentRoutes::MAX_CLOCK_OFFSET);
}

}  // namespace

// Reads the options, binds the port, prints the address and serves until SIGINT or SIGTERM. A bad
// command line exits with 2 and a port that cannot be bound with 1.
int main(int argc, char** argv) {
    // Kept optional because 0 is a valid choice, so a missing --port needs a state of its own.
    std::optional<int> port;
    fs::path root;
    long long clockOffset = 0;
    bool testRoutes = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and advances the loop index past it. It does not look for
        // dashes: "--port --root" reads "--root" as the port and is refused.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--port") {
            auto v = value();
            auto n = v ? ContentRoutes::parseInteger(*v) : std::nullopt;
            if (!n || *n < 0 || *n > 65535) {
                std::fprintf(stderr, "content-server: --port needs a number 0-65535\n");
                return 2;
            }
            port = static_cast<int>(*n);
        } else if (arg == "--root") {
            auto v = value();
            if (!v || v->empty()) {
                std::fprintf(stderr, "content-server: --root needs a folder\n");
                return 2;
            }
            root = *v;
        } else if (arg == "--clock-offset") {
            auto v = value();
            // This text serves when the value is missing; parseClockOffset() replaces it when it
            // rejects one.
            std::string why = "needs whole seconds";
            auto n = v ? ContentRoutes::parseClockOffset(*v, why) : std::nullopt;
            if (!n) {
                std::fprintf(stderr, "content-server: --clock-offset: %s\n", why.c_str());
                return 2;
            }
            clockOffset = *n;
        } else if (arg == "--test-routes") {
            testRoutes = true;
        } else {
            std::fprintf(stderr, "content-server: unknown argument '%s'\n", argv[i]);
            usage(stderr);
            return 2;
        }
    }
    if (!port) {
        usage(stderr);
        return 2;
    }
    if (root.empty()) root = defaultRoot();
    std::error_code ec;
    // Only a warning: resolveFile() skips a root that is not a folder, and the time answers need
    // no files.
    if (!fs::is_directory(root, ec)) std::fprintf(stderr, "content-server: root %s is not a folder; serving built-in answers only\n", root.c_str());

    // Signals are taken by one thread with sigwait, so every other thread runs with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before any thread is started, since new threads inherit the mask. A thread with
    // these signals unblocked could take one, and its default action would end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // The root folder comes first, so a file there hides a drawn picture of the same name.
    ContentServer server({root, picturesRoot()}, clockOffset, testRoutes);
    const int bound = server.bind(*port);
    if (bound <= 0) {
        std::fprintf(stderr, "content-server: cannot listen on 127.0.0.1:%d: %s\n", *port, std::strerror(errno));
        return 1;
    }
    // Printed only once the port is bound, so a parent process that passed port 0 can read the
    // real address from this first line.
    std::printf("http://127.0.0.1:%d\n", bound);
    // Output to a pipe is buffered, so without the flush a reader waiting for the address would
    // get nothing yet.
    std::fflush(stdout);

    // One flag says that the signal thread has woken, the other that the listener has ended and
    // the repeated stop() calls may cease.
    std::atomic<bool> signalled{false};
    std::atomic<bool> finished{false};
    std::thread signals([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        signalled = true;
        // A stop that comes before the listener runs is lost (a signal right after start), so it
        // is asked for again until the listener has ended.
        while (!finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool ok = server.run();
    // Has to be set before the join below, or the signal thread would go on calling stop()
    // forever.
    finished = true;
    if (!signalled) {
        // The listener failed on its own: wake the signal thread so it can be joined.
        pthread_kill(signals.native_handle(), SIGTERM);
    }
    // The thread uses server and both flags by reference, so it must end before they go out of
    // scope.
    signals.join();
    return ok || signalled ? 0 : 1;
}

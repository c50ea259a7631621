// content-server: the local stand-in for the game's remote servers. A small HTTP/1.1 server on
// 127.0.0.1 only: files of a root folder, a built-in page at "/", the server time in two forms,
// and a loopback-only knob to move its clock while it runs. Self-contained (POSIX sockets and
// threads) so it needs nothing beyond the C++ library.
//
// Time answers:
//   /dailyreward/date_timestamp.php  Unix seconds (now + offset), plain text, e.g. "1798372800"
//   /dailyreward/date_v2.php         local time "HH/MM/SS/DD/MM/YYYY": every field zero-padded to two
//                                    digits, the year to four, the month counted 1-12
//   POST /__clock?offset=SECONDS     sets the offset; answers the new offset
//   POST /__clock?hold=1 (hold=0)    holds the time answers until released (at most a minute)
// With --test-routes (used by the runtime's tests): /__test/status?code=N, /__test/redirect?to=URL[&hops=N],
// /__test/bytes?n=N[&chunked=1], /__test/slow?ms=N (answers after N ms, or at once on shutdown).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_HEAD_BYTES = 16 * 1024;
constexpr std::size_t MAX_BODY_BYTES = 1024 * 1024;
constexpr std::size_t MAX_TEST_BYTES = 256u * 1024 * 1024;
constexpr int READ_LIMIT_MS = 10000;
constexpr int HOLD_LIMIT_MS = 60000;

constexpr std::string_view BUILT_IN_PAGE =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>content-server</title></head>\n"
    "<body><h1>content-server</h1><p>Local stand-in for the game's remote servers.</p></body></html>\n";

struct Request {
    std::string method;
    std::string path;  // percent-decoded
    std::map<std::string, std::string> query;
    std::string peer;
};

struct Response {
    Response(int s, std::string type, std::string b) : status(s), contentType(std::move(type)), body(std::move(b)) {}
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool chunked = false;
};

std::string_view reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

std::optional<std::string> percentDecode(std::string_view in, bool plusIsSpace) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '%') {
            if (i + 2 >= in.size()) return std::nullopt;
            auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9') return h - '0';
                if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                return -1;
            };
            int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string percentEncode(std::string_view in) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : in) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<long long> parseInteger(const std::string& text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::string contentTypeFor(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".xml") return "application/xml; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".json") return "application/json; charset=utf-8";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    return "application/octet-stream";
}

bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class ContentServer {
public:
    // Files come from the roots in order: the first that has the path answers.
    ContentServer(std::vector<fs::path> roots, long long clockOffset, bool testRoutes)
        : roots_(std::move(roots)), clockOffset_(clockOffset), testRoutes_(testRoutes) {}

    // Binds 127.0.0.1:port (0 picks a free one); answers the bound port or -1.
    int bind(int port) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFd_ < 0) return -1;
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
        if (::listen(listenFd_, 128) != 0) return -1;
        socklen_t len = sizeof addr;
        if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
        return ntohs(addr.sin_port);
    }

    // Accepts until stop(); then waits (bounded) for the open connections to finish.
    void run() {
        while (!stopping_) {
            pollfd pfd{listenFd_, POLLIN, 0};
            int r = ::poll(&pfd, 1, 100);
            if (r <= 0) continue;
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            {
                std::lock_guard lock(mutex_);
                ++connections_;
            }
            std::thread([this, fd] {
                serveConnection(fd);
                ::close(fd);
                std::lock_guard lock(mutex_);
                --connections_;
                wake_.notify_all();
            }).detach();
        }
        ::close(listenFd_);
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::seconds(3), [this] { return connections_ == 0; });
    }

    void stop() {
        stopping_ = true;
        std::lock_guard lock(mutex_);
        wake_.notify_all();
    }

private:
    void serveConnection(int fd) {
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::string buffer;
        // One request per connection keeps the server simple; clients reconnect cheaply on loopback.
        auto headEnd = readUntil(fd, buffer, [&] { return buffer.find("\r\n\r\n"); });
        if (!headEnd) {
            if (buffer.size() >= MAX_HEAD_BYTES) writeResponse(fd, "GET", {431, "text/plain; charset=utf-8", "header too large\n"});
            return;
        }
        Request req;
        std::size_t contentLength = 0;
        if (!parseHead(std::string_view(buffer).substr(0, *headEnd), req, contentLength)) {
            writeResponse(fd, "GET", {400, "text/plain; charset=utf-8", "bad request\n"});
            return;
        }
        if (contentLength > MAX_BODY_BYTES) {
            writeResponse(fd, req.method, {400, "text/plain; charset=utf-8", "body too large\n"});
            return;
        }
        std::size_t want = *headEnd + 4 + contentLength;
        if (buffer.size() < want && !readUntil(fd, buffer, [&]() -> std::size_t {
                return buffer.size() >= want ? want : std::string::npos;
            })) {
            return;
        }
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0) {
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
            req.peer = text;
        }
        writeResponse(fd, req.method, route(req));
    }

    template <class Find>
    std::optional<std::size_t> readUntil(int fd, std::string& buffer, Find find) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(READ_LIMIT_MS);
        char chunk[8192];
        while (true) {
            std::size_t at = find();
            if (at != std::string::npos) return at;
            if (buffer.size() >= MAX_HEAD_BYTES + MAX_BODY_BYTES) return std::nullopt;
            if (stopping_ || std::chrono::steady_clock::now() > deadline) return std::nullopt;
            pollfd pfd{fd, POLLIN, 0};
            int r = ::poll(&pfd, 1, 100);
            if (r < 0 && errno != EINTR) return std::nullopt;
            if (r <= 0) continue;
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<std::size_t>(n));
            if (buffer.find("\r\n\r\n") == std::string::npos && buffer.size() >= MAX_HEAD_BYTES) return std::nullopt;
        }
    }

    static bool parseHead(std::string_view head, Request& req, std::size_t& contentLength) {
        std::size_t lineEnd = head.find("\r\n");
        std::string_view line = head.substr(0, lineEnd);
        std::size_t s1 = line.find(' ');
        std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
        if (s2 == std::string_view::npos) return false;
        req.method = std::string(line.substr(0, s1));
        std::string_view target = line.substr(s1 + 1, s2 - s1 - 1);
        if (line.substr(s2 + 1).rfind("HTTP/1.", 0) != 0) return false;
        if (target.empty() || target.front() != '/') return false;
        std::size_t q = target.find('?');
        auto path = percentDecode(target.substr(0, q), false);
        if (!path) return false;
        req.path = *path;
        if (q != std::string_view::npos) {
            std::string_view rest = target.substr(q + 1);
            while (!rest.empty()) {
                std::size_t amp = rest.find('&');
                std::string_view pair = rest.substr(0, amp);
                std::size_t eq = pair.find('=');
                auto key = percentDecode(pair.substr(0, eq), true);
                auto value = percentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true);
                if (!key || !value) return false;
                req.query[*key] = *value;
                if (amp == std::string_view::npos) break;
                rest.remove_prefix(amp + 1);
            }
        }
        std::string_view headers = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
        while (!headers.empty()) {
            std::size_t end = headers.find("\r\n");
            std::string_view h = headers.substr(0, end);
            std::size_t colon = h.find(':');
            if (colon != std::string_view::npos) {
                std::string name(h.substr(0, colon));
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                std::string value(h.substr(colon + 1));
                value.erase(0, value.find_first_not_of(" \t"));
                if (name == "content-length") {
                    auto n = parseInteger(value);
                    if (!n || *n < 0) return false;
                    contentLength = static_cast<std::size_t>(*n);
                } else if (name == "transfer-encoding") {
                    return false;  // request bodies are never chunked by our clients
                }
            }
            if (end == std::string_view::npos) break;
            headers.remove_prefix(end + 2);
        }
        return true;
    }

    Response route(const Request& req) {
        if (req.path == "/__clock") return clockRoute(req);
        if (req.method != "GET" && req.method != "HEAD") return {405, "text/plain; charset=utf-8", "method not allowed\n"};
        if (req.path == "/dailyreward/date_timestamp.php") {
            waitWhileHeld();
            return {200, "text/plain; charset=utf-8", std::to_string(serverSeconds())};
        }
        if (req.path == "/dailyreward/date_v2.php") {
            waitWhileHeld();
            return {200, "text/plain; charset=utf-8", serverDate()};
        }
        if (testRoutes_ && req.path.rfind("/__test/", 0) == 0) return testRoute(req);
        if (req.path == "/") {
            std::error_code ec;
            for (const auto& base : roots_) {
                if (fs::is_regular_file(base / "index.html", ec)) return fileRoute("/index.html");
            }
            return {200, "text/html; charset=utf-8", std::string(BUILT_IN_PAGE)};
        }
        return fileRoute(req.path);
    }

    Response clockRoute(const Request& req) {
        if (req.peer != "127.0.0.1") return {403, "text/plain; charset=utf-8", "loopback only\n"};
        if (req.method != "POST") return {405, "text/plain; charset=utf-8", "POST /__clock?offset=SECONDS[&hold=0|1]\n"};
        auto it = req.query.find("offset");
        auto hold = req.query.find("hold");
        if (it == req.query.end() && hold == req.query.end()) return {400, "text/plain; charset=utf-8", "offset or hold needed\n"};
        std::optional<long long> offset;
        if (it != req.query.end()) {
            offset = parseInteger(it->second);
            if (!offset) return {400, "text/plain; charset=utf-8", "offset must be whole seconds\n"};
        }
        std::optional<long long> held;
        if (hold != req.query.end()) {
            held = parseInteger(hold->second);
            if (!held || (*held != 0 && *held != 1)) return {400, "text/plain; charset=utf-8", "hold must be 0 or 1\n"};
        }
        if (offset) clockOffset_ = *offset;
        if (held) {
            std::lock_guard lock(mutex_);
            held_ = *held == 1;
            wake_.notify_all();
        }
        return {200, "text/plain; charset=utf-8", std::to_string(clockOffset_.load())};
    }

    // Time answers wait while held (a test's late reply), at most HOLD_LIMIT_MS, or until shutdown.
    void waitWhileHeld() {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(HOLD_LIMIT_MS), [this] { return !held_ || stopping_.load(); });
    }

    Response testRoute(const Request& req) {
        auto number = [&](const char* key, long long fallback) {
            auto it = req.query.find(key);
            if (it == req.query.end()) return fallback;
            return parseInteger(it->second).value_or(fallback);
        };
        if (req.path == "/__test/status") {
            long long code = std::clamp(number("code", 200), 100LL, 599LL);
            return {static_cast<int>(code), "text/plain; charset=utf-8", "status " + std::to_string(code) + "\n"};
        }
        if (req.path == "/__test/redirect") {
            auto it = req.query.find("to");
            if (it == req.query.end()) return {400, "text/plain; charset=utf-8", "to= missing\n"};
            // hops=N answers N redirects in a row before the one to the target.
            long long hops = std::clamp(number("hops", 1), 1LL, 100LL);
            std::string location = it->second;
            if (hops > 1) location = "/__test/redirect?hops=" + std::to_string(hops - 1) + "&to=" + percentEncode(it->second);
            Response r{302, "text/plain; charset=utf-8", "redirect\n"};
            r.headers.emplace_back("Location", location);
            return r;
        }
        if (req.path == "/__test/bytes") {
            auto n = static_cast<std::size_t>(std::clamp(number("n", 0), 0LL, static_cast<long long>(MAX_TEST_BYTES)));
            Response r{200, "application/octet-stream", std::string(n, 'x')};
            r.chunked = number("chunked", 0) != 0;
            return r;
        }
        if (req.path == "/__test/slow") {
            auto ms = std::clamp(number("ms", 1000), 0LL, 60000LL);
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
            return {200, "text/plain; charset=utf-8", "slow\n"};
        }
        return {404, "text/plain; charset=utf-8", "not found\n"};
    }

    // Never leaves a root: dot-dot segments, absolute paths, backslashes and NULs are refused,
    // and the resolved file must still lie under the resolved root.
    Response fileRoute(const std::string& path) {
        Response missing{404, "text/plain; charset=utf-8", "not found\n"};
        std::string rel = path.substr(1);
        if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos) return missing;
        std::stringstream parts(rel);
        for (std::string seg; std::getline(parts, seg, '/');) {
            if (seg == "..") return missing;
        }
        for (const auto& base : roots_) {
            std::error_code ec;
            fs::path root = fs::weakly_canonical(base, ec);
            if (ec) continue;
            fs::path file = fs::weakly_canonical(root / rel, ec);
            if (ec || !fs::is_regular_file(file, ec)) continue;
            auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
            if (rootEnd != root.end()) continue;
            std::ifstream in(file, std::ios::binary);
            if (!in) continue;
            std::ostringstream body;
            body << in.rdbuf();
            return {200, contentTypeFor(file), body.str()};
        }
        return missing;
    }

    [[nodiscard]] long long serverSeconds() const {
        return static_cast<long long>(std::time(nullptr)) + clockOffset_.load();
    }

    [[nodiscard]] std::string serverDate() const {
        std::time_t t = static_cast<std::time_t>(serverSeconds());
        std::tm tm{};
        localtime_r(&t, &tm);
        char text[64];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d/%02d/%02d/%04d", tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mday,
                      tm.tm_mon + 1, tm.tm_year + 1900);
        return text;
    }

    static void writeResponse(int fd, const std::string& method, const Response& r) {
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + std::string(reason(r.status)) + "\r\n";
        head += "Content-Type: " + r.contentType + "\r\n";
        for (auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
        head += "Connection: close\r\nCache-Control: no-store\r\n";
        bool withBody = method != "HEAD";
        if (r.chunked && withBody) {
            head += "Transfer-Encoding: chunked\r\n\r\n";
            if (!sendAll(fd, head)) return;
            constexpr std::size_t CHUNK = 64 * 1024;
            for (std::size_t at = 0; at < r.body.size(); at += CHUNK) {
                std::string_view piece = std::string_view(r.body).substr(at, CHUNK);
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                if (!sendAll(fd, size) || !sendAll(fd, piece) || !sendAll(fd, "\r\n")) return;
            }
            sendAll(fd, "0\r\n\r\n");
            return;
        }
        head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n";
        if (!sendAll(fd, head)) return;
        if (withBody) sendAll(fd, r.body);
    }

    std::vector<fs::path> roots_;
    std::atomic<long long> clockOffset_;
    bool testRoutes_;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    bool held_ = false;  // guarded by mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    int connections_ = 0;
};

fs::path defaultRoot() {
    if (const char* dir = std::getenv("ZZ_SOURCE_DIR"); dir && *dir) return fs::path(dir) / "assets" / "server";
#ifdef ZZ_SOURCE_DIR
    return fs::path(ZZ_SOURCE_DIR) / "assets" / "server";
#else
    std::error_code ec;
    return fs::current_path(ec) / "assets" / "server";
#endif
}

// Pictures drawn at build time (tools/server-pictures) lie beside the executable.
fs::path builtPictures() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path() / "served-pictures";
}

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: content-server --port N [--root DIR] [--clock-offset SECONDS] [--test-routes]\n"
                 "  --port 0 picks a free port; the first line printed is the address, e.g. http://127.0.0.1:40123\n"
                 "  --root defaults to $ZZ_SOURCE_DIR/assets/server, else ./assets/server; a path missing\n"
                 "    there is looked up in served-pictures/ beside this executable (drawn at build time)\n"
                 "  /dailyreward/date_timestamp.php answers Unix seconds (now + offset)\n"
                 "  /dailyreward/date_v2.php answers HH/MM/SS/DD/MM/YYYY in local time, two-digit fields, month 1-12\n"
                 "  POST /__clock?offset=SECONDS moves the clock while running (loopback only)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> port;
    fs::path root;
    long long clockOffset = 0;
    bool testRoutes = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--port") {
            auto v = value();
            auto n = v ? parseInteger(*v) : std::nullopt;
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
            auto n = v ? parseInteger(*v) : std::nullopt;
            if (!n) {
                std::fprintf(stderr, "content-server: --clock-offset needs whole seconds\n");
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
    if (!fs::is_directory(root, ec)) std::fprintf(stderr, "content-server: root %s is not a folder; serving built-in answers only\n", root.c_str());

    // Signals are taken by one thread with sigwait, so every other thread runs with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    std::vector<fs::path> roots{root};
    if (fs::path pictures = builtPictures(); !pictures.empty()) roots.push_back(pictures);
    ContentServer server(std::move(roots), clockOffset, testRoutes);
    int bound = server.bind(*port);
    if (bound < 0) {
        std::fprintf(stderr, "content-server: cannot listen on 127.0.0.1:%d: %s\n", *port, std::strerror(errno));
        return 1;
    }
    std::printf("http://127.0.0.1:%d\n", bound);
    std::fflush(stdout);

    std::thread signals([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    server.run();
    // run() only returns after stop(), which only the signal thread calls.
    signals.join();
    return 0;
}

/*
 * Parses request targets and numbers, and maps paths to files, in static functions that keep no
 * state between calls. parseTarget() splits on the raw separators before percentDecode() runs, so
 * an encoded '?' or '&' stays data. A decoded path can then go to resolveFile(), which checks it
 * as text first and again after links are resolved. Parsers report bad input as an empty optional
 * instead of throwing it.
 */
#include "ContentRoutes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace fs = std::filesystem;

namespace {

// Takes both letter cases; -1 marks a non-digit, so callers need only test the sign.
int hexValue(char h) {
    if (h >= '0' && h <= '9') return h - '0';
    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> ContentRoutes::percentDecode(std::string_view in, bool plusIsSpace) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '%') {
            // An escape needs two characters after the '%': "%4" is refused, while "%41" gives 4 *
            // 16 + 1 = 65, 'A'.
            if (i + 2 >= in.size()) return std::nullopt;
            const int hi = hexValue(in[i + 1]);
            const int lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            // The loop's own increment passes the '%'. Output is not decoded again, so "%2541"
            // becomes "%41".
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string ContentRoutes::percentEncode(std::string_view in) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum() is undefined for negative values and the shift below must give
    // an index of 0 to 15.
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

std::optional<ContentRoutes::Target> ContentRoutes::parseTarget(std::string_view target) {
    if (target.empty() || target.front() != '/') return std::nullopt;
    const std::size_t q = target.find('?');
    // In a path '+' is a literal character; only query parts read it as a space.
    auto path = percentDecode(target.substr(0, q), false);
    if (!path) return std::nullopt;
    Target out;
    out.path = std::move(*path);
    if (q == std::string_view::npos) return out;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const std::size_t eq = pair.find('=');
        auto key = percentDecode(pair.substr(0, eq), true);
        auto value = percentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true);
        if (!key || !value) return std::nullopt;
        // A repeated key keeps its last value, a key without '=' gets an empty one, and pairs with
        // an empty key are dropped.
        if (!key->empty()) out.query[*key] = std::move(*value);
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return out;
}

std::optional<long long> ContentRoutes::parseInteger(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // The largest long long has 19 digits, but some 19-digit numbers still overflow; the errno
    // test below catches those.
    if (digits.empty() || digits.size() > 19) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // strtoll() needs a terminating NUL, which a string_view does not promise.
    const std::string copy(text);
    // strtoll() sets errno on overflow but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || end != copy.c_str() + copy.size()) return std::nullopt;
    return v;
}

std::optional<long long> ContentRoutes::parseClockOffset(std::string_view text, std::string& error) {
    const auto offset = parseInteger(text);
    if (!offset) {
        error = "offset must be whole seconds";
        return std::nullopt;
    }
    if (*offset < -MAX_CLOCK_OFFSET || *offset > MAX_CLOCK_OFFSET) {
        error = "offset must lie within " + std::to_string(MAX_CLOCK_OFFSET) + " seconds either way";
        return std::nullopt;
    }
    return offset;
}

std::optional<fs::path> ContentRoutes::resolveFile(const std::vector<fs::path>& roots, std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    const std::string_view rel = path.substr(1);
    // A second leading slash would make the rest absolute, and joining an absolute path drops the
    // root.
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string_view::npos ||
        rel.find('\0') != std::string_view::npos)
        return std::nullopt;
    for (std::string_view rest = rel; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        // Segments are compared whole: "a/../b" is refused, but "a..b/c" passes.
        if (rest.substr(0, slash) == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    for (const auto& base : roots) {
        std::error_code ec;
        const fs::path root = fs::weakly_canonical(base, ec);
        // An unusable root is skipped, so the later ones still get their turn.
        if (ec || !fs::is_directory(root, ec)) continue;
        const fs::path file = fs::weakly_canonical(root / fs::path(std::string(rel)), ec);
        if (ec || !fs::is_regular_file(file, ec)) continue;
        // The resolved file (links followed) must still lie under the resolved root.
        auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        // The comparison goes by path component, so "/srv/web2/x" does not count as lying under
        // "/srv/web".
        if (rootEnd != root.end()) continue;
        return file;
    }
    return std::nullopt;
}

std::string ContentRoutes::contentTypeFor(const fs::path& file) {
    std::string ext = file.extension().string();
    // Lower-casing lets ".PNG" match ".png"; the unsigned parameter keeps tolower() defined for
    // bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".xml") return "application/xml; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".json") return "application/json; charset=utf-8";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    return "application/octet-stream";
}

std::string ContentRoutes::timestamp(long long seconds) { return std::to_string(seconds); }

std::string ContentRoutes::localDate(long long seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The reentrant form is needed because server worker threads may ask for the date at the same
    // time.
    if (!localtime_r(&t, &tm)) return {};
    char text[64];
    // tm counts months from 0 and years from 1900, so 11 and 126 print as 12 and 2026.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d/%02d/%02d/%04d", tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mday,
                  tm.tm_mon + 1, tm.tm_year + 1900);
    return text;
}

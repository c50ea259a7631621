#pragma once
// What the content server makes of a request before it answers: the request target split into a
// decoded path and query, the clock offsets it accepts, the file a path names under one of its
// roots (never outside them), content types and the two forms of the server time. No sockets
// here, so every piece can be driven with any bytes.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ContentRoutes {
public:
    struct Target {
        std::string path;  // percent-decoded, starts with '/'
        std::map<std::string, std::string> query;
    };

    // A clock offset moves the answers at most this far either way (about a century), so the
    // date stays a four-digit year and adding it to now cannot overflow.
    static constexpr long long MAX_CLOCK_OFFSET = 100LL * 366 * 24 * 60 * 60;

    // The target of a request line ("/a/b?x=1&y=2"); none when it does not start with '/' or
    // holds a broken percent escape.
    [[nodiscard]] static std::optional<Target> parseTarget(std::string_view target);
    // A whole decimal number (optional sign, at most 19 digits, nothing else).
    [[nodiscard]] static std::optional<long long> parseInteger(std::string_view text);
    // A clock offset in whole seconds within MAX_CLOCK_OFFSET; none with the reason otherwise.
    [[nodiscard]] static std::optional<long long> parseClockOffset(std::string_view text, std::string& error);

    // The file a decoded path names in the first root that has it; none for a path that would
    // leave its root (dot-dot segments, backslashes, NULs, links out) or names no regular file.
    [[nodiscard]] static std::optional<std::filesystem::path> resolveFile(const std::vector<std::filesystem::path>& roots,
                                                                           std::string_view path);
    [[nodiscard]] static std::string contentTypeFor(const std::filesystem::path& file);

    // Unix seconds as the timestamp route answers them.
    [[nodiscard]] static std::string timestamp(long long seconds);
    // Local time "HH/MM/SS/DD/MM/YYYY", two-digit fields, the month 1-12.
    [[nodiscard]] static std::string localDate(long long seconds);

    [[nodiscard]] static std::string percentEncode(std::string_view text);
    [[nodiscard]] static std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);
};

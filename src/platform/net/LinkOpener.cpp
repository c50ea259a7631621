/*
 * Checks links and hands the accepted ones to whichever opener is installed. open() passes the
 * link through validate() and calls the virtual launch() only with what validate() returned; a
 * refusal is logged and answers false. Market links are checked by marketAppId(), web links by
 * their authority. The current opener is shared process state behind a mutex.
 */
#include "platform/net/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/net/DesktopLinkOpener.h"

namespace platform {

namespace {

constexpr std::size_t MAX_LINK_LENGTH = 4096;

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct CurrentOpener {
    std::mutex mutex;
    std::shared_ptr<LinkOpener> opener;
};

CurrentOpener& currentState() {
    static CurrentOpener state;
    return state;
}

}  // namespace

bool LinkOpener::open(std::string_view url) {
    std::string why;
    auto link = validate(url, &why);
    if (!link) {
        // A refused link can be of any length, so only its first 200 bytes reach the log.
        std::string shown(url.substr(0, 200));
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // keeps the log line one line
        }
        Log::write("LinkOpener: refused '" + shown + "': " + why);
        return false;
    }
    return launch(*link);
}

std::optional<std::string> LinkOpener::marketAppId(std::string_view url) {
    constexpr std::string_view prefix = "market://details?";
    if (url.size() < prefix.size() || lower(url.substr(0, prefix.size())) != prefix) return std::nullopt;
    std::string_view query = url.substr(prefix.size());
    std::size_t hash = query.find('#');
    if (hash != std::string_view::npos) query = query.substr(0, hash);
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        if (pair.rfind("id=", 0) == 0 && pair.size() > 3) return std::string(pair.substr(3));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

std::optional<std::string> LinkOpener::validate(std::string_view url, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (url.empty()) return refuse("empty link");
    if (url.size() > MAX_LINK_LENGTH) return refuse("link too long");
    for (char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return refuse("control character or space in link");
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return refuse("no scheme");
    std::string scheme = lower(url.substr(0, colon));
    if (scheme == "market") {
        if (!marketAppId(url)) return refuse("market link without details?id=");
        return std::string(url);
    }
    if (scheme != "http" && scheme != "https") return refuse("scheme not allowed");
    std::string_view rest = url.substr(colon + 1);
    if (rest.rfind("//", 0) != 0) return refuse("malformed link");
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (!host.empty() && host.front() == '[') {
        // A bracketed host has colons of its own, so it is not cut at ':'. A closing bracket at
        // index 1 means "[]", which names no host.
        if (host.find(']') == std::string_view::npos || host.find(']') == 1) return refuse("malformed host");
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return refuse("link without a host");
    return std::string(url);
}

LinkOpener& LinkOpener::current() {
    auto& state = currentState();
    std::lock_guard lock(state.mutex);
    // Built on first use under the lock, so two threads cannot each create one. A null from
    // setCurrent() leads back here.
    if (!state.opener) state.opener = std::make_shared<DesktopLinkOpener>();
    return *state.opener;
}

void LinkOpener::setCurrent(std::shared_ptr<LinkOpener> opener) {
    auto& state = currentState();
    std::lock_guard lock(state.mutex);
    state.opener = std::move(opener);
}

}  // namespace platform

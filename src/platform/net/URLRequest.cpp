/*
 * Resolves a reference against a base address by joining pieces of text. resolve() tries the most
 * complete form first: a full URL stands alone, "//host" borrows the scheme, "/path" the server,
 * and anything else the base's folder as well.
 */
#include "platform/net/URLRequest.h"

#include <cctype>

namespace platform {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The length of "scheme:" at the start, or 0.
std::size_t schemeLength(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return i + 1;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

}  // namespace

std::string URLRequest::resolve(std::string_view base, std::string_view reference) {
    reference = trim(reference);
    base = trim(base);
    if (reference.empty()) return {};
    if (schemeLength(reference) > 0) return std::string(reference);
    const std::size_t scheme = schemeLength(base);
    if (scheme == 0) return std::string(reference);  // nothing to resolve against
    if (reference.rfind("//", 0) == 0) return std::string(base.substr(0, scheme)) + std::string(reference);
    // The base's server: scheme "//" authority.
    std::size_t pathStart = base.size();
    if (base.substr(scheme, 2) == "//") {
        pathStart = base.find_first_of("/?#", scheme + 2);
        if (pathStart == std::string_view::npos) pathStart = base.size();
    } else {
        pathStart = scheme;
    }
    const std::string_view server = base.substr(0, pathStart);
    if (reference.front() == '/') return std::string(server) + std::string(reference);
    // The base's folder: its path up to the last "/", without query or fragment.
    std::string_view path = base.substr(pathStart);
    // Cut before looking for the last slash, since a query may contain slashes too.
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view("/") : path.substr(0, slash + 1);
    return std::string(server) + std::string(folder) + std::string(reference);
}

}  // namespace platform

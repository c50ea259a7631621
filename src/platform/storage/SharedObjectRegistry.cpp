/*
 * One shared state holds the chosen folder and the open stores by name. A lookup answers the open
 * store or opens it from a file whose name is the store's name, escaped byte by byte and shortened
 * with a hash if too long. An open store keeps the path it was made with, so changing the folder
 * also forgets the open stores; a caller still holding one keeps that older object.
 */
#include "platform/storage/SharedObjectRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/storage/SharedObject.h"

namespace platform {

namespace {

struct RegistryState {
    std::optional<std::filesystem::path> folder;
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, std::shared_ptr<SharedObject>, std::less<>> stores;
};

RegistryState& state() {
    static RegistryState s;
    return s;
}

std::filesystem::path defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored. With no HOME either, the folder is `data` under the
    // working directory.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "zuvella-zevez";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "zuvella-zevez";
    return std::filesystem::path("data");
}

bool isKept(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// This hash becomes part of file names, so changing it would make long-named stores look for other
// files. The cast keeps bytes above 0x7F from being sign-extended.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

std::shared_ptr<SharedObject> SharedObjectRegistry::getLocal(std::string_view name) {
    auto& stores = state().stores;
    if (auto it = stores.find(name); it != stores.end()) return it->second;
    auto store = std::make_shared<SharedObject>(std::string(name), filePathFor(name));
    stores.emplace(std::string(name), store);
    return store;
}

void SharedObjectRegistry::setDataFolder(std::filesystem::path folder) {
    state().folder = std::move(folder);
    state().stores.clear();
}

std::filesystem::path SharedObjectRegistry::dataFolder() {
    auto& s = state();
    // The default is worked out once and kept, so later changes to the environment have no effect.
    if (!s.folder) s.folder = defaultFolder();
    return *s.folder;
}

void SharedObjectRegistry::reset() { state().stores.clear(); }

std::string SharedObjectRegistry::fileNameFor(std::string_view name) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string stem;
    // '%' never appears unescaped otherwise, so the empty name cannot meet another.
    if (name.empty()) stem = "%";
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // No hidden files, and never "." or "..".
        if (isKept(c) && !(i == 0 && c == '.')) {
            stem += c;
        } else {
            // A '/' is byte 0x2F and becomes `%2F`. The unsigned cast keeps both digit indexes
            // within 0 to 15.
            auto b = static_cast<unsigned char>(c);
            stem += '%';
            stem += digits[b >> 4];
            stem += digits[b & 0x0F];
        }
    }
    if (stem.size() > kMaxStemLength) {
        // '~' is always escaped above, so a cut name cannot meet an uncut one.
        std::size_t cut = kMaxStemLength - 17;
        while (cut > 0 && (stem[cut - 1] == '%' || (cut > 1 && stem[cut - 2] == '%'))) --cut;
        char hash[17];
        std::uint64_t h = fnv1a(name);
        // Filled from the last digit back, so leading zeros are kept and the hash has a fixed
        // length.
        for (int k = 15; k >= 0; --k) {
            hash[k] = digits[h & 0x0F];
            h >>= 4;
        }
        hash[16] = '\0';
        stem = stem.substr(0, cut) + "~" + hash;
    }
    return stem + ".json";
}

std::filesystem::path SharedObjectRegistry::filePathFor(std::string_view name) {
    return dataFolder() / fileNameFor(name);
}

}  // namespace platform

/*
 * Gives read access to files under one root folder. Every relative path passes through resolve,
 * which answers an absolute path inside the root or nothing, and the listing and reading methods
 * treat nothing as an absent file. Pictures build on readFile and also draw on a pixel budget
 * counted per folder, which lasts until setRoot changes the root.
 */
#include "platform/device/AppFolder.h"

#include "platform/display/BitmapData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

AppFolder& AppFolder::current() {
    static AppFolder f = [] {
        AppFolder a;
        a.setRoot(defaultRoot());
        return a;
    }();
    return f;
}

namespace {
// Finds a folder next to the running program through Linux's /proc link; an empty path means not
// found and lets the callers choose their fallback.
fs::path besideExecutable(const char* name) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path beside = exe.parent_path() / name;
    return fs::is_directory(beside, ec) ? beside : fs::path();
}
}  // namespace

std::string AppFolder::defaultRoot() {
    fs::path app = besideExecutable("app");
    return app.empty() ? defaultAssetsDir() : app.string();
}

std::string AppFolder::defaultAssetsDir() {
    fs::path assets = besideExecutable("assets");
    return assets.empty() ? std::string(ZZ_SOURCE_DIR) + "/assets" : assets.string();
}

void AppFolder::setRoot(const std::string& path) {
    std::error_code ec;
    // Links in the root are resolved here because resolve compares it, as text, with paths whose
    // links are resolved too.
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    root_ = ec ? path : canonical.string();
    // The counts are keyed by folders relative to the old root, so they mean nothing under a new
    // one.
    picturePixels_.clear();
}

// The target need not exist for this to succeed, so callers check for a file or folder themselves.
std::optional<std::string> AppFolder::resolve(const std::string& relative) const {
    if (root_.empty()) return std::nullopt;
    fs::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    // Resolve links too, so a link inside the folder cannot point out of it.
    fs::path full = fs::weakly_canonical(fs::path(root_) / rel, ec);
    if (ec) return std::nullopt;
    std::string s = full.string();
    // The added slash matters: with a root of /data/app, the path /data/app2/x shares the prefix
    // but is not inside.
    if (s != root_ && s.rfind(root_ + "/", 0) != 0) return std::nullopt;
    return s;
}

bool AppFolder::isDirectory(const std::string& relative) const {
    auto p = resolve(relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::vector<std::string> AppFolder::listFiles(const std::string& relative) const {
    std::vector<std::string> out;
    auto p = resolve(relative);
    std::error_code ec;
    if (!p || !fs::is_directory(*p, ec)) return out;
    for (fs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so one unreadable entry is skipped instead of ending the whole
        // listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) out.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::vector<std::uint8_t>> AppFolder::readFile(const std::string& relative) const {
    auto p = resolve(relative);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
    auto size = fs::file_size(*p, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > MAX_FILE_BYTES) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    return bytes;
}

std::shared_ptr<BitmapData> AppFolder::readPicture(const std::string& relative, ImageError* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<BitmapData> {
        if (error) error->message = std::move(why);
        return nullptr;
    };
    // Normalised so that "a/./b" and "a/b" share one budget; picturePixels does the same to its
    // key.
    const std::string folder = fs::path(relative).parent_path().lexically_normal().string();
    const std::uint64_t used = picturePixels(folder);
    if (used >= pictureBudget_) return fail("the folder's budget of " + std::to_string(pictureBudget_) + " pixels is spent");
    const auto bytes = readFile(relative);
    if (!bytes) return fail("cannot be read");
    // With a budget of 1000 and 900 used, 100 pixels are left for decode; a 10 by 10 picture then
    // spends the folder's budget, and the next call fails before reading its file.
    const std::uint64_t left = pictureBudget_ - used;
    ImageError why;
    auto picture = BitmapData::decode(*bytes, left, &why);
    if (!picture) {
        if (left < BitmapData::MAX_PICTURE_PIXELS) why.message += " (the folder's budget leaves " + std::to_string(left) + ")";
        return fail(why.message);
    }
    // Only a decoded picture is charged, and reading the same one again charges it again.
    picturePixels_[folder] = used + std::uint64_t(picture->width()) * std::uint64_t(picture->height());
    return picture;
}

std::uint64_t AppFolder::picturePixels(const std::string& folder) const {
    auto it = picturePixels_.find(fs::path(folder).lexically_normal().string());
    return it == picturePixels_.end() ? 0 : it->second;
}

std::string appVersion() { return ZZ_APP_VERSION; }

}  // namespace platform

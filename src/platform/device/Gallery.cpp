/*
 * Saves pictures as JPEG files in a folder, or keeps copies in memory. One process-wide gallery
 * sits behind a function-local static and is built on first use, when its folder is chosen. Saving
 * to a folder encodes first, then claims an unused name, writes and flushes; a failure after the
 * name is claimed removes the file again.
 */
#include "platform/device/Gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace platform {

namespace {
std::shared_ptr<Gallery>& currentGallery() {
    static std::shared_ptr<Gallery> g;
    return g;
}

// The XDG pictures directory from user-dirs.dirs, if it names one.
std::string xdgPictures(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (!value.empty() && value.back() == '"') value.pop_back();
        // The home folder appears as the literal text $HOME, five characters long: with home
        // /home/u, $HOME/Pictures becomes /home/u/Pictures.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return {};
}
}  // namespace

Gallery& Gallery::current() {
    // The folder is fixed here, so a later change of the setting does not move an existing
    // gallery. After setCurrent(null) the next call builds a new one.
    if (!currentGallery()) currentGallery() = std::make_shared<FolderGallery>(defaultFolder());
    return *currentGallery();
}

void Gallery::setCurrent(std::shared_ptr<Gallery> gallery) { currentGallery() = std::move(gallery); }

std::string Gallery::defaultFolder() {
    std::string setting = Settings::current().get(Settings::PICTURES_DIR);
    if (!setting.empty()) return setting;
    const char* home = std::getenv("HOME");
    std::string h = home && *home ? home : "/tmp";
    std::string xdg = xdgPictures(h);
    return xdg.empty() ? h + "/Pictures" : xdg;
}

bool FolderGallery::addBitmap(const BitmapData& picture) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Encoding comes before opening, so a picture that cannot be encoded leaves no file behind.
    std::vector<std::uint8_t> jpeg = picture.encodeJpeg(90);
    if (jpeg.empty()) {
        Log::write("Gallery: the picture could not be encoded");
        return false;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // A new name every time: O_EXCL refuses a name that exists, so nothing is overwritten.
    for (int n = 1; n < 1000; ++n) {
        std::string path = folder_ + "/zuvella-zevez-" + stamp + "-" + std::to_string(n) + ".jpg";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // A taken name moves on to the next number, so two pictures within one second end in
            // -1 and -2. Another error would repeat for the next name too, so it ends the search.
            if (errno == EEXIST) continue;
            Log::write("Gallery: cannot write into " + folder_);
            return false;
        }
        std::size_t written = 0;
        while (written < jpeg.size()) {
            // write may take fewer bytes than asked, so the loop goes on from the first unwritten
            // one.
            ssize_t w = ::write(fd, jpeg.data() + written, jpeg.size() - written);
            if (w <= 0) break;
            written += static_cast<std::size_t>(w);
        }
        bool ok = written == jpeg.size() && ::fsync(fd) == 0;
        // close stands first in the expression so that the descriptor is released even when
        // writing or flushing failed.
        ok = (::close(fd) == 0) && ok;
        if (!ok) {
            ::unlink(path.c_str());
            Log::write("Gallery: writing " + path + " failed");
            return false;
        }
        lastPath_ = path;
        return true;
    }
    Log::write("Gallery: no free picture name in " + folder_);
    return false;
}

bool RecordingGallery::addBitmap(const BitmapData& picture) {
    if (failing_) return false;
    pictures_.push_back(picture.clone());
    return true;
}

}  // namespace platform

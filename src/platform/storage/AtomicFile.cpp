/*
 * Runs create, write, fsync, close and rename in that order, and a failure in any of them answers
 * false before the target has changed. Syncing ahead of the rename keeps the new name from
 * pointing at content that has not reached the disk.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string reason(std::string_view step, const std::filesystem::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// One write may take only part of the bytes: if 4 of 10 are taken, the next turn offers the other
// 6. An interrupted call is repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicFile::temporaryPathFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    // Appended to the full name, so `a.json` gives `a.json.tmp` in the same folder, and the rename
    // stays within one file system.
    temp += ".tmp";
    return temp;
}

bool AtomicFile::write(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
    const std::filesystem::path temp = temporaryPathFor(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = reason("cannot create", temp, errno);
        return false;
    }
    bool written = writeAll(fd, bytes);
    // Saved at once, because later calls may overwrite errno.
    int err = errno;
    if (written && ::fsync(fd) != 0) {
        written = false;
        err = errno;
    }
    // A close error counts only if all went well before it, so the first failure is the one
    // reported.
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        error = reason("cannot write", temp, err);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = reason("cannot replace", target, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The content is in place; a folder that cannot be synced only weakens durability.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform

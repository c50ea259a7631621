/*
 * The constructor reads the file into an in-memory record, and later changes touch only that
 * record until flush() encodes all of it and replaces the file. A file that is missing, unreadable
 * or undecodable leaves the record empty. Oversized and undecodable files are first renamed aside,
 * so that the next flush does not overwrite them.
 */
#include "platform/storage/SharedObject.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SharedObjectRegistry.h"
#include "platform/storage/StoreCodec.h"

namespace platform {

namespace {

// A store file beyond this is not something the game wrote.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Gives 15 characters of fixed width without colons or spaces, which suit a file name and sort by
// time.
std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

std::shared_ptr<SharedObject> SharedObject::getLocal(std::string_view name) {
    return SharedObjectRegistry::getLocal(name);
}

SharedObject::SharedObject(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {
    load();
}

std::string SharedObject::logPrefix() const { return "[storage] store '" + name_ + "': "; }

void SharedObject::remove(std::string_view key) {
    auto& record = data_.asRecord();
    // Removing a key that is absent does nothing.
    if (auto it = record.find(key); it != record.end()) record.erase(it);
}

void SharedObject::clear() {
    // The record is emptied in place, not replaced, so values handed out earlier by data() see it
    // empty too.
    data_.asRecord().clear();
    size_ = 0;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    // A file that was never written is no error for remove(), so clearing an unflushed store logs
    // nothing.
    if (ec) Log::write(logPrefix() + "cannot delete " + file_.string() + ": " + ec.message());
}

bool SharedObject::flush() {
    std::error_code ec;
    // A folder that exists already is not an error here.
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        Log::write(logPrefix() + "flush failed: cannot create folder " + file_.parent_path().string() + ": " +
                   ec.message());
        return false;
    }
    std::string text = StoreCodec::encode(data_.asRecord(), name_);
    std::string error;
    if (!AtomicFile::write(file_, text, error)) {
        Log::write(logPrefix() + "flush failed: " + error);
        return false;
    }
    // Set only after a successful write, so a failed flush keeps the size of the file still in
    // place.
    size_ = text.size();
    return true;
}

void SharedObject::load() {
    std::error_code ec;
    const auto temp = AtomicFile::temporaryPathFor(file_);
    if (std::filesystem::exists(temp, ec)) {
        // Left by a write that never finished; the store file still holds the last complete flush.
        std::filesystem::remove(temp, ec);
        Log::write(logPrefix() + "removed unfinished write " + temp.string());
    }
    auto status = std::filesystem::status(file_, ec);
    // A missing file is the normal first run, so it is not logged.
    if (!std::filesystem::exists(status)) return;
    if (!std::filesystem::is_regular_file(status)) {
        Log::write(logPrefix() + file_.string() + " is not a file; reading as empty");
        return;
    }
    auto bytes = std::filesystem::file_size(file_, ec);
    if (ec) {
        Log::write(logPrefix() + "cannot read " + file_.string() + ": " + ec.message() + "; reading as empty");
        return;
    }
    // Checked before reading, so an oversized file is never pulled into memory.
    if (bytes > kMaxFileBytes) {
        setAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        Log::write(logPrefix() + "cannot read " + file_.string() + "; reading as empty");
        return;
    }
    std::string content = text.str();
    std::string why;
    auto record = StoreCodec::decode(content, why);
    if (!record) {
        setAside(why);
        return;
    }
    // The record and the size change together, and only after the whole text has decoded, so a
    // damaged file cannot leave a half-filled store.
    data_ = Value(std::move(*record));
    size_ = content.size();
}

void SharedObject::setAside(const std::string& why) {
    const std::string base = file_.string() + ".damaged-" + utcStamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    // Two files set aside within the same second would share a name, and rename() would replace
    // the earlier one. If the base name is taken, `-2` is tried, then `-3`, until one is free.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::write(logPrefix() + file_.string() + " is damaged (" + why +
                   ") and could not be kept aside: " + ec.message() + "; reading as empty");
        return;
    }
    Log::write(logPrefix() + file_.string() + " is damaged (" + why + "); kept aside as " + aside.string() +
               "; reading as empty");
}

}  // namespace platform

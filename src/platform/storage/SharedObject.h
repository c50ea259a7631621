#pragma once
// A named local store: a record of keys to values that persists between runs in one JSON file
// of the data folder (format in StoreCodec.h). Changes live in memory until flush() writes the
// whole store at once; a crash mid-write leaves the last complete flush in place.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace platform {

class SharedObject {
public:
    // The store of this name for the run; the same object for the same name
    // (SharedObjectRegistry::getLocal).
    [[nodiscard]] static std::shared_ptr<SharedObject> getLocal(std::string_view name);

    // Opens the store kept in `file`, reading what the file holds. Prefer getLocal().
    SharedObject(std::string name, std::filesystem::path file);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::filesystem::path& filePath() const { return file_; }

    // The store's keys as a record value; it shares the store's record, so writes through it
    // are writes to the store.
    [[nodiscard]] Value data() const { return data_; }
    [[nodiscard]] Value get(std::string_view key) const { return data_.get(key); }
    void set(std::string_view key, Value value) { data_.set(key, std::move(value)); }
    [[nodiscard]] bool has(std::string_view key) const { return data_.has(key); }
    void remove(std::string_view key);

    // Empties the store and deletes its file.
    void clear();

    // Writes the whole store to its file; answers false (logged) when the file could not be
    // written, and the store keeps everything in memory.
    [[nodiscard]] bool flush();

    // Bytes of the store's file as last written or read; 0 when there is none.
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    void load();
    void setAside(const std::string& why);
    [[nodiscard]] std::string logPrefix() const;

    std::string name_;
    std::filesystem::path file_;
    Value data_ = Value::record();
    std::size_t size_ = 0;
};

}  // namespace platform

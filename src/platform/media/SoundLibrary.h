#pragma once
// The library's sounds by name, made from the recipes of assets/sounds.json:
//   {"sounds": {"buttonSound": {"type": "chirp", "from": 700, "to": 1100, "ms": 90}, ...}}
// Each sound is synthesised once and kept: on first use, or ahead of it by a few workers
// (prepareAll), so that a game starting does not wait for its music to be made.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Value.h"
#include "platform/media/PcmBuffer.h"

namespace platform {

class SoundLibrary {
public:
    SoundLibrary() = default;
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    [[nodiscard]] static SoundLibrary& current();
    // Synthesises every sound not made yet on background workers; pcm() takes what they made
    // (waiting for a sound they are making) and makes the rest itself.
    void prepareAll();

    // Loads a sounds file (replacing what was there); a bad file or recipe is logged,
    // named in errors(), and skipped.
    bool loadFile(const std::string& path);
    // Loads a sounds file unless it is the one already loaded (unchanged), whose sounds are kept.
    bool keepOrLoadFile(const std::string& path);
    bool loadText(const std::string& json, const std::string& origin = "<text>");
    void clear();

    [[nodiscard]] bool has(const std::string& name) const { return recipes_.count(name) > 0; }
    [[nodiscard]] std::vector<std::string> names() const;
    // The samples of a sound, or null with a message when the name is missing or its recipe is bad.
    [[nodiscard]] std::shared_ptr<const PcmBuffer> pcm(const std::string& name, std::string* error = nullptr);
    [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }

private:
    void stopWorkers();
    [[nodiscard]] std::shared_ptr<const PcmBuffer> render(const std::string& name, const Value& recipe, std::string* error);

    std::map<std::string, Value> recipes_;
    std::map<std::string, std::shared_ptr<const PcmBuffer>> cache_;
    std::vector<std::string> errors_;
    std::string loadedFrom_;  // the file (with its size and time) the recipes came from, if one
    // The background workers and what they share.
    std::mutex mutex_;
    std::condition_variable made_;
    std::vector<std::thread> workers_;
    std::vector<std::string> toMake_;
    std::size_t next_ = 0;
    std::set<std::string> making_;
    bool stop_ = false;
};

}  // namespace platform

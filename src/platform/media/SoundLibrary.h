#pragma once
// The library's sounds by name, made from the recipes of assets/sounds.json:
//   {"sounds": {"buttonSound": {"type": "chirp", "from": 700, "to": 1100, "ms": 90}, ...}}
// Each sound is synthesised on first use and kept.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/media/PcmBuffer.h"

namespace platform {

class SoundLibrary {
public:
    [[nodiscard]] static SoundLibrary& current();

    // Loads a sounds file (replacing what was there); a bad file or recipe is logged,
    // named in errors(), and skipped.
    bool loadFile(const std::string& path);
    bool loadText(const std::string& json, const std::string& origin = "<text>");
    void clear();

    [[nodiscard]] bool has(const std::string& name) const { return recipes_.count(name) > 0; }
    [[nodiscard]] std::vector<std::string> names() const;
    // The samples of a sound, or null with a message when the name is missing or its recipe is bad.
    [[nodiscard]] std::shared_ptr<const PcmBuffer> pcm(const std::string& name, std::string* error = nullptr);
    [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }

private:
    std::map<std::string, Value> recipes_;
    std::map<std::string, std::shared_ptr<const PcmBuffer>> cache_;
    std::vector<std::string> errors_;
};

}  // namespace platform

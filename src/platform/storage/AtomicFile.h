#pragma once
// Writes a whole file so that a reader only ever sees the old or the new content: the bytes
// go to a temporary file beside the target, are synced, renamed over the target, and the
// folder is synced so the rename itself survives a power cut.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    // Answers false with a readable reason in `error` when any step fails; the target is then
    // untouched and the temporary file removed.
    [[nodiscard]] static bool write(const std::filesystem::path& target, std::string_view bytes, std::string& error);

    // Where write() stages the bytes for `target`; a file left there by a crash is incomplete.
    [[nodiscard]] static std::filesystem::path temporaryPathFor(const std::filesystem::path& target);
};

}  // namespace platform

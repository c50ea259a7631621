#pragma once
// The application's installed folder: its read-only files (the gift panels' pictures among
// them). Paths are relative to the root and can never leave it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AppFolder {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    [[nodiscard]] static AppFolder& current();

    // The root: a setting, else the "app" folder the build writes beside the executable
    // (pictures made at build time), else the assets folder.
    void setRoot(const std::string& path);
    [[nodiscard]] const std::string& root() const { return root_; }
    [[nodiscard]] static std::string defaultRoot();
    // The assets folder beside the executable, else the source tree's.
    [[nodiscard]] static std::string defaultAssetsDir();

    // The absolute path of a relative one inside the root; none for anything that would leave it.
    [[nodiscard]] std::optional<std::string> resolve(const std::string& relative) const;
    [[nodiscard]] bool isDirectory(const std::string& relative) const;
    // File names (not folders) directly inside a folder, sorted by name; empty when it is not a folder.
    [[nodiscard]] std::vector<std::string> listFiles(const std::string& relative) const;
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readFile(const std::string& relative) const;

private:
    std::string root_;
};

// The application's version number, from the build.
[[nodiscard]] std::string appVersion();

}  // namespace platform

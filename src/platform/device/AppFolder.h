#pragma once
// The application's installed folder: its read-only files (the gift panels' pictures among
// them). Paths are relative to the root and can never leave it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class BitmapData;
struct ImageError;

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

    // A picture of the folder, decoded; null with the reason when it cannot be read, is no PNG
    // or JPEG, is over the per-picture cap (BitmapData::MAX_PICTURE_*), or would take its folder
    // past the budget of decoded pixels. Every picture decoded counts against the folder it lies
    // in for the rest of the run.
    [[nodiscard]] std::shared_ptr<BitmapData> readPicture(const std::string& relative, ImageError* error = nullptr);
    // Decoded pixels a folder may hold (about 48 pictures of a 720 x 1280 screen).
    static constexpr std::uint64_t FOLDER_PICTURE_BUDGET = 48ull * 1024ull * 1024ull;
    void setPictureBudget(std::uint64_t pixels) { pictureBudget_ = pixels; }
    // Decoded pixels counted against a folder so far.
    [[nodiscard]] std::uint64_t picturePixels(const std::string& folder) const;

private:
    std::string root_;
    std::uint64_t pictureBudget_ = FOLDER_PICTURE_BUDGET;
    std::map<std::string, std::uint64_t> picturePixels_;
};

// The application's version number, from the build.
[[nodiscard]] std::string appVersion();

}  // namespace platform

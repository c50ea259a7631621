#pragma once
// The device's photo gallery: adding a picture. The desktop one writes a JPEG under a new
// unique name into the pictures folder; a recording one keeps the pictures for tests.
// A failure is reported as one, never as a saved picture.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace platform {

class Gallery {
public:
    virtual ~Gallery() = default;
    // Answers whether the picture was stored.
    [[nodiscard]] virtual bool addBitmap(const BitmapData& picture) = 0;

    [[nodiscard]] static Gallery& current();
    static void setCurrent(std::shared_ptr<Gallery> gallery);
    // The pictures folder: the setting, else the XDG pictures directory, else ~/Pictures.
    [[nodiscard]] static std::string defaultFolder();
};

class FolderGallery : public Gallery {
public:
    explicit FolderGallery(std::string folder) : folder_(std::move(folder)) {}
    [[nodiscard]] bool addBitmap(const BitmapData& picture) override;
    [[nodiscard]] const std::string& folder() const { return folder_; }
    [[nodiscard]] const std::string& lastPath() const { return lastPath_; }

private:
    std::string folder_;
    std::string lastPath_;
};

class RecordingGallery : public Gallery {
public:
    [[nodiscard]] bool addBitmap(const BitmapData& picture) override;
    void setFailing(bool f) { failing_ = f; }
    [[nodiscard]] const std::vector<std::shared_ptr<BitmapData>>& pictures() const { return pictures_; }

private:
    bool failing_ = false;
    std::vector<std::shared_ptr<BitmapData>> pictures_;
};

}  // namespace platform

#include "gift_system/assetsManagement/AssetManager.h"

#include <cctype>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/device/AppFolder.h"
#include "platform/display/BitmapData.h"

namespace gift_system::assetsManagement {

namespace {

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const auto tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    }
    return true;
}

}  // namespace

bool AssetManager::isImageFile(std::string_view fileName) {
    return endsWithNoCase(fileName, ".png") || endsWithNoCase(fileName, ".jpg") || endsWithNoCase(fileName, ".jpeg");
}

std::string AssetManager::keyOf(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.find('.')));
}

void AssetManager::init(Complete onComplete, const std::string& folder) {
    images_.clear();
    auto& app = platform::AppFolder::current();
    if (app.isDirectory(folder)) {
        for (const auto& file : app.listFiles(folder)) {
            if (!isImageFile(file)) continue;
            const std::string relative = folder + "/" + file;
            // Read and decoded within the folder's picture budget and the per-picture cap.
            platform::ImageError error;
            auto data = app.readPicture(relative, &error);
            if (!data) {
                platform::Log::write(std::string(LOG_PREFIX) + std::string(NOT_DECODED) + relative + " (" + error.message + ")");
                continue;
            }
            images_.push_back({platform::make<platform::Bitmap>(std::move(data), true), keyOf(file)});
        }
    }
    if (onComplete) onComplete(images_);
}

}  // namespace gift_system::assetsManagement

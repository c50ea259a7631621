/*
 * Filters a folder's listing down to pictures by extension, then queues one job per picture. The
 * jobs share one list through a shared pointer, so it outlives init, and the job marked last hands
 * it to the callback. They capture nothing of the AssetManager itself.
 */
#include "gift_system/assetsManagement/AssetManager.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/device/AppFolder.h"
#include "platform/display/BitmapData.h"
#include "platform/time/FrameQueue.h"

namespace gift_system::assetsManagement {

namespace {

// The suffix must be passed in lower case, as only the text's letters are lowered. The unsigned
// char cast keeps tolower defined for bytes above 127.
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

// With no dot, find gives npos and the whole name is kept. "box.gold.png" and "box.png" both
// become "box".
std::string AssetManager::keyOf(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.find('.')));
}

void AssetManager::init(Complete onComplete, const std::string& folder) {
    auto& app = platform::AppFolder::current();
    std::vector<std::string> files;
    if (app.isDirectory(folder)) {
        for (const auto& file : app.listFiles(folder)) {
            if (isImageFile(file)) files.push_back(file);
        }
    }
    // A missing folder ends here too, and the callback then runs before init returns.
    if (files.empty()) {
        if (onComplete) onComplete(ImageList{});
        return;
    }
    // One picture a frame; the list goes out with the last.
    auto images = std::make_shared<ImageList>();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool last = i + 1 == files.size();
        platform::FrameQueue::push([images, folder, file = files[i], last, onComplete] {
            const std::string relative = folder + "/" + file;
            // Read and decoded within the folder's picture budget and the per-picture cap.
            platform::ImageError error;
            auto data = platform::AppFolder::current().readPicture(relative, &error);
            if (data) {
                images->push_back({platform::make<platform::Bitmap>(std::move(data), true), keyOf(file)});
            } else {
                platform::Log::write(std::string(LOG_PREFIX) + std::string(NOT_DECODED) + relative + " (" + error.message + ")");
            }
            // Outside the decode branch, so a last picture that fails still delivers the list.
            if (last && onComplete) onComplete(*images);
        });
    }
}

}  // namespace gift_system::assetsManagement

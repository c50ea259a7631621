#pragma once
// Loads every PNG and JPEG picture of one application folder, in the folder's listing order,
// keyed by file name up to the first dot, and hands the list over once. The pictures load one
// at a time while the game runs, one a frame (each read whole, then decoded), so no frame waits
// for all of them; with no picture to load the list comes at once. A file that cannot be read
// or decoded is logged and left out; the list still comes, exactly once.

#include <functional>
#include <string>
#include <string_view>

#include "gift_system/assetsManagement/ImageObject.h"

namespace gift_system::assetsManagement {

class AssetManager {
public:
    using Complete = std::function<void(const ImageList&)>;

    static constexpr std::string_view LOG_PREFIX = "[GIFT SYSTEM]: ";
    static constexpr std::string_view NOT_DECODED = "Image skipped, it cannot be decoded: ";

    void init(Complete onComplete, const std::string& folder);

    // Whether a file name ends in .png, .jpg or .jpeg, in any letter case.
    [[nodiscard]] static bool isImageFile(std::string_view fileName);
    // The file name up to its first dot.
    [[nodiscard]] static std::string keyOf(std::string_view fileName);
};

}  // namespace gift_system::assetsManagement

#pragma once
// One loaded panel picture: a decoded, smoothed bitmap shown by every panel that uses it
// (one display object for the whole run, so it is on screen in one place at a time), and its
// key, the file name up to its first dot.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"

namespace gift_system::assetsManagement {

struct ImageObject {
    std::shared_ptr<platform::Bitmap> image;
    std::string name;
};

using ImageList = std::vector<ImageObject>;

}  // namespace gift_system::assetsManagement

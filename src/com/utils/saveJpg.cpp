/*
 * Checks the clip and the size, draws into a temporary bitmap and passes it to the gallery, with
 * one flag carrying the outcome to a single log line and the answer.
 */
#include "com/utils/saveJpg.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/device/Gallery.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace com::utils {

bool saveJpg::createJPG(int /*q*/, int targetwidth, int targetheight, const platform::DisplayObject* holder,
                        const std::string& /*pictureName*/) {
    bool stored = false;
    try {
        // The size is checked before the bitmap exists, so a zero, negative or oversized request
        // allocates nothing and falls through to the log line.
        if (holder && targetwidth > 0 && targetheight > 0 && targetwidth <= platform::BitmapData::MAX_DIMENSION &&
            targetheight <= platform::BitmapData::MAX_DIMENSION) {
            platform::BitmapData picture(targetwidth, targetheight, false, 0xFFFFFFFF);
            picture.draw(*holder);
            stored = platform::Gallery::current().addBitmap(picture);
        }
    } catch (const std::exception&) {
        stored = false;
    }
    if (!stored) platform::trace(CAMERA_ROLL_ERROR);
    return stored;
}

}  // namespace com::utils

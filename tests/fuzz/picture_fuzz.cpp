// Picture decoding: PNG or JPEG bytes become a bitmap within the caps, or a clear error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/display/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    platform::ImageError error;
    auto picture = platform::BitmapData::decode(bytes, &error);
    if (!picture) {
        if (error.message.empty()) std::abort();
        return 0;
    }
    if (picture->width() > platform::BitmapData::MAX_PICTURE_SIDE ||
        picture->height() > platform::BitmapData::MAX_PICTURE_SIDE)
        std::abort();
    (void)picture->getPixel32(picture->width() - 1, picture->height() - 1);
    return 0;
}

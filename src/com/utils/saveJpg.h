#pragma once
// Picture saving: draws a clip into a new bitmap filled with opaque white, in the clip's own
// coordinates (its place and scale on the stage are not applied), and hands the bitmap to the
// device's photo gallery.

#include <string>
#include <string_view>

namespace platform {
class DisplayObject;
}

namespace com::utils {

class saveJpg {
public:
    saveJpg() = delete;

    static constexpr std::string_view CAMERA_ROLL_ERROR = "Camera Roll Error: Pe Desktop/Nu merge";

    // Answers whether the gallery stored the picture; any failure (no clip, a size the bitmap
    // refuses, no gallery, drawing refused) is logged and answered false, never thrown. The
    // quality and the picture name do not change what reaches the gallery.
    [[nodiscard]] static bool createJPG(int q, int targetwidth, int targetheight, const platform::DisplayObject* holder,
                                        const std::string& pictureName);
};

}  // namespace com::utils

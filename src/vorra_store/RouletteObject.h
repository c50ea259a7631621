#pragma once
// One prize, made by the host: its id (reported with the pick), the clip the player picks, the
// picture the prize popup shows, and a text for the host's own use.

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "vorra_store/RouletteClip.h"

namespace vorra_store {

class RouletteObject : public platform::Object {
public:
    RouletteObject() = default;
    RouletteObject(std::string prizeId, RouletteClipPtr prizeClip, platform::DisplayObjectPtr image,
                   std::string text = {})
        : id(std::move(prizeId)), clip(std::move(prizeClip)), object_image(std::move(image)), prize_text(std::move(text)) {}

    [[nodiscard]] std::string className() const override { return "RouletteObject"; }

    std::string id;
    RouletteClipPtr clip;
    platform::DisplayObjectPtr object_image;
    std::string prize_text;
};

using RouletteObjectPtr = std::shared_ptr<RouletteObject>;

}  // namespace vorra_store

#pragma once
// What the promo interstitial and the More Games panel build alike: the dimming layer over
// their game area, the close mark in its holder, and stopping their opening animations.

#include <memory>
#include <vector>

#include "more_games/Z_AnimationObject.h"
#include "platform/display/Sprite.h"

namespace more_games {

class Z_PanelPieces {
public:
    // A black rectangle covering 0..width x 0..height, drawn about its own origin at the
    // area's centre, as a screen cover: on the stage it covers the whole visible area and takes
    // every press that misses what lies above it.
    [[nodiscard]] static std::shared_ptr<platform::Sprite> dimmer(double width, double height);
    // The module's close mark at scale in a holder of its own named "close_mc"; its scaled width
    // is put in width.
    [[nodiscard]] static std::shared_ptr<platform::Sprite> closeMark(double scale, double& width);
    // Kills the running ones (links kept, no end function) and empties the list.
    static void stop(std::vector<std::shared_ptr<Z_AnimationObject>>& animations);
};

}  // namespace more_games

#pragma once
// Base class of a prize clip the player picks: an editor-made clip with the frame labels
// "activate" and "flip". The pick screen numbers it and sets onShowPrize before the flip; the
// clip's own timeline calls showPrize() where its flip animation reveals the prize.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/display/MovieClip.h"

namespace vorra_store {

class RouletteClip : public platform::MovieClip {
public:
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view FLIP = "flip";
    static constexpr std::string_view OVERRIDE_ON_SHOW_PRIZE = "RouletteClip: give onShowPrize a function (host)";

    RouletteClip();
    ~RouletteClip() override;

    [[nodiscard]] std::string className() const override { return "RouletteClip"; }

    void activate();
    void flip();
    // Calls onShowPrize with this clip.
    void showPrize();

    // Its place in the prize list, set by the pick screen.
    std::uint32_t id = 0;
    std::function<void(RouletteClip&)> onShowPrize;
    // Free slots for the host's artwork and prize record.
    platform::DisplayObjectPtr image_container;
    platform::Value data;
};

using RouletteClipPtr = std::shared_ptr<RouletteClip>;

}  // namespace vorra_store

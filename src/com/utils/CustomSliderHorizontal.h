#pragma once
// The base of the editor's horizontal flick strips (the salon's two category rows, the photo
// studio's sticker strip): dragged left and right with a finger, carried on a little after the
// release and sprung back between its limits, as the vertical strip does along y. Its users
// accept a tap inside it only when the last press and release were at most 10 design pixels
// apart along x (isTap). The drag, fling and spring are the runtime's FlickScroller.
//
// A strip narrower than the view between its limits has no room to scroll: it always springs
// back to its resting place, leftLimit.

#include <array>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"
#include "platform/scroll/FlickScroller.h"

namespace platform {
class Event;
}

namespace com::utils {

class CustomSliderHorizontal : public platform::MovieClip {
public:
    static constexpr double LEFT_LIMIT = 0.0;
    static constexpr double PHOTO_LEFT_LIMIT = 168.0;
    static constexpr std::string_view PHOTO_SCREEN = "photoScreen";
    static constexpr double ENTRANCE_SECONDS = 1.0;
    static constexpr double TAP_DISTANCE = platform::FlickScroller::TAP_DISTANCE;
    static constexpr double SWIPE_SPEED = 0.3;
    static constexpr double SWIPE_RETURN_SPEED = 0.5;
    static constexpr double SWIPE_DETECT_INTERVAL = 150;
    static constexpr double SPEED_MODIFIER = 1.5;
    // The named children of the editor's strips: the salon rows' category buttons and the
    // photo studio's stickers s1 to s20 (library clips sticker1 to sticker20).
    static constexpr std::array<std::string_view, 20> CATEGORY_BUTTONS{
        "blush",  "bottom", "bratari",  "cercei", "ciorapi", "coliere", "curele",    "gene", "genti", "hat",
        "lips",   "machiaj", "ochelari", "ochi",  "overtop", "par",     "rochii",    "shoes", "sprancene", "top"};
    static constexpr int STICKER_COUNT = 20;
    static constexpr std::string_view STICKER_PREFIX = "s";
    static constexpr std::string_view STICKER_SYMBOL_PREFIX = "sticker";

    double leftLimit = LEFT_LIMIT;     // largest x: the resting place
    double rightLimit = 0.0;           // smallest x; never right of leftLimit

    CustomSliderHorizontal();
    [[nodiscard]] std::string className() const override { return "CustomSliderHorizontal"; }

    // stage width - strip width - leftLimit.
    [[nodiscard]] double farLimit() const;
    [[nodiscard]] bool dragging() const { return flick_.dragging(); }
    [[nodiscard]] double pressPointer() const { return flick_.pressPointer(); }
    [[nodiscard]] double releasePointer() const { return flick_.releasePointer(); }
    // Read in a click handler, after the stage has heard the release; a handler of the release
    // itself tests isTapDistance(its stage x - pressPointer()).
    [[nodiscard]] bool isTap() const { return flick_.isTap(); }
    [[nodiscard]] static bool isTapDistance(double moved) { return platform::FlickScroller::isTapDistance(moved); }
    // The strip's scroller, for its per-strip numbers (the swipe speeds, the sampling period).
    [[nodiscard]] platform::FlickScroller& flick() { return flick_; }

    static void registerSymbol(const std::string& symbolName);

protected:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);

private:
    void computeLimits();

    platform::FlickScroller flick_;
};

}  // namespace com::utils

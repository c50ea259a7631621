#pragma once
// The More Games panel's game grid: the tiles in four columns, installed games last, in a
// window that clips them, scrolled vertically by dragging. While pressed, every frame aims one
// scroll animation at the content's place plus the finger's movement amplified (a 10-unit move
// in one frame carries it 90 units, a 20-unit move 220), within botY and topY; a frame without
// movement aims it where the content is, and it glides at most 400 ms after the release.
// Once the finger has moved more than 2 units between two frames the press counts as sliding,
// and tiles ignore the release that ends it.
//
// Dragging is its own gesture here, not the shared flick scrolling of the game's strips: the
// finger is followed amplified through the module's animator, with no fling and no spring.

#include <memory>
#include <string_view>
#include <vector>

#include "more_games/GameBox.h"
#include "more_games/Z_AnimationObject.h"
#include "more_games/Z_CoreClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace platform {
class Stage;
}

namespace more_games {

class Z_SlideList : public Z_CoreClip {
public:
    static constexpr int columns = 4;
    static constexpr double ROW_GAP = 30;
    static constexpr double WINDOW_INSET = 10;
    static constexpr double SCROLL_MS = 200;
    static constexpr double MAX_GLIDE_MS = 400;
    static constexpr double SLIDE_THRESHOLD = 2;
    static constexpr std::string_view INSTALLED_COUNT = "Installed games number";

    Z_SlideList();
    ~Z_SlideList() override;
    [[nodiscard]] std::string className() const override { return "Z_SlideList"; }

    // Sorts the tiles, lays them out for width w and makes the window for the smaller of h and
    // the content's height, which it answers.
    double init(double w, double h);

    std::shared_ptr<platform::Sprite> container;
    // The window: it takes the presses between tiles; clip cuts the content to the same place.
    std::shared_ptr<platform::Sprite> masking;
    std::shared_ptr<platform::Shape> clip;
    std::vector<std::shared_ptr<GameBox>> gameList;
    std::vector<std::shared_ptr<GameBox>> installedList;
    double max_y = 0;
    double $width = 0;
    double $height = 0;
    double topY = 0;
    double botY = 0;
    bool sliding = false;

    // The drag: the pointer's last vertical place and the scroll animation.
    [[nodiscard]] bool pressed() const { return pressed_; }
    [[nodiscard]] const std::shared_ptr<Z_AnimationObject>& scroll() const { return scroll_; }
    // Ends a drag in progress (the panel is going).
    void endDrag();

private:
    void onAddedToStage();
    void onPress();
    void onFrame();
    void onRelease();

    bool listening_ = false;
    bool pressed_ = false;
    double last_ = 0;
    std::shared_ptr<Z_AnimationObject> scroll_;
    std::weak_ptr<platform::Stage> releaseStage_;
};

}  // namespace more_games

#pragma once
// Pans display clips horizontally while the player drags inside a touch zone, within a fixed
// range, and turns a press that made no pan into a tap each panned clip may answer through a
// callable "onSliderClick". Every pan step is a tween of the clips' x. It also owns an
// animator that it never uses itself, free for its owner.
//
// The touch zone and the clips are held weakly: the controller lives beside them, never
// keeps them. The pointer leaving the zone is its roll-out, so moving over the zone's own
// children never ends a drag.

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/MouseEvent.h"
#include "trelk/wit/Animator.h"

namespace trelk::wit {

class SlideController : public platform::Object {
public:
    static constexpr std::string_view ON_SLIDER_CLICK = "onSliderClick";

    // Each item that is a display container is panned, with its x and y as they are now;
    // anything else is skipped.
    SlideController(std::shared_ptr<platform::DisplayObject> touchZone, const platform::List& items = {});
    template <class... Clips>
        requires(sizeof...(Clips) > 0 && (!std::same_as<std::decay_t<Clips>, platform::List> && ...))
    SlideController(std::shared_ptr<platform::DisplayObject> touchZone, Clips&&... clips)
        : SlideController(std::move(touchZone), platform::List{platform::Value(std::forward<Clips>(clips))...}) {}
    ~SlideController() override;

    [[nodiscard]] std::string className() const override { return "SlideController"; }

    // Listens for presses and sets the range from SLIDE_LIMIT_X (the arguments are not used).
    void start(double x = 0, double y = 0);
    // Stops every listening on the touch zone; running tweens finish, the animator stays.
    void destroy();

    [[nodiscard]] std::shared_ptr<platform::DisplayObject> touchZone() const { return touchZone_.lock(); }
    // The panned clips still alive, in argument order.
    [[nodiscard]] std::vector<std::shared_ptr<platform::DisplayObjectContainer>> toSlideList() const;
    // Offsets of the range, for callers and checks.
    [[nodiscard]] double start_x() const { return start_x_; }
    [[nodiscard]] double x_potential() const { return x_potential_; }
    [[nodiscard]] double current_x() const { return current_x_; }
    [[nodiscard]] bool dragging() const { return dragging_; }

    std::function<void()> onStartSlide = [] {};
    std::function<void()> onStopSlide = [] {};
    std::function<void()> onSlide = [] {};
    double SLIDE_LIMIT_X = -1000;
    double SLIDE_LIMIT_Y = -1000;
    unsigned SLIDE_SPEED = 300;
    bool lock_x = false;
    bool lock_y = true;
    std::vector<double> startX;
    std::vector<double> startY;
    std::shared_ptr<Animator> animator = platform::make<Animator>();
    bool enabled = true;
    bool lockButtons = false;

private:
    void onPress(platform::MouseEvent& event);
    void onMove(platform::MouseEvent& event);
    void onRelease(platform::MouseEvent& event);
    bool stepX(double pointerX);
    static bool stepY() { return false; }  // vertical panning never happens
    void stopDragListening(platform::DisplayObject& zone);
    [[nodiscard]] double pointerX() const;
    [[nodiscard]] double pointerY() const;

    std::weak_ptr<platform::DisplayObject> touchZone_;
    std::vector<std::weak_ptr<platform::DisplayObjectContainer>> toSlideList_;
    double start_x_ = 0;
    double x_potential_ = 0;
    double current_x_ = 0;
    bool flag_dispatchClick = false;
    double lastX = 0;
    double lastY = 0;
    bool dragging_ = false;
};

}  // namespace trelk::wit

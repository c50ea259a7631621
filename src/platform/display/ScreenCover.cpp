/*
 * Computes the scale and position that make the cover's content span the visible area, whatever
 * transform the parent has. Entering the stage fits once and starts a listener that fits again at
 * each frame's exit; leaving the stage removes that listener. The fit is recomputed from current
 * state each time, so moves of the parent and device size changes need no notification.
 */
#include "platform/display/ScreenCover.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/Listener.h"

namespace platform {

namespace {

constexpr double UNIT = 100.0;     // the plain rectangle's size before stretching
constexpr double SAME = 1e-9;      // below this a change is not worth a redraw

// The tolerance is relative above 1: at 1000 a difference must exceed 0.000001 to count.
bool differs(double a, double b) { return std::abs(a - b) > SAME * std::max(1.0, std::abs(a)); }

}  // namespace

ScreenCover::ScreenCover() {
    addEventListener(Event::ADDED_TO_STAGE, listener(this, &ScreenCover::onAddedToStage));
    addEventListener(Event::REMOVED_FROM_STAGE, listener(this, &ScreenCover::onRemovedFromStage));
}

ScreenCover::ScreenCover(std::uint32_t colour, double alpha) : ScreenCover() {
    graphics().beginFill(colour, alpha);
    graphics().drawRect(0, 0, UNIT, UNIT);
    graphics().endFill();
}

ScreenCover::~ScreenCover() = default;

void ScreenCover::fit() {
    Stage* s = stage();
    DisplayObjectContainer* holder = parent();
    if (!s || !holder) return;
    // Measured in the cover's own space, so the scale set by the previous fit does not feed into
    // the next one.
    const Rectangle content = getBounds(this);
    // Written as negated comparisons so that NaN is turned away along with zero, before the
    // divisions below.
    if (!(content.width > 0.0) || !(content.height > 0.0)) return;
    const Matrix toHolder = holder->concatenatedMatrix();
    if (!(std::abs(toHolder.determinant()) > 0.0)) return;  // a parent scaled to nothing
    const Matrix fromStage = toHolder.inverted();
    const Rectangle area = s->visibleArea();
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    // A rotated parent turns the screen into a slanted shape in its space, so all four corners are
    // mapped and the box around them is used.
    for (const Point corner : {Point{area.x, area.y}, Point{area.right(), area.y}, Point{area.x, area.bottom()},
                               Point{area.right(), area.bottom()}}) {
        const Point p = fromStage.apply(corner);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        top = first ? p.y : std::min(top, p.y);
        bottom = first ? p.y : std::max(bottom, p.y);
        first = false;
    }
    const double sx = (right - left) / content.width;
    const double sy = (bottom - top) / content.height;
    // Content that does not start at 0 is shifted back: with content.x -10, sx 8 and left -40, nx
    // is 40, and the content's edge lands at 40 - 80 = -40.
    const double nx = left - content.x * sx;
    const double ny = top - content.y * sy;
    if (rotation() != 0.0) setRotation(0.0);
    if (differs(scaleX(), sx)) setScaleX(sx);
    if (differs(scaleY(), sy)) setScaleY(sy);
    if (differs(x(), nx)) setX(nx);
    if (differs(y(), ny)) setY(ny);
}

void ScreenCover::onAddedToStage(Event&) {
    // The flag pairs one frame listener with each stay on the stage.
    if (!following_) {
        following_ = true;
        addEventListener(Event::EXIT_FRAME, listener(this, &ScreenCover::onExitFrame));
    }
    fit();
}

void ScreenCover::onRemovedFromStage(Event&) {
    if (!following_) return;
    following_ = false;
    removeEventListener(Event::EXIT_FRAME, listener(this, &ScreenCover::onExitFrame));
}

void ScreenCover::onExitFrame(Event&) { fit(); }

}  // namespace platform

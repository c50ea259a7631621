/*
 * Adds hit testing of the sprite's own drawing and pointer dragging. startDrag records an offset
 * and limits, then registers with the stage, which holds the single dragged sprite; followPointer
 * applies both on each move.
 */
#include "platform/display/Sprite.h"

#include <algorithm>

#include "platform/display/Stage.h"

namespace platform {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

bool Sprite::hitSelf(Point local, bool shapeFlag) const {
    if (graphics_.empty()) return false;
    if (!shapeFlag) return graphics_.bounds().contains(local.x, local.y);
    return graphics_.hitTest(local);
}

void Sprite::startDrag(bool lockCenter, std::optional<Rectangle> bounds) {
    Stage* s = stage();
    if (!s) return;
    dragBounds_ = bounds;
    Point pointerInParent = parent() ? parent()->globalToLocal({s->pointerX(), s->pointerY()})
                                     : Point{s->pointerX(), s->pointerY()};
    // Keeps the grabbed spot under the pointer: x 100 with the pointer at 130 gives -30, so a move
    // to 150 puts x at 120.
    dragOffset_ = lockCenter ? Point{0, 0} : Point{x() - pointerInParent.x, y() - pointerInParent.y};
    s->setDragged(this);
    followPointer();
}

void Sprite::stopDrag() {
    // Leaves another sprite's drag alone.
    if (Stage* s = stage(); s && s->dragged() == this) s->setDragged(nullptr);
}

bool Sprite::dragging() const {
    Stage* s = stage();
    return s && s->dragged() == this;
}

void Sprite::followPointer() {
    Stage* s = stage();
    if (!s) return;
    Point p = parent() ? parent()->globalToLocal({s->pointerX(), s->pointerY()}) : Point{s->pointerX(), s->pointerY()};
    double nx = p.x + dragOffset_.x, ny = p.y + dragOffset_.y;
    if (dragBounds_) {
        // The limits apply to the sprite's x and y, not its edges; if right lies below x, the
        // outer max makes x win.
        nx = std::max(dragBounds_->x, std::min(nx, dragBounds_->right()));
        ny = std::max(dragBounds_->y, std::min(ny, dragBounds_->bottom()));
    }
    setX(nx);
    setY(ny);
}

}  // namespace platform

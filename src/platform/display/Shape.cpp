/*
 * Hit-tests the bounding rectangle, or the drawing itself when shapeFlag is set.
 */
#include "platform/display/Shape.h"

namespace platform {

bool Shape::hitSelf(Point local, bool shapeFlag) const {
    if (!shapeFlag) return graphics_.bounds().contains(local.x, local.y);
    return graphics_.hitTest(local);
}

}  // namespace platform

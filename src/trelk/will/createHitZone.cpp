/*
 * Measures the target in its own coordinates before adding the zone, so the rectangle fits the
 * content present now and ignores later growth.
 */
#include "trelk/will/createHitZone.h"

#include "platform/display/Sprite.h"

namespace trelk::will {

void createHitZone(platform::DisplayObjectContainer& target, const platform::Value&) {
    platform::Rectangle bounds = target.getBounds(&target);
    auto zone = platform::make<platform::Sprite>();
    zone->graphics().beginFill(0, 0);
    zone->graphics().drawRect(bounds.x, bounds.y, bounds.width, bounds.height);
    zone->graphics().endFill();
    target.addChild(zone);
}

}  // namespace trelk::will

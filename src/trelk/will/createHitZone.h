#pragma once
// Gives a drawn clip an invisible rectangular hit area: a top child filled with colour 0 at
// alpha 0 over the target's own bounds, so the whole rectangle takes presses.

#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"

namespace trelk::will {

// The second argument is not used.
void createHitZone(platform::DisplayObjectContainer& target, const platform::Value& unused = {});

}  // namespace trelk::will

#include "trelk/will/Background.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Value.h"
#include "trelk/will/Pillar.h"
#include "trelk/will/SpecialEvent.h"

namespace trelk::will {

void Background::resize() {
    auto root = pillar();
    if (!root) return;
    if (constantProportions) {
        // Cover: the larger ratio, rounded down to the hundredth.
        const double r = std::trunc(std::max(root->ratioX, root->ratioY) * 100) / 100;
        setScaleX(r * baseScaleX);
        setScaleY(r * baseScaleY);
        return;
    }
    // Stretch: the engraved size already includes the base scale.
    setWidth(baseWidth * root->ratioX);
    setHeight(baseHeight * root->ratioY);
    SpecialEvent event{std::string(EVENT_RESIZE),
                       platform::Value::record({{"ratioX", root->ratioX}, {"ratioY", root->ratioY}})};
    dispatchEvent(event);
}

}  // namespace trelk::will

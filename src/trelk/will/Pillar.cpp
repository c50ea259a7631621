/*
 * Sets both clip factories once the Core base is built; the scaled one binds its clip to the root
 * it is passed.
 */
#include "trelk/will/Pillar.h"

#include "platform/core/Object.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/PillarClip.h"

namespace trelk::will {

Pillar::Pillar(double width, double height, std::function<void()> callback)
    : Core(width, height, std::move(callback)) {
    coreclip = [] { return platform::make<CoreClip>(); };
    baseclip = [](const std::shared_ptr<Core>& root) { return platform::make<PillarClip>(root); };
}

}  // namespace trelk::will

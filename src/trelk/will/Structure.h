#pragma once
// A framework instance: the display clip a module puts on the stage to use the framework. It
// holds one scaling root (its only direct child), one screen manager whose root clip lies in
// that root, one sound mixer, and two slots its owner fills. Empty, it draws nothing and takes
// no press, so whatever lies below works as if it were not there.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Value.h"
#include "platform/display/Sprite.h"

namespace trelk::force {
class DataManager;
class SoundManager;
}  // namespace trelk::force

namespace trelk::will {

class Core;
class CoreClip;
class PillarClip;
class ScreenManager;

class Structure : public platform::Sprite {
public:
    // The class of a scaling root: makes one of the given base size, with no callback.
    using PillarClass = std::function<std::shared_ptr<Core>(int width, int height)>;

    // Pillar, the default root class.
    static const PillarClass NORMAL_PILLAR;

    Structure(int width, int height, PillarClass pillarClass = nullptr);
    ~Structure() override;

    [[nodiscard]] std::string className() const override { return "Structure"; }

    // A new scaled clip of the root's kind, bound to the root (a PillarClip for a Pillar).
    [[nodiscard]] std::shared_ptr<PillarClip> createGameClip() const;
    // A new plain recording clip of the root's kind (a CoreClip for a Pillar).
    [[nodiscard]] std::shared_ptr<CoreClip> createCoreClip() const;

    // A marker: two 2-pixel lines of the colour from (-25, 0) to (25, 0) and (0, -25) to (0, 25).
    static void addCross(platform::DisplayObjectContainer& parent, double x, double y,
                         std::uint32_t colour = 0xFF00FF);

    std::shared_ptr<Core> pillar;
    std::shared_ptr<ScreenManager> screenManager;
    std::shared_ptr<force::SoundManager> soundManager;
    platform::Value extra;
    std::shared_ptr<force::DataManager> dataManager;
};

}  // namespace trelk::will

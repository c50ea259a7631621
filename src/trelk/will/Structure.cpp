/*
 * Assembles a framework instance around one scaling root, which is made first and becomes its
 * display child last. The clip factories ask that root for its own kind of clip.
 */
#include "trelk/will/Structure.h"

#include "trelk/force/SoundManager.h"
#include "trelk/will/Core.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/Pillar.h"
#include "trelk/will/PillarClip.h"
#include "trelk/will/ScreenManager.h"

namespace trelk::will {

const Structure::PillarClass Structure::NORMAL_PILLAR = [](int width, int height) -> std::shared_ptr<Core> {
    return platform::make<Pillar>(width, height);
};

Structure::Structure(int width, int height, PillarClass pillarClass) {
    const PillarClass& rootClass = pillarClass ? pillarClass : NORMAL_PILLAR;
    pillar = rootClass(width, height);
    // A custom class may answer null; the default root then stands in, so the steps below have a
    // root to work with.
    if (!pillar) pillar = NORMAL_PILLAR(width, height);
    // The screen manager receives this half-built instance, so pillar must already be set here.
    screenManager = platform::make<ScreenManager>(*this);
    soundManager = platform::make<force::SoundManager>();
    addChild(pillar);
}

Structure::~Structure() = default;

std::shared_ptr<PillarClip> Structure::createGameClip() const {
    // A root that supplies no clip maker gives null, which callers must expect.
    if (!pillar || !pillar->baseclip) return nullptr;
    return pillar->baseclip(pillar);
}

std::shared_ptr<CoreClip> Structure::createCoreClip() const {
    if (!pillar || !pillar->coreclip) return nullptr;
    return pillar->coreclip();
}

void Structure::addCross(platform::DisplayObjectContainer& parent, double x, double y, std::uint32_t colour) {
    auto cross = platform::make<platform::Sprite>();
    cross->graphics().lineStyle(2, colour, 1.0);
    cross->graphics().moveTo(-25, 0);
    cross->graphics().lineTo(25, 0);
    cross->graphics().moveTo(0, -25);
    cross->graphics().lineTo(0, 25);
    cross->moveTo(x, y);
    parent.addChild(cross);
}

}  // namespace trelk::will

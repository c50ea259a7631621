/*
 * Keeps a clip's base placement apart from its live one, so each redraw computes position and
 * scale afresh from the base and the root's current ratios. The base is taken at first stage
 * entry, which is also where a new clip starts listening for the root's render event. Sounds go
 * through the mixer of the nearest enclosing Structure, looked up at each call.
 */
#include "trelk/will/PillarClip.h"

#include <cmath>
#include <string>

#include "platform/core/Object.h"
#include "trelk/force/SoundManager.h"
#include "trelk/force/SoundObject.h"
#include "trelk/will/Core.h"
#include "trelk/will/Pillar.h"
#include "trelk/will/Structure.h"

namespace trelk::will {

PillarClip::PillarClip(const std::shared_ptr<Core>& root)
    : sounds(platform::make<force::SoundObject>()), pillar_(std::dynamic_pointer_cast<Pillar>(root)) {
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &PillarClip::onFirstStage), false,
                     STAGE_PRIORITY);
}

PillarClip::~PillarClip() = default;

void PillarClip::onFirstStage(platform::Event&) {
    // Heard once only: a second stage entry would otherwise record the already scaled placement as
    // the base.
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &PillarClip::onFirstStage));
    engrave();
    // The constructor does not register for redraws; this does, unless the flag was turned off
    // before the clip reached the stage.
    setResizeable(is_resizeable_);
}

void PillarClip::engrave() {
    baseX = x();
    baseY = y();
    baseWidth = width();
    baseHeight = height();
    baseScaleX = scaleX();
    baseScaleY = scaleY();
}

void PillarClip::draw(platform::Event*) {
    auto root = pillar();
    if (!root || !is_resizeable_ || (resizeOnce && hasRisizedOnce_gc_)) return;
    translate();
    resize();
    onRedraw();
    // Set after onRedraw, so that hook can still tell the first redraw from later ones.
    hasRisizedOnce_gc_ = true;
}

void PillarClip::translate() {
    auto root = pillar();
    if (!root) return;
    // A baseX of 100 at ratioX 1.5 gives 150, however often it runs, because the current x is
    // never the input.
    setX(baseX * root->ratioX);
    setY(baseY * root->ratioY);
}

void PillarClip::resize() {
    auto root = pillar();
    if (!root) return;
    // One factor for both axes keeps the clip's shape. A minRatio of 1.234 gives trunc(124.4) /
    // 100 = 1.24.
    if (constantProportions) {
        // Rounded up to the next hundredth, an exact hundredth included (1.5 gives 1.51).
        const double s = std::trunc(root->minRatio * 100 + 1) / 100;
        setScaleX(s * baseScaleX);
        setScaleY(s * baseScaleY);
    } else {
        setScaleX(root->ratioX * baseScaleX);
        setScaleY(root->ratioY * baseScaleY);
    }
}

void PillarClip::setResizeable(bool value) {
    // The flag is stored even without a pillar. Turning it on does not redraw; the clip waits for
    // the next render event or an explicit draw.
    is_resizeable_ = value;
    auto root = pillar();
    if (!root) return;
    const auto redraw = platform::listener(this, &PillarClip::onInvalidate);
    if (value) {
        root->addEventListener(Core::EVENT_RENDER, redraw, false, REDRAW_PRIORITY, true);
        // The runtime holds the registration once; so does the record.
        if (!hasRecord(root.get(), Core::EVENT_RENDER, redraw, false)) {
            enlistEvent(root, Core::EVENT_RENDER, redraw, false, REDRAW_PRIORITY, true);
        }
    } else {
        root->removeEventListener(Core::EVENT_RENDER, redraw);
        // The record goes together with the registration, so it does not list a listener the root
        // has dropped.
        dropRecord(root.get(), Core::EVENT_RENDER, redraw, false);
    }
}

void PillarClip::onInvalidate(platform::Event& event) { draw(&event); }

// The base position stays as it was, and the new scales show at the next draw.
void PillarClip::clearBaseScaling() {
    baseScaleX = 1.0;
    baseScaleY = 1.0;
}

void PillarClip::registerAndRefresh() {
    setResizeable(true);
    // Must precede draw, which moves and scales the clip; engraving afterwards would make the
    // scaled result the new base.
    engrave();
    draw();
}

std::shared_ptr<force::SoundManager> PillarClip::findSoundManager() const {
    for (auto* p = parent(); p; p = p->parent()) {
        // The nearest Structure settles it: if its mixer is null, ancestors further up are not
        // tried.
        if (auto* structure = dynamic_cast<Structure*>(p)) return structure->soundManager;
    }
    return nullptr;
}

void PillarClip::playSound(std::string_view soundClass) {
    if (!stage()) return;
    auto mixer = findSoundManager();
    if (!mixer) return;
    sounds->rebirth(mixer, soundClass);
}

void PillarClip::stackSound(std::string_view soundClass) {
    // The sound is queued even when no mixer is found, unlike playSound, which then drops it.
    sounds->addSound(soundClass);
    if (auto mixer = findSoundManager()) mixer->play(sounds);
}

}  // namespace trelk::will

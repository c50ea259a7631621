/*
 * Scatters short-lived sparkles around every press on the stage and animates them frame by frame.
 * init hooks a press listener on the stage and a frame listener on this layer. onPress calls spawn
 * particleTotal times, and each spawn pushes a Sparkle record and adds its clip as a child.
 * onFrame then moves, fades and removes them, so particleArray and the child list change together.
 * destroy undoes init and drops what is still flying.
 */
#include "com/utils/MouseTrailer.h"

#include "com/data/Repository.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"

namespace com::utils {

using platform::Event;
using platform::MouseEvent;
using platform::Random;

// The stage can outlive this layer, so the listener bound to this must go; the weak pointer covers
// a stage that died first.
MouseTrailer::~MouseTrailer() {
    if (auto s = stage_.lock()) s->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &MouseTrailer::onPress));
}

void MouseTrailer::init() {
    particleArray.clear();
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &MouseTrailer::onFrame));
    stage_ = com::data::Repository::STAGE_REF;
    if (auto s = stage_.lock()) s->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &MouseTrailer::onPress));
}

void MouseTrailer::destroy() {
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &MouseTrailer::onFrame));
    if (auto s = stage_.lock()) s->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &MouseTrailer::onPress));
    stage_.reset();
    for (auto& p : particleArray) removeChild(p.clip);
    particleArray.clear();
    particleCurrentAmount = 0;
}

void MouseTrailer::onPress(MouseEvent& event) {
    for (int i = 0; i < static_cast<int>(particleTotal); ++i) spawn(event.stageX() + OFFSET, event.stageY() + OFFSET);
}

void MouseTrailer::spawn(double x, double y) {
    auto clip = platform::Library::current().create(SPARKLE_SYMBOL);
    if (!clip) return;
    clip->setMouseEnabled(false);
    if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(clip.get())) c->setMouseChildren(false);
    clip->moveTo(x, y);
    clip->setRotation(Random::next() * 360.0);
    clip->setAlpha(0.5 + Random::next() * 0.5);

    Sparkle s;
    s.clip = clip;
    // The box is centred on the start point: with range 50, a sparkle born at x 200 stays inside
    // from 150 to 250.
    s.boundyLeft = x - particleRange;
    s.boundyTop = y - particleRange;
    s.boundyRight = x + particleRange;
    s.boundyBottom = y + particleRange;
    // Subtracting two draws gives either sign and favours slow drift. With draws of 0.8 and 0.2
    // and a maximum of 1.5, the speed is (1.2 - 0.3) * 1.5 = 1.35 per frame.
    s.speedX = (Random::next() * particleMaxSpeed - Random::next() * particleMaxSpeed) * particleMaxSpeed;
    s.speedY = (Random::next() * particleMaxSpeed - Random::next() * particleMaxSpeed) * particleMaxSpeed;
    s.fadeSpeed = Random::next() * particleFadeSpeed;

    ++particleCurrentAmount;
    particleArray.push_back(s);
    addChild(clip);
}

void MouseTrailer::onFrame(Event&) {
    // Every sparkle moves each frame, also the one after a sparkle that just went.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particleArray.size(); ++i) {
        Sparkle& s = particleArray[i];
        auto& c = *s.clip;
        c.setAlpha(c.alpha() - s.fadeSpeed);
        c.setX(c.x() + s.speedX);
        c.setY(c.y() + s.speedY);
        if (c.alpha() <= 0) {
            removeChild(s.clip);
            --particleCurrentAmount;
            continue;
        }
        // Leaving the box does not remove a sparkle but makes it fade faster on each frame
        // outside: 0.05 more, then 0.10, then 0.15. Even one with almost no fade of its own ends
        // soon.
        if (c.x() < s.boundyLeft || c.x() > s.boundyRight || c.y() < s.boundyTop || c.y() > s.boundyBottom) {
            s.fadeSpeed += particleFadeSpeed;
        }
        // Survivors slide down over the gaps in order: if slot 1 of five went, slot 2 moves to 1,
        // and the resize cuts the leftover tail.
        if (kept != i) particleArray[kept] = s;
        ++kept;
    }
    particleArray.resize(kept);
}

}  // namespace com::utils

/*
 * Simulates particles in steps and copies each one's state onto a display object in the canvas.
 * step() creates the births that are due, then ages, moves and retires all particles, so one born
 * in a step already loses dt of life in it. The canvas is locked anew for each use; once it is
 * gone, particles still run but no container is touched.
 */
#include "platform/particles/Emitter.h"

#include <cmath>

#include "platform/core/Random.h"

namespace platform {

Emitter::Emitter(const std::shared_ptr<DisplayObjectContainer>& canvas, ParticleSettings settings)
    : canvas_(canvas), settings_(std::move(settings)) {}

Emitter::~Emitter() = default;

DisplayObjectPtr Emitter::makeLook() {
    double total = 0.0;
    for (const auto& l : settings_.looks) total += std::max(0.0, l.weight);
    if (total <= 0.0) return nullptr;
    // With weights 1 and 3 the total is 4: a pick of 0.5 goes below zero at the first look, while
    // 1.0 leaves exactly 0 there and falls to the second.
    double pick = Random::next() * total;
    for (const auto& l : settings_.looks) {
        pick -= std::max(0.0, l.weight);
        if (pick < 0.0) return l.make ? l.make() : nullptr;
    }
    return settings_.looks.back().make ? settings_.looks.back().make() : nullptr;
}

void Emitter::birth() {
    Particle p;
    p.x = position_.x;
    p.y = position_.y;
    double angle = settings_.minAngle + (settings_.maxAngle - settings_.minAngle) * Random::next();
    // The square root evens out density over a disc: with speeds 0 to 10, a draw of 0.25 gives 5,
    // and the disc within 5 is a quarter of the whole.
    double speed = settings_.innerSpeed + (settings_.outerSpeed - settings_.innerSpeed) * std::sqrt(Random::next());
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.lifetime = p.life = settings_.minLife + (settings_.maxLife - settings_.minLife) * Random::next();
    p.look = makeLook();
    if (auto canvas = canvas_.lock(); canvas && p.look) {
        int n = canvas->numChildren();
        int index = n;
        if (settings_.randomDepth) index = Random::between(0, n);
        else if (settings_.depth) index = std::max(0, std::min(*settings_.depth, n));
        canvas->addChildAt(p.look, index);
    }
    particles_.push_back(std::move(p));
}

void Emitter::step(double dt) {
    if (dt <= 0.0) return;
    pendingBirths_ += settings_.birthRate * dt;
    // The tolerance absorbs rounding: ten steps adding 0.1 sum to just under 1 and must still give
    // a birth. The fraction left over carries into the next step.
    while (pendingBirths_ >= 1.0 - 1e-9) {
        pendingBirths_ -= 1.0;
        birth();
    }
    auto canvas = canvas_.lock();
    std::vector<Particle> alive;
    alive.reserve(particles_.size());
    for (auto& p : particles_) {
        p.life -= dt;
        if (p.life <= 0.0) {
            // The look may have been moved to another parent since birth, so it is removed only
            // while it is still the canvas's child.
            if (canvas && p.look && p.look->parent() == canvas.get()) canvas->removeChild(p.look);
            continue;
        }
        p.vx += settings_.gravityX * dt;
        p.vy += settings_.gravityY * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        if (settings_.orientOffsetDeg) p.rotation = std::atan2(p.vy, p.vx) * 180.0 / M_PI + *settings_.orientOffsetDeg;
        if (settings_.scaleCurve) p.scale = settings_.scaleCurve->at(p.age(), p.life);
        if (settings_.alphaCurve) p.alpha = settings_.alphaCurve->at(p.age(), p.life);
        if (p.look) {
            p.look->moveTo(p.x, p.y);
            p.look->setRotation(p.rotation);
            p.look->setScale(p.scale);
            p.look->setAlpha(p.alpha);
        }
        alive.push_back(std::move(p));
    }
    particles_ = std::move(alive);
}

void Emitter::clear() {
    auto canvas = canvas_.lock();
    for (auto& p : particles_)
        if (canvas && p.look && p.look->parent() == canvas.get()) canvas->removeChild(p.look);
    particles_.clear();
}

}  // namespace platform

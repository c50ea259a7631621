/*
 * Fades a filled sprite in and out and, between show and hide, captures the mouse. init has to
 * come first, as show and hide do nothing until it sets available. Both go through startFade,
 * which keeps a single fade in fade_ and raises the matching finish event when it ends.
 */
#include "trelk/will/Overlay.h"

#include "platform/display/ScreenCover.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "trelk/wit/AnimationObject.h"
#include "trelk/wit/Animator.h"
#include "trelk/wit/Easing.h"

namespace trelk::will {

using platform::Event;
using platform::MouseEvent;
using platform::Value;

Overlay::Overlay(const std::shared_ptr<Core>& root) : Background(root) {
    setResizeable(false);
    constantProportions = false;
}

Overlay::~Overlay() = default;

void Overlay::init(platform::DisplayObjectContainer& parent, double w, double h, double alpha, std::uint32_t colour) {
    theOverlay = platform::make<platform::Sprite>();
    // The fill is opaque, so the sprite's own alpha alone decides how dark the layer looks.
    theOverlay->graphics().beginFill(colour, 1.0);
    theOverlay->graphics().drawRect(-w / 2, -h / 2, w, h);
    theOverlay->graphics().endFill();
    // The rectangle spans the game area; on a screen of another shape the visible area reaches
    // past it, and a press there must be swallowed too.
    theOverlay->addChild(platform::make<platform::ScreenCover>(colour, 1.0));
    // Starting at zero lets the first show fade in from nothing; the requested darkness is kept in
    // overlay_alpha as the target of every show.
    theOverlay->setAlpha(0);
    overlay_alpha = alpha;
    addChild(theOverlay);
    setVisible(false);
    available = true;
    parent.addChild(self());
}

void Overlay::show() {
    if (!available) return;
    setVisible(true);
    registerEvents();
    startFade(overlay_alpha, show_time, false);
}

void Overlay::hide() {
    if (!available) return;
    // Presses stop being swallowed as soon as hiding begins, not when the fade ends.
    unregisterEvents();
    startFade(0, hide_time, true);
}

void Overlay::startFade(double alpha, double ms, bool hiding) {
    // Two fades running together would both write the same alpha, so the old one is stopped first.
    stopFade();
    wit::Animator::summon();
    auto animator = wit::Animator::main();
    if (!animator || !theOverlay) return;
    auto life = lifeToken();
    platform::Function atEnd = [this, life, hiding](const platform::List&) -> Value {
        // The callback holds a raw this, so it checks the life token before touching any member.
        if (life.expired()) return {};
        // Cleared before the event goes out: a listener may call show or hide, and the fade that
        // starts must not be wiped afterwards.
        fade_ = nullptr;
        if (hiding) setVisible(false);
        Event done(std::string(hiding ? HIDE_FINISED : SHOW_FINISHED));
        dispatchEvent(done);
        return {};
    };
    Value options = Value::record({{"endFunction", Value(atEnd)}});
    if (hiding) options.set("ease", wit::Easing::value(&wit::Easing::easeIn));
    fade_ = animator->add(theOverlay, ms, Value::record({{"alpha", alpha}}), options);
}

void Overlay::stopFade() {
    // The handle is moved out first, so fade_ is already null while kill runs.
    auto running = std::move(fade_);
    fade_ = nullptr;
    if (running && running->active) running->kill();
}

void Overlay::registerEvents() {
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &Overlay::onPress), true, LISTEN_PRIORITY);
    addEventListener(MouseEvent::CLICK, platform::listener(this, &Overlay::onClick), true, LISTEN_PRIORITY);
}

void Overlay::unregisterEvents() {
    // Removal must pass the same capture flag as registration, since capture and bubble listeners
    // are separate registrations.
    removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &Overlay::onPress), true);
    removeEventListener(MouseEvent::CLICK, platform::listener(this, &Overlay::onClick), true);
}

// Skips the fade: the sprite goes straight to alpha 1, whatever overlay_alpha holds, and no finish
// event is raised.
void Overlay::beginVisible() {
    if (theOverlay) theOverlay->setAlpha(1);
    setVisible(true);
}

void Overlay::onPress(Event& event) {
    // Stopped before the clickable test, so an overlay that is not clickable still swallows the
    // press.
    event.stopImmediatePropagation();
    if (!clickable) return;
    Event clicked{std::string(CLICKED)};
    dispatchEvent(clicked);
}

void Overlay::onClick(Event& event) {
    event.stopImmediatePropagation();
    event.preventDefault();
}

}  // namespace trelk::will

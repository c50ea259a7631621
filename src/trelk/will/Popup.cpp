/*
 * Runs a popup's life: construct builds the parts once, init places and fills them, show grows the
 * container from zero, and ok, cancel or destroy closes it. Position belongs to the popup and
 * scale to the container, so both animations work around the popup's centre. The closing_ flag is
 * set by the first close and released by init, and completion callbacks check a life token because
 * the popup may be gone by then.
 */
#include "trelk/will/Popup.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "trelk/will/BaseScreenManager.h"
#include "trelk/will/Core.h"
#include "trelk/will/Overlay.h"
#include "trelk/will/SpecialEvent.h"
#include "trelk/wit/AnimationObject.h"
#include "trelk/wit/Animator.h"

namespace trelk::will {

using platform::Value;

namespace {

// A popup without a manager has no root, so its clips never redraw and init leaves it where it is.
std::shared_ptr<Core> rootOf(BaseScreenManager* manager) { return manager ? manager->getRoot() : nullptr; }

std::shared_ptr<wit::Animator> sharedAnimator() {
    wit::Animator::summon();
    return wit::Animator::main();
}

}  // namespace

Popup::Popup(BaseScreenManager* owner, bool withOverlay)
    : PillarClip(rootOf(owner)), hasOverlay(withOverlay), manager(owner) {}

Popup::~Popup() = default;

std::shared_ptr<Core> Popup::root() const { return rootOf(manager); }

void Popup::construct() {
    if (constructed_) return;
    // Set before the replaceable steps below, so one of them that leads back to construct returns
    // at once.
    constructed_ = true;
    // Only the container scales with the screen; if the popup did too, the ratios would be applied
    // twice.
    setResizeable(false);
    setVisible(false);

    container = platform::make<PillarClip>(root());
    addChild(container);
    generateBackground();
    // Added first, so it lies beneath whatever goes into the container later. The buttons are made
    // here but not added; that is left to generateContent.
    if (background) container->addChild(background);
    generateButtons();

    overlay = platform::make<Overlay>(root());
    auto life = lifeToken();
    overlay->addEventListener(Overlay::CLICKED, [this, life](platform::Event& e) {
        if (!life.expired()) atCancel(&e);
    });
    // A subclass may leave out either button by not creating it in generateButtons; its listener
    // is then skipped.
    if (cancelButton) {
        platform::Listener onCancelClick = [this, life](platform::Event& e) {
            if (!life.expired()) atCancel(&e);
        };
        cancelButton->addEventListener(platform::MouseEvent::CLICK, onCancelClick);
        enlistEvent(cancelButton, platform::MouseEvent::CLICK, onCancelClick);
    }
    if (okButton) {
        platform::Listener onOkClick = [this, life](platform::Event& e) {
            if (!life.expired()) atOk(&e);
        };
        okButton->addEventListener(platform::MouseEvent::CLICK, onOkClick);
        enlistEvent(okButton, platform::MouseEvent::CLICK, onOkClick);
    }

    // The targets come from the popup's own scale, not the container's: at scale 1 the container
    // zooms to 3 while fading to 0.
    DESTROY_ANIMATION = Value::record({{"scaleX", 3 * scaleX()}, {"scaleY", 3 * scaleY()}, {"alpha", 0}});
}

void Popup::generateBackground() { background = platform::make<platform::Sprite>(); }

void Popup::generateButtons() {
    cancelButton = platform::make<platform::Sprite>();
    okButton = platform::make<platform::Sprite>();
}

void Popup::generateContent() { resizeBackground(); }

void Popup::init(const std::shared_ptr<platform::DisplayObjectContainer>& parent, const Value& ok, const Value& cancel) {
    construct();
    closing_ = false;
    popupParent_ = parent;
    auto base = root();
    if (hasOverlay && overlay && base) {
        overlay->init(*this, base->gameWidth, base->gameHeight, 0.8, 0);
        // The overlay's init appends it above the container; the swap puts it underneath, so the
        // container's buttons can still be pressed.
        swapChildren(overlay, container);
    }
    // The overlay is drawn around its origin, so centring the popup makes it cover the game area:
    // for a width of 800, -400 to 400 becomes 0 to 800.
    if (base) moveTo(base->gameWidth / 2.0, base->gameHeight / 2.0);
    okValue = ok;
    cancelValue = cancel;
    if (parent) parent->addChild(self());

    container->setResizeable(true);
    // Drawn now because show takes the container's current scale as its target.
    container->draw();

    generateContent();

    // Measured after generateContent, in the container's own coordinates. A rectangle already set,
    // by a subclass or an earlier init, is kept.
    if (!contentRectangle) {
        contentRectangle = background ? background->getBounds(container.get()) : container->getBounds(container.get());
    }
}

void Popup::resizeBackground() {}

void Popup::atOk(platform::Event*) {
    if (closing_) return;
    // The callback runs before the event and the close. If it calls destroy itself, the event is
    // still raised and the second destroy returns at once.
    if (onOk) onOk();
    raise(OK_PRESSED);
    destroy();
}

void Popup::atCancel(platform::Event*) {
    if (closing_) return;
    if (onCancel) onCancel();
    raise(CANCEL_PRESSED);
    destroy();
}

void Popup::show() {
    construct();
    auto animator = sharedAnimator();
    // Read before the scale is zeroed, as these are the values the grow-in ends at.
    double sx = container->scaleX();
    double sy = container->scaleY();
    container->setScaleX(0);
    container->setScaleY(0);
    setVisible(true);
    auto life = lifeToken();
    platform::Function atEnd = [this, life](const platform::List&) -> Value {
        if (!life.expired()) showEnd();
        return {};
    };
    if (animator) {
        grow_ = animator->add(container, SHOW_TIME, Value::record({{"scaleX", sx}, {"scaleY", sy}}),
                              Value::record({{"endFunction", Value(atEnd)}}));
    }
    if (hasOverlay && overlay) overlay->show();
}

void Popup::destroy() {
    if (closing_) return;
    closing_ = true;
    // Makes sure the container exists even if destroy is the first call on the popup.
    construct();
    // The grow-in still running would fight the close over the container's scale.
    if (grow_ && grow_->active) grow_->kill();
    grow_ = nullptr;
    auto animator = sharedAnimator();
    auto life = lifeToken();
    platform::Function atEnd = [this, life](const platform::List&) -> Value {
        if (!life.expired()) destroyCompleting();
        return {};
    };
    if (animator) {
        animator->add(container, CLOSE_TIME, DESTROY_ANIMATION, Value::record({{"endFunction", Value(atEnd)}}));
    }
    if (hasOverlay && overlay) overlay->hide();
    // Without an animator there is no end callback, so the close completes immediately.
    if (!animator) destroyCompleting();
}

void Popup::destroyCompleting() {
    // The parent may hold the last reference, so this one keeps the popup alive until the function
    // returns.
    auto keep = weak_from_this().lock();
    // Raised before the listeners are removed, or none of them would hear it.
    raise(EVENT_DESTROYED);
    removeAllEventListeners();
    setVisible(false);
    if (auto* holder = parent()) holder->removeChild(this);
}

void Popup::showEnd() { raise(SHOWED); }

void Popup::scaleToScreen(double widthRatio, double heightRatio) {
    auto base = root();
    if (!base || !contentRectangle) return;
    double w = contentRectangle->width;
    double h = contentRectangle->height;
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(w > 0) || !(h > 0)) return;  // nothing to fit
    double tx = base->gameWidth * widthRatio * base->inverse_minRatio;
    double ty = base->gameHeight * heightRatio * base->inverse_minRatio;
    // The tighter axis wins, so the content fits both ways. A target of 600 by 90 for content of
    // 300 by 60 gives min(2, 1.5) = 1.5.
    double scale = std::min(tx / w, ty / h);
    // Stored as the base scale, so later redraws keep the fit instead of overwriting it.
    container->baseScaleX = scale;
    container->baseScaleY = scale;
    platform::Log::write(std::string(SCALE_TO_SCREEN) + platform::formatNumber(scale) + " " + platform::formatNumber(w) +
                         " " + platform::formatNumber(h) + " " + platform::formatNumber(tx) + " " +
                         platform::formatNumber(ty));
    container->draw();
}

void Popup::raise(std::string_view type) {
    SpecialEvent event(std::string(type), Value(weak_from_this().lock()));
    dispatchEvent(event);
}

}  // namespace trelk::will

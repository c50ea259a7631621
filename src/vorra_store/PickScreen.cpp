/*
 * Lays out the flow's prize clips and carries one pick through to the reward screen. onLoad()
 * builds the layers, onLoadFinish() numbers the clips and hooks their presses, and a press leads
 * through the clip's flip to showPrize(), which passes on the flow and the clip's id. Callbacks
 * that may outlive the screen hold a life token and check it before using this.
 */
#include "vorra_store/PickScreen.h"

#include "platform/events/MouseEvent.h"
#include "trelk/will/ScreenClass.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/Structure.h"
#include "trelk/wit/Animator.h"
#include "vorra_store/RewardScreen.h"
#include "vorra_store/RouletteManager.h"

namespace vorra_store {

using platform::Value;

PickScreen::PickScreen(trelk::will::BaseScreenManager* owner) : GameScreen(owner) {}

PickScreen::~PickScreen() = default;

void PickScreen::onLoad(const Value& parameter) {
    auto flow = parameter.at(0).as<RouletteManager>();
    flow_ = flow;
    picking_ = parameter.at(1).toBool();

    trelk::will::Structure::addCross(*container, 0, 0, CROSS_COLOUR);
    // Added before the prize container so that the prizes lie above it.
    if (flow && flow->background) container->addChild(flow->background);
    prizeContainer_ = platform::make<trelk::will::CoreClip>();
    container->addChild(prizeContainer_);
    container->setTouch(picking_);
}

void PickScreen::onLoadFinish() {
    auto flow = flow_.lock();
    if (!flow) return;
    auto life = lifeToken();
    std::uint32_t place = 0;
    for (const auto& prize : flow->elements) {
        // Counted before the skip, so an id stays the place in flow->elements that the reward
        // screen looks up. In a list of A, null, C, the clip of C gets 2.
        const std::uint32_t index = place++;
        if (!prize || !prize->clip) continue;
        RouletteClipPtr clip = prize->clip;
        clip->id = index;
        prizeContainer_->addChild(clip);
        // The clip will hold this listener, so a strong pointer here would make the clip keep
        // itself alive.
        std::weak_ptr<RouletteClip> pressed = clip;
        platform::Listener onPress = [this, life, pressed](platform::Event&) {
            if (life.expired()) return;
            if (auto c = pressed.lock()) onPrizePress(c);
        };
        clip->addEventListener(platform::MouseEvent::MOUSE_DOWN, onPress);
        container->enlistEvent(clip, platform::MouseEvent::MOUSE_DOWN, onPress);
    }
}

void PickScreen::onPrizePress(const RouletteClipPtr& clip) {
    // No second pick.
    container->setTouch(false);
    auto life = lifeToken();
    // Set before flip(), because the clip's timeline calls back during that animation.
    clip->onShowPrize = [this, life](RouletteClip& shown) {
        if (!life.expired()) showPrize(shown);
    };
    clip->flip();
}

void PickScreen::showPrize(RouletteClip& clip) {
    if (prizeShown_) return;
    auto flow = flow_.lock();
    if (!flow || !manager()) return;
    // Set only once the flow and manager are known to exist, so an attempt that fails these checks
    // does not use up the single showing.
    prizeShown_ = true;
    manager()->loadScreen(trelk::will::ScreenClass::of<RewardScreen>(),
                          Value::list({Value(flow), Value(clip.id)}));
}

void PickScreen::onUnload(const Value&) {
    startAnimating();
    container->removeAllEventListeners();
    trelk::wit::Animator::summon();
    auto animator = trelk::wit::Animator::main();
    // Every path has to reach stopAnimating(): at once when there is no animator, otherwise from
    // the fade's end function.
    if (!animator) {
        stopAnimating();
        return;
    }
    auto life = lifeToken();
    platform::Function faded = [this, life](const platform::List&) -> Value {
        if (!life.expired()) stopAnimating();
        return {};
    };
    animator->add(container, FADE_MS, Value::record({{"alpha", 0}}), Value::record({{"endFunction", Value(faded)}}));
}

void PickScreen::destroy() {
    container->removeAllEventListeners();
    GameScreen::destroy();
}

}  // namespace vorra_store

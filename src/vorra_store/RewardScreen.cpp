/*
 * Shows the picked prize and waits for one mouse release to close the flow. onPreload() finds the
 * prize, fills the host's clip and builds the popup; onLoadFinish() shows it, reports the pick and
 * starts listening on the stage. release_ is both the listener and the mark that listening is on,
 * so stopListening() can run from the release, the unload and destroy() in turn.
 */
#include "vorra_store/RewardScreen.h"

#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "trelk/will/Core.h"
#include "trelk/wit/Animator.h"
#include "vorra_store/RouletteManager.h"

namespace vorra_store {

using platform::Value;

RewardScreen::RewardScreen(trelk::will::BaseScreenManager* owner) : GameScreen(owner) {}

RewardScreen::~RewardScreen() = default;

void RewardScreen::onPreload(const Value& parameter) {
    auto flow = parameter.at(0).as<RouletteManager>();
    flow_ = flow;
    if (!flow) return;
    const auto index = static_cast<std::size_t>(parameter.at(1).toInt());
    // A negative index turns into a huge unsigned one, fails this test and yields no prize.
    RouletteObjectPtr prize = index < flow->elements.size() ? flow->elements[index] : nullptr;
    if (!prize) return;

    if (flow->reward_background) container->addChild(flow->reward_background);
    if (auto clip = flow->popup_container) {
        clip->addImage(prize->object_image);
        clip->prize_id = prize->id;
        clip->show();
        popup_ = trelk::will::makePopup<RewardPopup>(manager(), clip, clip->has_overlay);
        popup_->init(flow->pillar());
        popup_->SHOW_TIME = POPUP_SHOW_TIME;
    }
    // Set even without a popup clip, and before onLoadFinish() calls prizePicked().
    flow->picked_reward_id = prize->id;
}

void RewardScreen::onLoadFinish() {
    auto flow = flow_.lock();
    if (!flow) return;
    if (popup_) popup_->show();
    flow->prizePicked();
    auto* stage = avatar->stage();
    if (!stage) return;
    // Kept in a member so that the very same listener can be removed later.
    release_ = platform::listener(this, &RewardScreen::onStageRelease);
    stage->addEventListener(platform::MouseEvent::MOUSE_UP, release_);
    avatar->enlistEvent(stage, platform::MouseEvent::MOUSE_UP, release_);
}

void RewardScreen::onStageRelease(platform::Event&) {
    // Removed before close(), so a further release cannot close the flow a second time.
    stopListening();
    if (auto flow = flow_.lock()) flow->close();
}

void RewardScreen::stopListening() {
    if (release_.empty()) return;
    if (auto* stage = avatar->stage()) stage->removeEventListener(platform::MouseEvent::MOUSE_UP, release_);
    // Also drops the entry that enlistEvent() made on the avatar, even when the stage is already
    // gone.
    avatar->removeEventListener(platform::MouseEvent::MOUSE_UP, release_);
    release_ = {};
}

void RewardScreen::onUnload(const Value&) {
    stopListening();
    if (popup_) popup_->destroy();
    trelk::wit::Animator::summon();
    if (auto animator = trelk::wit::Animator::main()) animator->add(container, FADE_MS, Value::record({{"alpha", 0}}));
}

void RewardScreen::destroy() {
    stopListening();
    GameScreen::destroy();
}

}  // namespace vorra_store

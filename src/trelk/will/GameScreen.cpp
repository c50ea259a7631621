/*
 * Builds a screen's display branch, container inside avatar inside the manager's screen container,
 * and takes it down again.
 */
#include "trelk/will/GameScreen.h"

#include <string>
#include <typeinfo>

#include "platform/core/Log.h"
#include "trelk/will/BaseScreenManager.h"
#include "trelk/will/Core.h"
#include "trelk/will/ScreenClass.h"

namespace trelk::will {

GameScreen::GameScreen(BaseScreenManager* owner) : CoreScreen(owner) {
    avatar = platform::make<PillarClip>(owner ? owner->getRoot() : nullptr);
    avatar->setName(std::string(AVATAR_NAME));
    container = platform::make<CoreClip>();
}

GameScreen::~GameScreen() = default;

void GameScreen::create(BaseScreenManager* owner, int index) {
    BaseScreenManager* target = owner ? owner : _manager;
    auto root = target ? target->getRoot() : nullptr;
    // Without a root the avatar keeps its position.
    if (root) avatar->moveTo(root->baseGameWidth / 2.0, root->baseGameHeight / 2.0);
    platform::Log::write(platform::formatNumber(avatar->x()) + " " + platform::formatNumber(avatar->y()));
    // typeid on the live object names the subclass, not GameScreen.
    avatar->setName(std::string(NAME_PREFIX) + ScreenClass::qualifiedName(typeid(*this)));
    if (target && target->screenContainer) target->screenContainer->addChildAt(avatar, index);
    avatar->addChild(container);
    // Cancels the avatar's offset: with an 800x600 base the avatar sits at (400, 300) and the
    // container at (-400, -300), so scaling works around the centre.
    container->moveTo(-avatar->x(), -avatar->y());
}

void GameScreen::destroy() {
    if (auto* holder = avatar->parent()) holder->removeChild(avatar.get());
    avatar->removeAllEventListeners();
}

}  // namespace trelk::will

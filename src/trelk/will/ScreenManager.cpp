/*
 * Presents one clip, _avatar, as the manager's face: children and events given to the manager are
 * passed on to it. The clip sits on the pillar and holds the screen layer with the over layer
 * above it. Without an avatar the forwarding calls do nothing.
 */
#include "trelk/will/ScreenManager.h"

#include <string>

#include "platform/core/Log.h"
#include "trelk/will/Core.h"
#include "trelk/will/CoreClip.h"
#include "trelk/will/Structure.h"

namespace trelk::will {

ScreenManager::ScreenManager(Structure& owner) : structure(&owner) {
    _avatar = owner.createCoreClip();
    pillar = owner.pillar;
    // Needs structure and _avatar already set. The avatar joins the pillar afterwards, so it
    // arrives there with both layers in place.
    createContainers();
    if (pillar && _avatar) pillar->addChild(_avatar);
}

ScreenManager::~ScreenManager() = default;

void ScreenManager::createContainers() {
    screenContainer = structure->createCoreClip();
    overContainer = structure->createCoreClip();
    if (!_avatar) return;
    _avatar->addChild(screenContainer);
    // Added second, so its content is drawn over the screens.
    _avatar->addChild(overContainer);
}

std::shared_ptr<Core> ScreenManager::getRoot() { return pillar; }

void ScreenManager::refreshClips() {
    if (pillar) pillar->invalidate();
}

void ScreenManager::addChild(const platform::DisplayObjectPtr& child) {
    if (_avatar) _avatar->addChild(child);
}

void ScreenManager::addChildAt(const platform::DisplayObjectPtr& child, int index) {
    if (_avatar) _avatar->addChildAt(child, index);
}

// The argument is ignored: the attempt is logged with a stack trace and the avatar stays.
void ScreenManager::setAvatar(const std::shared_ptr<CoreClip>&) {
    platform::Log::write(std::string(AVATAR_READ_ONLY) + "[object " + className() + "]");
    Core::printStackTrace();
}

void ScreenManager::dispatchEvent(std::string_view type, const platform::Value& parameters) {
    if (!_avatar) return;
    // Missing parameters become an empty list, so null is not passed on.
    _avatar->fireEvent(type, parameters.isNullish() ? platform::Value(platform::List{}) : parameters);
}

void ScreenManager::addEventListener(std::string_view type, const platform::Listener& function) {
    if (_avatar) _avatar->attachEvent(type, function);
}

void ScreenManager::removeEventListener(std::string_view type, const platform::Listener& function) {
    if (_avatar) _avatar->removeEvent(type, function);
}

}  // namespace trelk::will

/*
 * Wraps a ready-made clip as a popup by handing it over as the background, and adds the X mark
 * once, after the base construction.
 */
#include "vorra_store/RewardPopup.h"

#include "vorra_store/VORRAStore.h"

namespace vorra_store {

RewardPopup::RewardPopup(trelk::will::BaseScreenManager* owner, RoulettePrizePopupContainerPtr clip, bool withOverlay)
    : Popup(owner, withOverlay), clip_(std::move(clip)) {}

RewardPopup::~RewardPopup() = default;

void RewardPopup::construct() {
    Popup::construct();
    if (x_mark) return;
    x_mark = VORRAStore::createX(manager);
    if (x_mark) addChild(x_mark);
}

void RewardPopup::generateBackground() { background = clip_; }

// Deliberately empty: the clip keeps its own size.
void RewardPopup::resizeBackground() {}

}  // namespace vorra_store

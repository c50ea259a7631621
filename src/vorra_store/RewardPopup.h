#pragma once
// The reward popup: the host's prize popup clip as its content, with the X mark above the
// overlay and below the content. The X mark is a picture only.

#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "trelk/will/Popup.h"
#include "vorra_store/RoulettePrizePopupContainer.h"

namespace vorra_store {

class RewardPopup : public trelk::will::Popup {
public:
    RewardPopup(trelk::will::BaseScreenManager* manager, RoulettePrizePopupContainerPtr clip, bool hasOverlay = true);
    ~RewardPopup() override;

    [[nodiscard]] std::string className() const override { return "RewardPopup"; }

    void construct() override;
    void generateBackground() override;
    void resizeBackground() override;

    platform::DisplayObjectPtr x_mark;

private:
    RoulettePrizePopupContainerPtr clip_;
};

}  // namespace vorra_store

#pragma once
// Base class of the prize popup clip: a slot that receives the picked prize's picture, the id of
// the prize shown, and whether the reward popup puts a dark overlay behind it.

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace vorra_store {

class RoulettePrizePopupContainer : public platform::MovieClip {
public:
    RoulettePrizePopupContainer();
    ~RoulettePrizePopupContainer() override;

    [[nodiscard]] std::string className() const override { return "RoulettePrizePopupContainer"; }

    // Replaces the slot's first child with the picture, beneath everything else there, centred
    // on the slot's origin (for a picture that stands at its own origin).
    void addImage(const platform::DisplayObjectPtr& picture);
    // A hook for subclasses.
    virtual void show();

    std::shared_ptr<platform::DisplayObjectContainer> reward_image_container;
    std::string prize_id;
    bool has_overlay = true;
};

using RoulettePrizePopupContainerPtr = std::shared_ptr<RoulettePrizePopupContainer>;

}  // namespace vorra_store

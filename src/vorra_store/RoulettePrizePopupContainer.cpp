/*
 * Places the picked prize's picture in the popup clip's image slot.
 */
#include "vorra_store/RoulettePrizePopupContainer.h"

namespace vorra_store {

RoulettePrizePopupContainer::RoulettePrizePopupContainer() = default;

RoulettePrizePopupContainer::~RoulettePrizePopupContainer() = default;

void RoulettePrizePopupContainer::addImage(const platform::DisplayObjectPtr& picture) {
    if (!reward_image_container || !picture) return;
    if (reward_image_container->numChildren() > 0) reward_image_container->removeChildAt(0);
    reward_image_container->addChildAt(picture, 0);
    // Half the size is subtracted from the current position: a 100 by 60 picture at 0,0 ends at
    // -50,-30.
    picture->setX(picture->x() - picture->width() / 2);
    picture->setY(picture->y() - picture->height() / 2);
}

void RoulettePrizePopupContainer::show() {}

}  // namespace vorra_store

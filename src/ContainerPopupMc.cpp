#include "ContainerPopupMc.h"

#include "platform/library/Library.h"

ContainerPopupMc::ContainerPopupMc() {
    auto& library = platform::Library::current();
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    auto pointAtSlot = [this] {
        reward_image_container =
            std::dynamic_pointer_cast<platform::DisplayObjectContainer>(getChildByName(std::string(IMAGE_CONTAINER)));
    };
    // Frame 1's code runs only once the clip has been on the stage for a frame; the slot is
    // needed as soon as the host hands the clip over.
    pointAtSlot();
    addFrameScript(0, pointAtSlot);
}

void ContainerPopupMc::registerSymbol() { platform::Library::registerClass<ContainerPopupMc>(std::string(SYMBOL)); }

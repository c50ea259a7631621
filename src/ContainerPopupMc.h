#pragma once
// The prize popup clip of this game: a panel whose child "image_container" receives the picked
// prize's picture.

#include <string>
#include <string_view>

#include "vorra_store/RoulettePrizePopupContainer.h"

class ContainerPopupMc : public vorra_store::RoulettePrizePopupContainer {
public:
    static constexpr std::string_view SYMBOL = "ContainerPopupMc";
    static constexpr std::string_view IMAGE_CONTAINER = "image_container";

    ContainerPopupMc();
    [[nodiscard]] std::string className() const override { return "ContainerPopupMc"; }

    // Library symbol "ContainerPopupMc" builds this class.
    static void registerSymbol();
};

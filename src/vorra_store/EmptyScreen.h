#pragma once
// A screen with no content, loaded to close the flow: the screen on show unloads, and this one
// loads at the next frame.

#include <string>

#include "trelk/will/CoreScreen.h"

namespace vorra_store {

class EmptyScreen : public trelk::will::CoreScreen {
public:
    using CoreScreen::CoreScreen;
    [[nodiscard]] std::string className() const override { return "EmptyScreen"; }
};

}  // namespace vorra_store

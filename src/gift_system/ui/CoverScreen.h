#pragma once
// Base of the gift module's small full-screen clips (countdown, alert, loading): an editor
// clip whose stretched background covers the visible area, so no tap reaches the game under it.

#include <initializer_list>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace platform {
class Stage;
}

namespace gift_system::ui {

class CoverScreen : public platform::MovieClip {
public:
    static constexpr std::string_view BACKGROUND = "background";

protected:
    CoverScreen(std::string_view symbol, platform::Stage* stageRef);

    // Stretches the background to the visible area, centres the screen, the background and the
    // named parts on it, then corrects the background and the parts for show-all.
    void layOut(std::initializer_list<std::string_view> parts);
    [[nodiscard]] bool showAll() const;

    platform::Stage* stageRef_ = nullptr;
};

}  // namespace gift_system::ui

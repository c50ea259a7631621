#pragma once
// The cover shown while a server time is awaited. No input and no timer of its own: the
// manager takes it away on the reply or at its cap.

#include <string>
#include <string_view>

#include "gift_system/ui/CoverScreen.h"

namespace gift_system::ui {

class LoadingScreen : public CoverScreen {
public:
    static constexpr std::string_view SYMBOL = "LoadingScreen";
    static constexpr std::string_view LOADER = "loader";

    explicit LoadingScreen(platform::Stage* stageRef);
    [[nodiscard]] std::string className() const override { return std::string(SYMBOL); }

    // Safe to call twice.
    void destroy();

private:
    void onAddedToStage();
};

}  // namespace gift_system::ui

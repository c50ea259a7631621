#pragma once
// The store panel until its own issue builds it: a labelled card over the current screen
// with its close button closeBtn (whoever opened the panel wires it) and a tasks alert
// alertPannel holding the go-to-village button gotoVillage. While it is on the stage
// shopActive is set and the banner is hidden; leaving the stage applies the banner rule.

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace com::screens {

class shopScreen : public platform::MovieClip {
public:
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    static constexpr std::string_view ALERT_PANNEL = "alertPannel";
    static constexpr std::string_view GOTO_VILLAGE = "gotoVillage";
    static constexpr std::string_view TITLE = "STORE PANEL";

    shopScreen();
    [[nodiscard]] std::string className() const override { return "shopScreen"; }

    [[nodiscard]] std::shared_ptr<platform::DisplayObject> gotoVillage() const;

    std::shared_ptr<platform::Sprite> closeBtn;
    std::shared_ptr<platform::Sprite> alertPannel;

private:
    void onAddedToStage();
    void onRemovedFromStage();
};

}  // namespace com::screens

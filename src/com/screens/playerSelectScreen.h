#pragma once
// The doll choice: the three dolls stand as buttons; a tap zooms one into a name panel with a
// select and a close button and plays a voice line. Select stores the choice and makes a fresh
// doll clip for the dress-up salon; back leaves with nothing changed. Leaving always runs the
// screen's closing transition and returns to the village.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
class MouseEvent;
}  // namespace platform

namespace com::screens {

class playerSelectScreen : public platform::MovieClip {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "PlayerSelectScreen";
    static constexpr std::array<std::string_view, 3> PERS_BTNS{"pers1Btn", "pers2Btn", "pers3Btn"};
    static constexpr std::string_view PANOU_PERS = "panouPers";
    static constexpr std::string_view NUME_PERS = "numePers";
    static constexpr std::string_view SELECT_BTN = "selectBtn";
    static constexpr std::string_view CLOSE_BTN = "closeBtn";
    static constexpr std::string_view BACK_BTN = "backBtn";
    static constexpr std::string_view BLACK_SCREEN = "blackScreen";
    static constexpr std::string_view MENU = "menuButoane";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view TRANZITION_MC = "tranzition_mc";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr std::string_view CHARACTER = "character";
    static constexpr std::string_view PLAYER_SELECT_SCREEN = "playerSelectScreen";
    static constexpr std::string_view VOICE = "genericsound";
    // Where a zoomed doll goes.
    static constexpr double ZOOM_X = 475.0;
    static constexpr double ZOOM_Y = 1298.0;
    static constexpr double ZOOM_SCALE = 2.22;
    static constexpr double ZOOM_SECONDS = 0.5;

    playerSelectScreen(Callback addNextScreen, Callback destroyParent);
    ~playerSelectScreen() override;
    [[nodiscard]] std::string className() const override { return "playerSelectScreen"; }

    // Leaves the screen: covers it with its transition, then tears down and calls back. A second
    // call while leaving does nothing.
    void destroyPlayerSelectScreen();
    // Stops everything the screen started and removes its children, with no transition and no
    // callbacks (the hub's task jump); safe to call twice.
    void teardown();

    Callback addNextScreen;
    Callback destroyParent;
    unsigned persSelected = 0;
    int nextVoice = 1;

    // A doll button as placed, recorded when the screen goes on stage.
    struct Placed {
        double ix = 0.0;
        double iy = 0.0;
        double iscaleX = 1.0;
        double iscaleY = 1.0;
    };
    std::array<Placed, 3> placed{};

    [[nodiscard]] bool leaving() const { return leaving_; }

private:
    void onAddedToStage(platform::Event& event);
    void onTap(platform::MouseEvent& event);
    void voiceLine();
    void zoomIn(unsigned n);
    void zoomOut();
    void onClosed(platform::Event& event);
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> doll(unsigned n) const;

    bool leaving_ = false;
    bool gone_ = false;
    std::shared_ptr<platform::MovieClip> transition_;  // the clip whose "closed" is awaited
};

}  // namespace com::screens

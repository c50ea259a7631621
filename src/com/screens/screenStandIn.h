#pragma once
// What a screen of a later issue is until it arrives: a coloured canvas with the screen's
// name, its transition clip tranzition_mc, its own fold-out menu and More Games button, and a
// back action that leaves to the village by the hub's protocol (cover with "close", then on
// "closed" its teardown and both of the hub's callbacks).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

class tranzitionAnim;

namespace com::utils {
class menuButtons;
}

namespace com::screens {

class screenStandIn : public platform::MovieClip {
public:
    static constexpr std::string_view TRANZITION_MC = "tranzition_mc";
    static constexpr std::string_view TITLE_TXT = "title_txt";
    static constexpr std::string_view BACK_BTN = "backBtn";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view MORE_GAMES_SYMBOL = "MoreGamesBtn";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr std::string_view STAND_IN = "(stand-in)";

    // Which of the two callbacks a leave calls first.
    enum class Order { VillageFirst, DestroyFirst };

    screenStandIn(std::string title, std::uint32_t colour, std::function<void()> toVillage,
                  std::function<void()> destroyParent, Order order);
    ~screenStandIn() override;

    // Leaves to the village: once, however often it is asked for.
    void backClicked();
    // Listeners, tweens and children go; safe to call twice.
    void teardown();

    [[nodiscard]] bool leaving() const { return leaving_; }
    [[nodiscard]] bool tornDown() const { return tornDown_; }
    [[nodiscard]] const std::string& title() const { return title_; }

    std::shared_ptr<tranzitionAnim> tranzition_mc;
    std::shared_ptr<com::utils::menuButtons> menuButoane;
    std::shared_ptr<platform::DisplayObject> moreGamesBtn;

protected:
    // A stand-in's own lines over the canvas (below the menu).
    void addLine(const std::string& text, double y, double size = 36);

private:
    void onClosed();
    void onMoreGames();

    std::string title_;
    std::function<void()> toVillage_;
    std::function<void()> destroyParent_;
    Order order_;
    std::shared_ptr<platform::DisplayObject> backButton_;
    bool leaving_ = false;
    bool tornDown_ = false;
};

}  // namespace com::screens

#pragma once
// What a simulated ad service draws on the stage's native layer, in device pixels: a banner
// strip along the top or bottom edge of the screen, or a full-screen ad with a close button
// ("adCloseBtn") in its top-right corner. Each is labelled with its service, so a player or a
// screenshot tells them apart from the game's own art. A full-screen ad ends by its close
// button or by the back key.

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace platform {
class TextField;
}

namespace platform::adsdk {

class AdView : public Sprite {
public:
    enum class Kind { Banner, FullScreen };
    enum class Edge { Top, Bottom };

    static constexpr std::string_view CLOSE_BUTTON = "adCloseBtn";
    static constexpr std::string_view BANNER_NAME = "adBanner";
    static constexpr std::string_view FULL_SCREEN_NAME = "adFullScreen";

    // colour: the service's own colour (0xRRGGBB); title: "AdMob"; kindText: "Interstitial ad".
    AdView(Kind kind, std::string title, std::string kindText, std::uint32_t colour, bool testMode);
    [[nodiscard]] std::string className() const override { return "AdView"; }

    // Draws the view for a screen of w x h pixels (a banner at its edge).
    void layout(int screenWidth, int screenHeight);
    void setEdge(Edge edge);
    [[nodiscard]] Edge edge() const { return edge_; }
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::string& title() const { return title_; }

    // The banner's height on a screen of that size: a smart banner's 32, 50 or 90 density-
    // independent pixels by the screen's height, at a density of the short edge / 360.
    [[nodiscard]] static int bannerHeight(int screenWidth, int screenHeight);

    // Called when the close button is tapped or the back key pressed (full-screen only).
    std::function<void()> onClose;

private:
    void close();
    Kind kind_;
    std::string title_;
    std::string kindText_;
    std::uint32_t colour_;
    bool testMode_;
    Edge edge_ = Edge::Top;
    std::shared_ptr<TextField> titleText_;
    std::shared_ptr<TextField> kindTextField_;
    std::shared_ptr<Sprite> closeButton_;
};

}  // namespace platform::adsdk

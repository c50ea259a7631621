#pragma once
// The tap trail: a layer over the whole game that bursts five small sparkles (library clip
// "bat1") from every press on the stage; they drift, fade and go. It takes no input itself, so
// every press also reaches what lies below.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.h"

namespace platform {
class Event;
class MouseEvent;
class Stage;
}  // namespace platform

namespace com::utils {

class MouseTrailer : public platform::Sprite {
public:
    static constexpr std::string_view SPARKLE_SYMBOL = "bat1";
    static constexpr double OFFSET = 10.0;  // sparkles start below right of the pointer

    // One live sparkle and what it carries.
    struct Sparkle {
        std::shared_ptr<platform::DisplayObject> clip;
        double boundyLeft = 0.0;
        double boundyTop = 0.0;
        double boundyRight = 0.0;
        double boundyBottom = 0.0;
        double speedX = 0.0;
        double speedY = 0.0;
        double fadeSpeed = 0.0;
    };

    MouseTrailer() = default;
    ~MouseTrailer() override;
    [[nodiscard]] std::string className() const override { return "MouseTrailer"; }

    // Starts the per-frame update and listens for presses on STAGE_REF.
    void init();
    // Stops listening and drops every sparkle; safe to call twice.
    void destroy();

    std::vector<Sparkle> particleArray;
    double particleMaxSpeed = 1.5;
    double particleFadeSpeed = 0.05;
    double particleTotal = 5;
    double particleRange = 50;
    double particleCurrentAmount = 0;

private:
    void onPress(platform::MouseEvent& event);
    void onFrame(platform::Event& event);
    void spawn(double x, double y);

    std::weak_ptr<platform::Stage> stage_;
};

}  // namespace com::utils

#pragma once
// The promo interstitial, as the game reads it through CrossPromotion::interstitial. This
// build has no document to load, so it is never ready unless the test switch makes it so;
// a close always ends with "event_close", also when nothing was showing.

#include <string>

#include "platform/display/Sprite.h"

namespace more_games {

class Interstitial : public platform::Sprite {
public:
    static constexpr const char* CAPTION = "PROMO (stand-in)";

    Interstitial();
    [[nodiscard]] std::string className() const override { return "Interstitial"; }

    void preload(double width, double height);
    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] bool isActive() const { return active_; }
    void showR(platform::DisplayObjectContainer* parent);
    bool show(platform::DisplayObjectContainer* parent, int start_image_number);
    void close();
    void destroy();
    [[nodiscard]] int length() const { return ready_ ? 1 : 0; }

    // Test switch.
    void testSetReady(bool ready) { ready_ = ready; }

private:
    void draw();
    double gameWidth_ = 720.0;
    double gameHeight_ = 1280.0;
    bool ready_ = false;
    bool active_ = false;
};

}  // namespace more_games

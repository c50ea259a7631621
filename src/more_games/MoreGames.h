#pragma once
// The More Games panel, as the game reads it through CrossPromotion::moreGames. This build
// has no document to load, so it is never ready unless the test switch makes it so; a close
// ends with "event_close".

#include <string>

#include "platform/display/Sprite.h"

namespace more_games {

class MoreGames : public platform::Sprite {
public:
    static constexpr const char* CAPTION = "MORE GAMES (stand-in)";

    MoreGames();
    [[nodiscard]] std::string className() const override { return "MoreGames"; }

    void start(double width, double height);
    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] bool isActive() const { return active_; }
    bool showMoreGames(platform::DisplayObjectContainer* parent);
    void close();
    void destroy();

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

#pragma once
// The real game, booted headless and brought to one screen as a player would get there, for the
// frame benchmarks: the title, the village, the dress salon, the photo studio with 20 stickers
// and the memory game, at any device size.

#include <memory>
#include <string>

#include "support/GameHarness.h"

namespace bench {

enum class Screen { Title, Village, Dress, Photo, Memory };

[[nodiscard]] std::string screenName(Screen s);

class GameScene {
public:
    GameScene(Screen screen, int width, int height, bool online = false);

    [[nodiscard]] support::GameHarness& game() { return *game_; }
    [[nodiscard]] platform::HeadlessHost& host() { return game_->host(); }
    [[nodiscard]] platform::Stage& stage() { return game_->stage(); }
    [[nodiscard]] Screen screen() const { return screen_; }
    // False when the game did not reach the screen (the figure is then left out).
    [[nodiscard]] bool ready() const { return ready_; }

    // A small object of the screen that a benchmark may move: a button of its own.
    [[nodiscard]] platform::DisplayObjectPtr smallObject() const;
    // The photo studio's topmost sticker (null elsewhere).
    [[nodiscard]] platform::DisplayObjectPtr topSticker() const;

private:
    bool reach();
    Screen screen_;
    std::unique_ptr<support::GameHarness> game_;
    bool ready_ = false;
};

}  // namespace bench

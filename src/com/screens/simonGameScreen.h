#pragma once
// The music-floor memory game: six coloured cubes light up in a growing random sequence and
// the player taps it back. Every sequence repeated in full scores 10; the first wrong tap ends
// the game, and a game that ends with 70 or more asks the gift system for "musicfloor". Built
// from its library symbol; the hub opens it with its drop-this-screen and go-to-village callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/MovieClip.h"

class tranzitionAnim;

namespace platform {
class DisplayObject;
class Event;
class MouseEvent;
class TextField;
}  // namespace platform

namespace com::screens {

class simonGameScreen : public platform::MovieClip {
public:
    using Callback = std::function<void()>;
    using Cube = std::shared_ptr<platform::MovieClip>;

    static constexpr std::string_view SYMBOL = "SimonGameScreen";
    static constexpr std::string_view MINI_GAME_SCREEN = "MiniGameScreen";
    static constexpr std::string_view QUIT_SCREEN = "quitScreen";
    // Placed children.
    static constexpr std::string_view CUBE_NAMES[] = {"Turquoise", "Magenta", "Purple", "Yellow", "Red", "Green"};
    static constexpr std::string_view START_GAME_MC = "startGame_mc";
    static constexpr std::string_view START_BTN = "start_btn";
    static constexpr std::string_view END_GAME_MC = "endGame_mc";
    static constexpr std::string_view FINAL_SCORE_TXT = "finalScore_txt";
    static constexpr std::string_view FINAL_OUTPUT_TXT = "finalOutput_txt";
    static constexpr std::string_view RESTART_BTN = "restart_btn";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view BACK_BTN = "backBtn";
    static constexpr std::string_view BLACK_MASK_MC = "blackMask_mc";
    static constexpr std::string_view OUTPUT_TXT = "output_txt";
    static constexpr std::string_view SCORE_TXT = "score_txt";
    static constexpr std::string_view MENU = "menuButoane";
    static constexpr std::string_view TRANZITION_MC = "tranzition_mc";
    // Status texts.
    static constexpr std::string_view WATCH = "Watch the sequence...";
    static constexpr std::string_view REPEAT = "Repeat the sequence!";
    static constexpr std::string_view YEAH = "Yeah!";
    static constexpr std::string_view GAME_OVER = "Game Over!";
    static constexpr std::string_view SCORE_PREFIX = "Score: ";
    // Sounds, award, transition.
    static constexpr std::string_view CUBE_SOUND = "cube_";
    static constexpr std::string_view MUSICFLOOR = "musicfloor";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr std::string_view PANEL_EASE = "Elastic.easeInOut";
    // Timing and scoring.
    static constexpr int FIRST_DELAY_MS = 520;
    static constexpr int RESTART_DELAY_MS = 500;
    static constexpr int START_MOVE_MS = 2500;
    static constexpr int RESTART_MOVE_MS = 2000;
    static constexpr int NEXT_MOVE_MS = 1000;
    static constexpr int END_MS = 1200;
    static constexpr double PANEL_SECONDS = 1.25;
    static constexpr int POINTS = 10;
    static constexpr int LIGHT_FRAME = 2;

    // The hub's destroyMusicFloorScreen, then its addVillage.
    simonGameScreen(Callback destroyParent, Callback addVillage);
    ~simonGameScreen() override;
    [[nodiscard]] std::string className() const override { return "simonGameScreen"; }

    // Leaves to the village behind the transition; once, whatever is tapped meanwhile.
    void backClicked();
    // Stops everything the game started, so nothing of it runs afterwards; safe to call twice.
    void destroyGame();

    // The end panel is up (the More Games panel's close then shows no banner).
    static inline bool endPannelIsOn = false;
    static void resetForTests() { endPannelIsOn = false; }

    // What tests read.
    [[nodiscard]] const std::vector<Cube>& buttons() const { return buttons_; }
    [[nodiscard]] const std::vector<Cube>& pattern() const { return pattern_; }
    [[nodiscard]] int position() const { return position_; }
    [[nodiscard]] bool playersTurn() const { return playersTurn_; }
    [[nodiscard]] int score() const { return score_; }
    [[nodiscard]] int delayTime() const { return delayTime_; }
    [[nodiscard]] bool leaving() const { return leaving_; }
    [[nodiscard]] bool tornDown() const { return tornDown_; }

    std::shared_ptr<tranzitionAnim> tranzition_mc;

private:
    // Going on stage, then the player's way through a game.
    void onAddedToStage(platform::Event& event);
    void onMoreGames();
    void onStart();
    void move();
    void onCubeTap(platform::MouseEvent& event);
    void end();
    void onRestart();
    void onClosed(platform::Event& event);

    void scheduleMove(int ms);
    void cancelTimers();
    void growPanel(const std::shared_ptr<platform::DisplayObject>& panel, double to);
    void setStatus(std::string_view text);
    void setScoreText(const std::string& text);
    void wireEndPanel(bool on);
    [[nodiscard]] std::shared_ptr<platform::DisplayObject> endChild(std::string_view name) const;

    Callback destroyParent_;
    Callback addVillage_;
    std::vector<Cube> buttons_;
    std::vector<Cube> pattern_;
    int position_ = 0;
    bool playersTurn_ = false;
    int score_ = 0;
    int delayTime_ = FIRST_DELAY_MS;
    double highScoreNumber = 70;
    std::uint64_t moveCall_ = 0;
    std::uint64_t endCall_ = 0;
    bool started_ = false;
    bool leaving_ = false;
    bool tornDown_ = false;
    std::shared_ptr<platform::DisplayObject> startGame_;
    std::shared_ptr<platform::DisplayObject> startBtn_;
    std::shared_ptr<platform::DisplayObject> endGame_;
    std::shared_ptr<platform::DisplayObject> blackMask_;
    std::shared_ptr<platform::TextField> output_;
    std::shared_ptr<platform::TextField> score_txt_;
    std::shared_ptr<platform::DisplayObject> moreGamesBtn_;
    std::shared_ptr<platform::DisplayObject> menuBack_;
};

}  // namespace com::screens

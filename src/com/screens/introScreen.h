#pragma once
// The title screen: play, sound and More Games buttons, a loading overlay of at most 5000 ms
// while it waits for the promo interstitial, which it shows the moment it is ready; when the
// interstitial closes it asks the gift system for the daily "Clock" award. The first title
// screen of a run gives the three dolls their default looks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
class MouseEvent;
class Timer;
}  // namespace platform

namespace com::screens {

class introScreen : public platform::MovieClip {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SYMBOL = "IntroScreen";
    static constexpr std::string_view PLAY_BTN = "playBtn";
    static constexpr std::string_view SOUND_BTN = "soundBtn";
    static constexpr std::string_view MORE_GAMES_BTN = "moreGamesBtn";
    static constexpr std::string_view DECOR = "decor";
    static constexpr std::string_view LOADING_HOLDER = "loadingHolder1";
    static constexpr std::string_view INTRO_SCREEN = "introScreen";
    static constexpr std::string_view GAME_SOUND = "gameSoundMp3";
    static constexpr std::string_view BUTTON_SOUND = "buttonSound";
    static constexpr std::string_view CLOCK_AWARD = "Clock";
    static constexpr std::string_view CLOCK = "clock";
    static constexpr double LOADING_MS = 5000.0;

    // The third callback is accepted and never called.
    introScreen(Callback addNextScreen, Callback destroyParent, Callback unused = {});
    ~introScreen() override;
    [[nodiscard]] std::string className() const override { return "introScreen"; }

    // Stops everything the screen started and removes its children; safe to call twice.
    void destroyIntroScreen();

    // The default looks of the three dolls, written into PERS1..3 (every key of each doll's
    // list first set to 0).
    static void writeDefaultLooks();

    Callback addNextScreen;
    Callback destroyParent;
    std::shared_ptr<platform::MovieClip> myLoadingHolder;
    std::shared_ptr<platform::Timer> myTimer2;

    [[nodiscard]] bool polling() const;

private:
    void onAddedToStage(platform::Event& event);
    void onPoll(platform::Event& event);
    void closeLoading();
    void onLoadingTimer(platform::Event& event);
    void onInterstitialClosed(platform::Event& event);
    void onTap(platform::MouseEvent& event);
    void onPlay();
    void toggleSound();
    void showSoundFrame();
    void stopPoll();

    bool left_ = false;  // play ran or the screen was torn down
};

}  // namespace com::screens

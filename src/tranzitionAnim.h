#pragma once
// The screen transition: an 80-frame library clip whose "close" label covers the screen
// (frames 2 to 40, ending with "closed") and whose "open" label uncovers it (ending with
// "opened" on frame 80). transitionIsOpen is set from frame 2 until frame 80. While it runs
// (from "close" or "open" to frame 80) an invisible cover over the whole screen takes every
// press, so nothing under the moving curtains is tapped.
//
// The curtains are a clip of their own ("curtains"), drawn for the canvas. While the transition
// runs it shows the transition's frame and is stretched sideways over the stage's visible area,
// so on a screen wider than the canvas the curtains still start outside what it shows and
// cover all of it when closed.

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
class ScreenCover;
}  // namespace platform

class tranzitionAnim : public platform::MovieClip {
public:
    static constexpr std::string_view SYMBOL = "tranzitionAnim";
    static constexpr std::string_view DUMMY_SYMBOL = "tranzitionAnimDummy";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSED = "closed";
    static constexpr std::string_view OPENED = "opened";
    static constexpr std::string_view PHOTO_SCREEN = "photoScreen";
    static constexpr std::string_view MINI_GAME_SCREEN = "MiniGameScreen";
    static constexpr std::string_view CURTAINS = "curtains";
    static constexpr int TOTAL_FRAMES = 80;
    static constexpr int CLOSE_FRAME = 2;
    static constexpr int COVERED_FRAME = 40;
    static constexpr int OPEN_FRAME = 50;  // used only when the library gives no "open" label
    static constexpr int BANNER_FRAME = 70;

    tranzitionAnim();
    [[nodiscard]] std::string className() const override { return "tranzitionAnim"; }

private:
    void takePresses(bool take);
    // The curtains on this clip's frame, across the visible area; every frame while running.
    void follow(bool on);
    void fitCurtains();
    void onExitFrame(platform::Event& event);
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onStart();
    void onCovered();
    void onLate();
    void onEnd();

    std::shared_ptr<platform::ScreenCover> pressCover_;
    bool following_ = false;
};

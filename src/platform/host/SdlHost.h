#pragma once
// Plays the game in an SDL2 window of the device's size (scaled down to fit a smaller desktop,
// the device size staying the logical one), in real time, paced at the frame rate, drawing
// with cairo into a streaming texture only when the display list changed. The mouse acts as
// a finger; Escape or Backspace is the back key; window focus is activate/deactivate;
// Ctrl+wheel zooms and Shift+wheel rotates (gestures), as two fingers do where SDL sees them.

#include <cstdint>
#include <string>

#include <SDL.h>
#include <cairo.h>

#include "platform/host/Options.h"
#include "platform/host/Runtime.h"

namespace platform {

class SdlHost {
public:
    explicit SdlHost(Options options);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Whether a window can be opened here: a display is named and SDL's video starts.
    [[nodiscard]] static bool displayAvailable();

    // Opens the window; false with the reason in error.
    [[nodiscard]] bool open(std::string& error);
    // Runs until the window closes or the app asks to leave; answers the exit code.
    int run();

    [[nodiscard]] Runtime& runtime() { return runtime_; }
    [[nodiscard]] Stage& stage() { return runtime_.stage(); }

    // Maps an SDL key to the runtime's key code and character (0 when it has none).
    [[nodiscard]] static int keyCodeOf(SDL_Keycode key, int& charCode);

private:
    void handle(const SDL_Event& e);
    void present();
    [[nodiscard]] Point toStage(double deviceX, double deviceY) const;
    void close();

    Runtime runtime_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    bool videoStarted_ = false;
    bool quit_ = false;
    bool dirty_ = true;
    bool buttonDown_ = false;
    Point lastMouse_;  // device pixels
};

}  // namespace platform

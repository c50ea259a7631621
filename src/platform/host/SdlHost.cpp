/*
 * Hosts the runtime in an SDL2 window and drives it in real time. The run loop hands SDL events to
 * handle(), which turns them into calls on the runtime's input dispatcher, then runs a frame when
 * one is due and calls present() if something needs drawing. Pixels go from the renderer into a
 * cairo surface, from there into a streaming texture, and then to the window. open() has to
 * succeed before run(), because it makes the window, texture and surface that present() uses. The
 * flags quit_ and dirty_ carry what handle() learned to the loop and to present().
 */
#include "platform/host/SdlHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/events/Keyboard.h"

namespace platform {

namespace {

// Milliseconds from a steady clock, so changing the system time cannot stall or rush the frame
// pacing. Differences between two readings are what run() uses.
double realMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

SdlHost::SdlHost(Options options) : runtime_(std::move(options), Clock::Kind::Real) {}

// close() also copes with an open() that failed half way, since it checks each handle before
// releasing it.
SdlHost::~SdlHost() { close(); }

// The environment is looked at first, so SDL video is not started at all when no display or driver
// is named. SDL counts the starts of a subsystem, so the quit here balances just this probe's own
// start.
bool SdlHost::displayAvailable() {
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Each failure returns at once and leaves what was already made to close(), which the destructor
// runs.
bool SdlHost::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Set only after the start succeeded, so that close() does not quit a subsystem this object
    // never started.
    videoStarted_ = true;
    const int dw = stage().fullScreenWidth(), dh = stage().fullScreenHeight();
    int ww = dw, wh = dh;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (dw > usable.w || dh > usable.h)) {
        // Fit the desktop; the device size stays the logical one.
        const double scale = std::min(usable.w * 0.95 / dw, usable.h * 0.95 / dh);
        // A 1080x1920 device on a usable area of 1920x1040 gives min(1824/1080, 988/1920) =
        // 0.5146, hence a window of 556x988. The lower bound of 1 keeps an extreme shape from
        // rounding to a side of zero.
        ww = std::max(1, static_cast<int>(std::lround(dw * scale)));
        wh = std::max(1, static_cast<int>(std::lround(dh * scale)));
    }
    // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture to
    // smooth the scaled picture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow("Zuvella Zevez", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the software one is tried before giving up.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        return false;
    }
    // From here SDL scales drawing to the window and reports mouse positions in logical units, so
    // handle() can treat them as device pixels even when the window was shrunk.
    SDL_RenderSetLogicalSize(renderer_, dw, dh);
    // ARGB8888 and cairo's ARGB32 both keep a pixel as one native 32-bit word with alpha on top,
    // which lets present() copy rows without converting them. Texture and surface must stay the
    // same size, because damage areas use the same coordinates in both.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dw, dh);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
    if (!texture_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        error = std::string("SDL texture: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SdlHost::close() {
    // Released in reverse order of dependence: the texture belongs to the renderer and the
    // renderer to the window. The handles are cleared afterwards, so a second call does nothing.
    if (surface_) cairo_surface_destroy(surface_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    surface_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

Point SdlHost::toStage(double deviceX, double deviceY) const {
    return runtime_.stagePtr()->deviceToStage({deviceX, deviceY});
}

// charCode is cleared first, so keys without a character, such as the arrows, report 0. A result
// of 0 means the key has no counterpart, and handle() drops it.
int SdlHost::keyCodeOf(SDL_Keycode key, int& charCode) {
    charCode = 0;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return Keyboard::BACK;
        case SDLK_MENU: return Keyboard::MENU;
        case SDLK_AC_SEARCH: return Keyboard::SEARCH;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: charCode = 13; return Keyboard::ENTER;
        case SDLK_SPACE: charCode = 32; return Keyboard::SPACE;
        case SDLK_LEFT: return Keyboard::LEFT;
        case SDLK_RIGHT: return Keyboard::RIGHT;
        case SDLK_UP: return Keyboard::UP;
        case SDLK_DOWN: return Keyboard::DOWN;
        case SDLK_TAB: charCode = 9; return Keyboard::TAB;
        default: break;
    }
    // SDL's codes for these keys are their ASCII values, with letters in lower case, so A gives
    // the character 97 whether or not Shift is held.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        charCode = static_cast<int>(key);
        return Keyboard::codeOf(static_cast<char>(key));
    }
    return 0;
}

void SdlHost::handle(const SDL_Event& e) {
    InputDispatcher& input = runtime_.input();
    const SDL_Keymod mods = SDL_GetModState();
    // Refreshed before every event, so that the press or key passed on below is seen with the
    // current state of Ctrl and Shift.
    input.setModifiers((mods & KMOD_CTRL) != 0, (mods & KMOD_SHIFT) != 0);
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        // An exposed or resized window has lost its picture although the display list did not
        // change, so dirty_ forces a full redraw.
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.activate();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.deactivate();
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) dirty_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            lastMouse_ = {static_cast<double>(e.button.x), static_cast<double>(e.button.y)};
            // Remembered so that motion counts as a drag, and so that a release is passed on only
            // after a press seen here.
            buttonDown_ = true;
            input.press(toStage(lastMouse_.x, lastMouse_.y));
            break;
        case SDL_MOUSEMOTION:
            lastMouse_ = {static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)};
            // A finger has no hover: only a held button moves the pointer.
            if (buttonDown_) input.move(toStage(lastMouse_.x, lastMouse_.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !buttonDown_) break;
            lastMouse_ = {static_cast<double>(e.button.x), static_cast<double>(e.button.y)};
            buttonDown_ = false;
            input.release(toStage(lastMouse_.x, lastMouse_.y));
            break;
        case SDL_MOUSEWHEEL: {
            // Wheel gestures act at the last known mouse position, which is also tracked while no
            // button is held.
            const Point p = toStage(lastMouse_.x, lastMouse_.y);
            // A flipped wheel reports the opposite sign, which is turned back here. With Ctrl, two
            // steps up zoom by 1.1 * 1.1 = 1.21 and one step down by about 0.91; with Shift, three
            // steps rotate by 15 degrees.
            const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (steps == 0) break;
            if (mods & KMOD_CTRL) input.zoom(p, std::pow(1.1, steps));
            else if (mods & KMOD_SHIFT) input.rotate(p, 5.0 * steps);
            else input.wheel(p, steps);
            break;
        }
        case SDL_MULTIGESTURE: {
            // SDL gives the gesture's centre as fractions of the touch area, so it is scaled to
            // device pixels first. The small thresholds drop jitter; a dDist of 0.05 becomes a
            // zoom of 1.1, and the floor of 0.1 keeps the factor positive. dTheta comes in radians
            // and is passed on in degrees.
            const Point p = toStage(e.mgesture.x * stage().fullScreenWidth(), e.mgesture.y * stage().fullScreenHeight());
            if (std::fabs(e.mgesture.dDist) > 0.0005) input.zoom(p, std::max(0.1, 1.0 + 2.0 * e.mgesture.dDist));
            if (std::fabs(e.mgesture.dTheta) > 0.0005) input.rotate(p, e.mgesture.dTheta * 180.0 / M_PI);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one keyDown until it is released.
            if (e.type == SDL_KEYDOWN && e.key.repeat) break;
            int ch = 0;
            const int code = keyCodeOf(e.key.keysym.sym, ch);
            if (code == 0) break;
            if (e.type == SDL_KEYDOWN) input.keyDown(code, ch);
            else input.keyUp(code, ch);
            break;
        }
        default: break;
    }
}

void SdlHost::present() {
    Renderer& renderer = runtime_.renderer();
    // With dirty_ set, everything is marked for redrawing, so the damage is not limited to what
    // changed in the display list.
    if (dirty_) renderer.invalidateAll();
    const DamageList& damage = renderer.renderFrame(stage(), surface_, 0x000000);
    dirty_ = false;
    if (damage.empty()) return;
    // Only the redrawn areas travel to the window's texture.
    const unsigned char* pixels = cairo_image_surface_get_data(surface_);
    // The stride is in bytes and locates the first pixel of an area: with a stride of 1920, an
    // area at x 10, y 2 starts at 2 * 1920 + 10 * 4 = 3880. It is also the pitch SDL needs to step
    // from row to row in the surface.
    const int stride = cairo_image_surface_get_stride(surface_);
    for (const auto& r : damage.rects()) {
        const SDL_Rect area{r.x0, r.y0, r.width(), r.height()};
        SDL_UpdateTexture(texture_, &area, pixels + std::size_t(r.y0) * stride + std::size_t(r.x0) * 4, stride);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The back buffer's contents are not kept after a present, so the whole texture is drawn again
    // even if a small area was uploaded.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    dirty_ = false;
}

int SdlHost::run() {
    if (!window_) return 1;
    // next is the time the coming frame is due; starting at the present makes the first frame run
    // at once.
    double next = realMs();
    while (!quit_ && !runtime_.exitRequested()) {
        SDL_Event e;
        // The loop sleeps in SDL until the frame is due or an event arrives. Cutting the wait to
        // whole milliseconds wakes it slightly early rather than late, and the last millisecond is
        // spent polling.
        const double wait = next - realMs();
        if (wait > 1.0 && SDL_WaitEventTimeout(&e, static_cast<int>(wait))) handle(e);
        while (SDL_PollEvent(&e)) handle(e);
        // Checked again because the events just handled may have asked to leave, and no further
        // frame should run then.
        if (quit_ || runtime_.exitRequested()) break;
        const double now = realMs();
        if (now < next) continue;
        runtime_.runFrame();
        if (dirty_ || runtime_.renderer().needsRedraw()) present();
        // Adding to the due time instead of to now keeps the average rate exact: at 25 frames a
        // second it grows by 40 ms, however late this frame ran. Lags of up to 250 ms are made up
        // by running frames back to back.
        next += 1000.0 / stage().frameRate();
        if (now - next > 250.0) next = now;  // after a stall, start afresh rather than race
    }
    return 0;
}

}  // namespace platform

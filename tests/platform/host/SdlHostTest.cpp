// The window host on SDL's dummy video driver: events in, game events out, the run ending.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/events/Keyboard.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/host/SdlHost.h"

using namespace platform;

namespace {

// Feeds SDL events into a window host that needs no real screen and checks what the stage hears
// and how the run ends. A test queues its events first and then calls run, which works through
// them and returns once an exit is requested or the window is closed. Where the video driver
// cannot open, SetUp skips the test.
class SdlHostTest : public ::testing::Test {
public:
    static Options options() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Options o;
        o.assetsDir = "/nonexistent-assets";
        return o;
    }
    void SetUp() override {
        std::string error;
        if (!host.open(error)) GTEST_SKIP() << "no dummy video here: " << error;
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // Built from options(), which sets the driver variable on the way, so the choice is in place
    // before the host is constructed and opened.
    SdlHost host{options()};
};

}  // namespace

TEST_F(SdlHostTest, EscapeIsTheBackKeyAndItsDefaultActionEndsTheRun) {
    int heard = 0;
    host.stage().addEventListener("keyDown", [&heard](KeyboardEvent& e) { heard = e.keyCode(); });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    EXPECT_EQ(host.run(), 0);
    EXPECT_EQ(heard, Keyboard::BACK);
    EXPECT_TRUE(host.runtime().exitRequested());
}

TEST_F(SdlHostTest, MouseButtonActsAsAFingerAndClosingEndsTheRun) {
    auto cover = make<Sprite>();
    cover->graphics().beginFill(0x445566);
    // Drawn from -1000 to 3000 both ways, so the press lands on it however the window's point 100,
    // 100 is scaled to the stage.
    cover->graphics().drawRect(-1000, -1000, 4000, 4000);
    cover->graphics().endFill();
    host.stage().addChild(cover);
    int clicks = 0;
    cover->addEventListener("click", [&clicks](Event&) { ++clicks; });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 100;
    push(e);
    // The button and position stay as set for the press, so the release falls on the same spot and
    // makes a click.
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(host.run(), 0);
    EXPECT_EQ(clicks, 1);
    // Closing the window ends the run by itself, without the exit request that the back key makes.
    EXPECT_FALSE(host.runtime().exitRequested());
}

TEST(SdlKeys, WindowKeysMapToRuntimeCodes) {
    struct Case {
        SDL_Keycode key;
        int code;
    };
    // F5 stands for keys without a runtime code, which give 0.
    const Case cases[] = {{SDLK_ESCAPE, Keyboard::BACK}, {SDLK_BACKSPACE, Keyboard::BACK}, {SDLK_a, 65},
                          {SDLK_9, 57},                  {SDLK_LEFT, Keyboard::LEFT},      {SDLK_RETURN, 13},
                          {SDLK_F5, 0}};
    for (const auto& c : cases) {
        int ch = 0;
        EXPECT_EQ(SdlHost::keyCodeOf(c.key, ch), c.code) << c.key;
    }
}

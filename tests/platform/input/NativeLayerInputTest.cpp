// Native views above the stage: drawn over it in device pixels, hit before it, and, while a
// modal one is up, taking every press and key.

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/display/InputDispatcher.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Keyboard.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h, std::uint32_t colour) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(colour);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->moveTo(x, y);
    return s;
}

struct Scene {
    // A 540 x 960 screen: stage units are 4/3 of a device pixel.
    std::shared_ptr<Stage> stage = make<Stage>(540, 960);
    InputDispatcher input{*stage};
    std::shared_ptr<Sprite> game = box("game", 0, 0, 720, 1280, 0x00ff00);
    std::shared_ptr<Sprite> strip = box("strip", 0, 0, 540, 84, 0x0000ff);  // device pixels
    std::vector<std::string> heard;

    Scene() {
        stage->addChild(game);
        stage->nativeLayer()->addChild(strip);
        for (auto* o : {static_cast<Sprite*>(game.get()), strip.get()}) {
            const std::string name = o->name();
            o->addEventListener(MouseEvent::MOUSE_DOWN, [this, name] { heard.push_back(name + ":down"); });
            o->addEventListener(MouseEvent::CLICK, [this, name] { heard.push_back(name + ":click"); });
        }
        stage->addEventListener(MouseEvent::MOUSE_UP, [this] { heard.push_back("stage:up"); });
        stage->addEventListener(KeyboardEvent::KEY_DOWN, [this] { heard.push_back("stage:key"); });
    }
    void tap(double x, double y) {
        input.press({x, y});
        input.release({x, y});
    }
};

}  // namespace

TEST(NativeLayerInput, APressOnANativeView_ReachesItAlone) {
    Scene s;
    s.tap(360, 50);  // stage units: device y 37.5, inside the 84 px strip
    EXPECT_EQ(s.heard, (std::vector<std::string>{"strip:down", "strip:click"}));
    s.heard.clear();
    s.tap(360, 640);  // below the strip: the game as usual
    EXPECT_EQ(s.heard, (std::vector<std::string>{"game:down", "stage:up", "game:click"}));
}

TEST(NativeLayerInput, AModalView_TakesEveryPressAndKey_AndTheAppStays) {
    Scene s;
    auto ad = box("ad", 0, 0, 540, 960, 0x202020);
    bool adKey = false;
    ad->addEventListener(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) { adKey = e.keyCode() == Keyboard::BACK; });
    s.stage->nativeLayer()->addChild(ad);
    s.stage->nativeLayer()->setModal(ad, true);
    s.tap(360, 640);
    s.input.keyDown(Keyboard::BACK);
    EXPECT_TRUE(s.heard.empty());
    EXPECT_TRUE(adKey);
    EXPECT_FALSE(s.input.exitRequested());
    // Hidden, it is no longer modal: the game hears again.
    ad->setVisible(false);
    s.input.keyDown(Keyboard::A);
    EXPECT_EQ(s.heard, (std::vector<std::string>{"stage:key"}));
}

TEST(NativeLayerInput, NativeViewsAreDrawnOverTheStageInDevicePixels) {
    Scene s;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 540, 960);
    Renderer renderer;
    renderer.renderStage(*s.stage, surface);
    auto pixel = [&](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                  y * cairo_image_surface_get_stride(surface));
        return row[x] & 0xffffff;
    };
    EXPECT_EQ(pixel(270, 40), 0x0000ffu);  // the strip, 84 device pixels high
    EXPECT_EQ(pixel(270, 90), 0x00ff00u);  // the game below it
    cairo_surface_destroy(surface);
}

// The real game drawn as a window draws it, only what changed each frame, against the whole
// stage drawn anew after every frame: the title, the village swept and panned by a finger,
// the dress salon's strip, the photo studio with stickers dragged; at the design size and on
// a screen that shows the canvas with bars beside it.

#include <gtest/gtest.h>

#include <string>

#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "support/GameHarness.h"

namespace {

long differing(cairo_surface_t* a, cairo_surface_t* b, int& x, int& y) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    long n = 0;
    for (int row = 0; row < h; ++row) {
        const auto* pa = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) + std::size_t(row) * cairo_image_surface_get_stride(a));
        const auto* pb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) + std::size_t(row) * cairo_image_surface_get_stride(b));
        for (int col = 0; col < w; ++col) {
            if (pa[col] != pb[col] && n++ == 0) {
                x = col;
                y = row;
            }
        }
    }
    return n;
}

class PartialFrames : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        support::GameHarness::Options o;
        o.deviceWidth = GetParam().first;
        o.deviceHeight = GetParam().second;
        game = std::make_unique<support::GameHarness>(o);
        reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, o.deviceWidth, o.deviceHeight);
    }
    void TearDown() override {
        cairo_surface_destroy(reference);
        game.reset();
    }
    // Runs frames, drawing each as the window does and checking it against a fresh drawing.
    void frames(int n, const std::string& where, const std::function<void(int)>& each = {}) {
        auto& host = game->host();
        auto& renderer = host.runtime().renderer();
        for (int i = 0; i < n; ++i) {
            if (each) each(i);
            host.stepFrame();
            host.renderFrame();
            const auto& report = renderer.lastFrame();
            layered += report.liveLayers > 0;
            partial += !report.full && report.pixels > 0;
            if (report.liveLayers > 0) renderer.renderReference(host.stage(), reference);
            else renderer.renderStage(host.stage(), reference);
            int x = -1, y = -1;
            const long n = differing(host.frame(), reference, x, y);
            ASSERT_EQ(n, 0) << where << ", frame " << i << ": first difference at (" << x << ", " << y << ")";
        }
    }
    std::unique_ptr<support::GameHarness> game;
    cairo_surface_t* reference = nullptr;
    int layered = 0, partial = 0;
};

TEST_P(PartialFrames, TheGameDrawnByItsChangesEqualsItDrawnWhole) {
    game->settle();
    frames(30, "the title loading");
    game->advance(5000);  // undrawn: the next frame draws all that changed meanwhile
    frames(10, "the title");
    ASSERT_TRUE(game->tapName("playBtn"));
    frames(150, "the village's first sweep");
    // A finger pans the panorama, then lets go.
    game->press(600, 640);
    frames(24, "the village panned", [&](int i) { game->move(600 - 12.5 * (i + 1), 640); });
    game->release(300, 640);
    frames(12, "the village after the pan");
    ASSERT_TRUE(game->tapName("container_mc.dressSalon"));
    frames(110, "into the dress salon");
    ASSERT_TRUE(game->tapName("rochii"));
    frames(45, "the dress strip opening");
    game->press(660, 700);
    frames(10, "the strip flicked", [&](int i) { game->move(660, 700 - 30 * (i + 1)); });
    game->release(660, 400);
    frames(40, "the strip coming to rest");
    EXPECT_GT(partial, 100);
    EXPECT_GT(layered, 0);
}

TEST_P(PartialFrames, ThePhotoStudioWithStickersDraggedEqualsItDrawnWhole) {
    game->settle();
    frames(2, "the title");
    game->advance(6000);
    ASSERT_TRUE(game->tapName("playBtn"));
    game->advance(7000);
    ASSERT_TRUE(game->tapName("container_mc.photoSalon"));
    frames(110, "into the photo studio");
    game->tap(360, 640);  // past the hint, if it is up
    for (int i = 0; i < 4; ++i) {
        game->press(358, 1195);
        game->release(358, 1195);
        frames(30, "a sticker added");
    }
    game->press(376, 756);
    frames(30, "a sticker dragged", [&](int i) { game->move(376 - 6 * (i + 1), 756 - 9 * (i + 1)); });
    game->release(196, 486);
    frames(10, "the sticker let go");
    EXPECT_GT(partial, 60);
}

INSTANTIATE_TEST_SUITE_P(Screens, PartialFrames, ::testing::Values(std::pair{720, 1280}, std::pair{600, 800}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace

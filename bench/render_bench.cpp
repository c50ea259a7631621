// Frame cost of a synthetic busy 720 x 1280 scene (about 300 shapes, text fields and bitmaps, 30
// of them moving) through the display list and renderer, against drawing the same things with
// cairo directly. The game's own frames and their goals are in frame_bench.cpp.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr int OBJECTS = 300;
constexpr int MOVERS = 30;
constexpr int W = Stage::DESIGN_WIDTH;
constexpr int H = Stage::DESIGN_HEIGHT;

// The order counts: layout casts i % 6 to this type, so a new kind needs that divisor changed as
// well.
enum class Kind { Rect, Circle, Linear, Radial, Text, Picture };

struct Item {
    Kind kind;
    double x, y;
    std::uint32_t color;
};

// The same layout for both ways of drawing.
std::vector<Item> layout() {
    std::vector<Item> items;
    // A fixed seed gives both scenes identical items on each run, which the comparison depends on.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so they are dropped, leaving a 24-bit
        // value.
        return seed >> 8;
    };
    for (int i = 0; i < OBJECTS; ++i) {
        Item it;
        // Kinds take turns, so 300 objects make 50 of each.
        it.kind = static_cast<Kind>(i % 6);
        // The margin of 80 keeps the shapes, at most 70 wide, within the right and bottom edges.
        // Each draw from the generator is its own statement, which fixes the order x, y, colour.
        it.x = double(next() % (W - 80));
        it.y = double(next() % (H - 80));
        it.color = next() & 0xFFFFFF;
        items.push_back(it);
    }
    return items;
}

std::shared_ptr<BitmapData> picture() {
    auto bd = std::make_shared<BitmapData>(48, 48, true, 0);
    for (int y = 0; y < 48; ++y) {
        // Opaque, with red growing to the right and green downwards. Pixel (10, 20) gets red 50
        // and green 100, so 0xFF326480; the largest value, 47 * 5 = 235, still fits its byte.
        for (int x = 0; x < 48; ++x) bd->setPixel32(x, y, 0xFF000000u | (std::uint32_t(x * 5) << 16) | (std::uint32_t(y * 5) << 8) | 0x80);
    }
    return bd;
}

std::string label(int i) { return "Score " + std::to_string(100 + i); }

// Overwrites x from the frame number instead of adding to it, so both scenes agree at equal
// frames. With W at 720, mover 20 on frame 1 gets 3 + 740 = 743, which wraps at 620 to 123, so x
// is 143. The result stays from 20 to just under 640. Here i is the place among the movers, not
// the object's index.
void moveAlong(double& x, int frame, int i) { x = 20 + std::fmod(frame * 3.0 + i * 37.0, W - 100.0); }

// ---- the display list ----

struct ListScene {
    std::shared_ptr<Stage> stage = make<Stage>();
    std::vector<DisplayObjectPtr> movers;
    // One pixel buffer is shared by all the Bitmap objects, as DirectScene shares its own.
    std::shared_ptr<BitmapData> pixels = picture();
    int frame = 0;

    ListScene() {
        auto root = make<Sprite>();
        stage->addChild(root);
        auto items = layout();
        // Objects are added in layout order, the order DirectScene draws in, so overlaps stack
        // alike on both sides.
        for (int i = 0; i < OBJECTS; ++i) {
            const Item& it = items[i];
            DisplayObjectPtr o;
            switch (it.kind) {
                case Kind::Rect: {
                    auto s = make<Shape>();
                    s->graphics().lineStyle(2, 0x202020);
                    s->graphics().beginFill(it.color);
                    s->graphics().drawRect(0, 0, 60, 40);
                    s->graphics().endFill();
                    o = s;
                    break;
                }
                case Kind::Circle: {
                    auto s = make<Shape>();
                    s->graphics().beginFill(it.color, 0.8);
                    s->graphics().drawCircle(30, 30, 30);
                    s->graphics().endFill();
                    o = s;
                    break;
                }
                case Kind::Linear: {
                    auto s = make<Shape>();
                    s->graphics().beginGradientFill(GradientType::Linear, {it.color, 0xFFFFFF}, {1, 1}, {0, 255},
                                                    Graphics::createGradientBox(70, 50));
                    s->graphics().drawRoundRect(0, 0, 70, 50, 16, 16);
                    s->graphics().endFill();
                    o = s;
                    break;
                }
                case Kind::Radial: {
                    auto s = make<Shape>();
                    s->graphics().lineStyle(3, 0x000000);
                    s->graphics().beginGradientFill(GradientType::Radial, {0xFFFFFF, it.color}, {1, 1}, {0, 255},
                                                    Graphics::createGradientBox(60, 60));
                    s->graphics().drawCircle(30, 30, 30);
                    s->graphics().endFill();
                    o = s;
                    break;
                }
                case Kind::Text: {
                    auto tf = make<TextField>();
                    TextFormat f;
                    f.size = 18;
                    f.color = it.color;
                    tf->setDefaultTextFormat(f);
                    tf->setAutoSize(TextFieldAutoSize::Left);
                    tf->setText(label(i));
                    o = tf;
                    break;
                }
                case Kind::Picture: o = make<Bitmap>(pixels, true); break;
            }
            o->moveTo(it.x, it.y);
            root->addChild(o);
            // Indices 0, 10, 20 and so on up to 290 give exactly 30 movers. Their kinds cycle
            // through Rect, Text and Linear, so circles, radial fills and pictures stay still.
            // DirectScene must pick by the same test.
            if (int(movers.size()) < MOVERS && i % 10 == 0) movers.push_back(o);
        }
    }

    void update() {
        ++frame;
        for (int i = 0; i < int(movers.size()); ++i) {
            double x = 0;
            moveAlong(x, frame, i);
            movers[i]->setX(x);
        }
        // The event is sent after the moves and inside the timed loop, so its dispatch is part of
        // the measured frame.
        EventDispatcher::broadcast(Event::ENTER_FRAME);
    }
};

// ---- cairo directly ----

struct DirectScene {
    std::vector<Item> items = layout();
    std::vector<cairo_pattern_t*> patterns;
    std::vector<int> movers;
    std::shared_ptr<BitmapData> pixels = picture();
    // Borrowed from the font library: the destructor leaves it alone. Size 18 matches the text
    // fields of ListScene.
    cairo_scaled_font_t* font = FontLibrary::instance().font("_sans", false, false, 18)->scaledFont();
    int frame = 0;

    DirectScene() {
        for (int i = 0; i < OBJECTS; ++i) {
            const Item& it = items[i];
            // Gradients are built once, in the item's own coordinates, so that their creation is
            // not timed with the frames.
            cairo_pattern_t* p = nullptr;
            // Splits 0xRRGGBB into the 0 to 1 range cairo takes; a byte of 0x80 becomes 128 / 255,
            // about 0.502.
            double r = ((it.color >> 16) & 0xFF) / 255.0, g = ((it.color >> 8) & 0xFF) / 255.0, b = (it.color & 0xFF) / 255.0;
            if (it.kind == Kind::Linear) {
                p = cairo_pattern_create_linear(0, 0, 70, 0);
                cairo_pattern_add_color_stop_rgb(p, 0, r, g, b);
                cairo_pattern_add_color_stop_rgb(p, 1, 1, 1, 1);
            } else if (it.kind == Kind::Radial) {
                p = cairo_pattern_create_radial(30, 30, 0, 30, 30, 30);
                cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
                cairo_pattern_add_color_stop_rgb(p, 1, r, g, b);
            }
            // Items without a gradient store null, which keeps patterns[i] in step with items[i].
            patterns.push_back(p);
            if (int(movers.size()) < MOVERS && i % 10 == 0) movers.push_back(i);
        }
    }
    ~DirectScene() {
        for (auto* p : patterns) {
            if (p) cairo_pattern_destroy(p);
        }
    }

    void update() {
        ++frame;
        // The movers are indices into items, so the new x is written where draw reads it.
        for (int i = 0; i < int(movers.size()); ++i) moveAlong(items[movers[i]].x, frame, i);
    }

    void draw(cairo_surface_t* target) {
        cairo_t* cr = cairo_create(target);
        // White is also the colour the display list benchmark passes to renderStage.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (int i = 0; i < OBJECTS; ++i) {
            const Item& it = items[i];
            double r = ((it.color >> 16) & 0xFF) / 255.0, g = ((it.color >> 8) & 0xFF) / 255.0, b = (it.color & 0xFF) / 255.0;
            // Paired with the restore at the end of the pass; without it the translations would
            // add up from item to item.
            cairo_save(cr);
            cairo_translate(cr, it.x, it.y);
            switch (it.kind) {
                case Kind::Rect:
                    cairo_rectangle(cr, 0, 0, 60, 40);
                    cairo_set_source_rgb(cr, r, g, b);
                    // Keeps the path for the outline. The stroke is centred on the path, so a
                    // width of 2 reaches 1 unit outside the rectangle, and it has to come after
                    // the fill to cover the fill's edge.
                    cairo_fill_preserve(cr);
                    cairo_set_source_rgb(cr, 0.125, 0.125, 0.125);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                    break;
                case Kind::Circle:
                    cairo_arc(cr, 30, 30, 30, 0, 2 * M_PI);
                    cairo_set_source_rgba(cr, r, g, b, 0.8);
                    cairo_fill(cr);
                    break;
                case Kind::Linear: {
                    const double rad = 8, x1 = 70, y1 = 50;
                    cairo_new_sub_path(cr);
                    // The four corner arcs run clockwise from the top right; cairo joins each arc
                    // to the end of the last with a straight line, which draws the sides. The
                    // radius of 8 is half the corner size of 16 given to drawRoundRect.
                    cairo_arc(cr, x1 - rad, rad, rad, -M_PI / 2, 0);
                    cairo_arc(cr, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
                    cairo_arc(cr, rad, y1 - rad, rad, M_PI / 2, M_PI);
                    cairo_arc(cr, rad, rad, rad, M_PI, 3 * M_PI / 2);
                    cairo_close_path(cr);
                    // cairo fixes a pattern to the transformation in force when it becomes the
                    // source, so this must follow the translate for the gradient to move with its
                    // item.
                    cairo_set_source(cr, patterns[i]);
                    cairo_fill(cr);
                    break;
                }
                case Kind::Radial:
                    cairo_arc(cr, 30, 30, 30, 0, 2 * M_PI);
                    cairo_set_source(cr, patterns[i]);
                    cairo_fill_preserve(cr);
                    cairo_set_source_rgb(cr, 0, 0, 0);
                    cairo_set_line_width(cr, 3);
                    cairo_stroke(cr);
                    break;
                case Kind::Text: {
                    cairo_set_scaled_font(cr, font);
                    cairo_set_source_rgb(cr, r, g, b);
                    // cairo places text by its baseline, not its top: 2 + 18 * 0.928 puts it
                    // 18.704 below the item's y.
                    cairo_move_to(cr, 2, 2 + 18 * 0.928);
                    std::string text = label(i);
                    cairo_show_text(cr, text.c_str());
                    break;
                }
                case Kind::Picture:
                    cairo_set_source_surface(cr, pixels->surface(), 0, 0);
                    // The filter belongs to the pattern that the call above has just made, so it
                    // has to be set again for each picture.
                    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                    cairo_rectangle(cr, 0, 0, 48, 48);
                    cairo_fill(cr);
                    break;
            }
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        // Completes any pending drawing on the surface, so that its cost falls within this frame.
        cairo_surface_flush(target);
    }
};

// Owns one surface for the whole benchmark, so its allocation stays out of the timed loop.
struct Target {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    ~Target() { cairo_surface_destroy(surface); }
};

void BM_DisplayListBusyFrame(benchmark::State& state) {
    ListScene scene;
    Renderer renderer;
    Target target;
    for (auto _ : state) {
        scene.update();
        // Draws the whole stage each time, although only the movers changed, to match the full
        // repaint of DirectScene.
        renderer.renderStage(*scene.stage, target.surface, 0xFFFFFF);
    }
}
BENCHMARK(BM_DisplayListBusyFrame)->Unit(benchmark::kMicrosecond);

// The counterpart of the display list benchmark: the scene is built untimed, then each pass times
// the moves and the draw together.
void BM_DirectCairoBusyFrame(benchmark::State& state) {
    DirectScene scene;
    Target target;
    for (auto _ : state) {
        scene.update();
        scene.draw(target.surface);
    }
}
BENCHMARK(BM_DirectCairoBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

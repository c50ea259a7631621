// Partial redraws against full ones: a random scene takes random changes frame after frame, and
// after each frame the picture the renderer brought up to date (redrawing only what changed,
// from its caches where it can) must equal, pixel for pixel, the same stage drawn anew. While a
// subtree is shown as a moving layer the reference draws it anew at its shown place; once the
// scene rests, the picture must equal an exact full redraw.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/library/Library.h"
#include "platform/render/Renderer.h"
#include "platform/render/DamageTracker.h"
#include "platform/render/LayerCache.h"

using namespace platform;

namespace {

// Owns one Cairo surface for as long as it lives. Copying is deleted because two owners would both
// destroy the same surface. Cairo hands out new image surfaces cleared to zero.
struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Pixels that differ, and the first of them.
struct Difference {
    long count = 0;
    int x = -1, y = -1;
    std::uint32_t got = 0, want = 0;
};

// Compares two 32-bit surfaces of the same size word by word; width and height are taken from a
// alone, so b must not be smaller. The flush finishes pending drawing before the memory is read
// directly. The values from a are reported as got and those from b as want, so the picture under
// test goes first.
Difference compare(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    Difference d;
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    // Strides are in bytes and may include padding, so each surface is walked with its own.
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + std::size_t(y) * sa);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + std::size_t(y) * sb);
        for (int x = 0; x < w; ++x) {
            if (ra[x] == rb[x]) continue;
            // The count is still 0 only at the first mismatch, so the place and colours kept are
            // those of the topmost differing row, leftmost in it.
            if (d.count++ == 0) {
                d.x = x;
                d.y = y;
                d.got = ra[x];
                d.want = rb[x];
            }
        }
    }
    return d;
}

// A timeline whose frames turn, fade and swap children, as the editor's clips do.
constexpr const char* CLIPS = R"({"symbols": {
  "Spark": {"kind": "shape", "drawing": [{"fill": "#ffee55", "circle": [0, 0, 14]}]},
  "Spinner": {
    "frames": 12,
    "drawing": [{"line": {"thickness": 2, "color": "#333"}, "fill": "#88ddaa", "roundRect": [-40, -30, 80, 60, 12]}],
    "children": [
      {"name": "ring", "drawing": [{"line": {"thickness": 5, "color": "#aa2266"}, "fill": "none", "circle": [0, 0, 26]}],
       "keyframes": {"1": {"rotation": 0, "alpha": 1, "tween": true}, "6": {"rotation": 120, "alpha": 0.4, "tween": true}, "12": {"rotation": 330, "alpha": 1}}},
      {"name": "spark", "symbol": "Spark", "x": 30, "y": -20, "frames": [4, 8]},
      {"name": "label_txt", "text": "go", "size": 18, "color": "#222", "width": 40, "height": 26, "x": -20, "y": 8, "frames": [7, 12]}
    ]
  }
}})";

// A random scene of every kind of object the runtime draws, and random changes to it.
class Scene {
public:
    // The scene and its later changes draw their numbers from this one generator, so a seed stands
    // for a whole run. Adding, removing or reordering a draw changes what comes after it, and the
    // existing seeds then cover other scenes.
    Scene(int width, int height, std::uint32_t seed) : rng_(seed), stage(make<Stage>(width, height)) {
        // The random bitmaps and bitmap fills share this one picture, so a change to its pixels
        // shows in many places at once.
        picture_ = std::make_shared<BitmapData>(40, 30, true, 0);
        for (int y = 0; y < 30; ++y) {
            // All pixels are half transparent. Red reaches 39 x 6 = 234 and green 29 x 8 = 232, so
            // the channels do not run into each other.
            for (int x = 0; x < 40; ++x) picture_->setPixel32(x, y, 0x80000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 8) << 8 | 0x40u);
        }
        auto root = make<Sprite>();
        stage->addChild(root);
        // Nothing is ever taken out of containers_, so after this line anyContainer() has
        // something to choose from.
        containers_.push_back(stage);
        containers_.push_back(root);
        // A wide panorama that pans, as the village does.
        panorama_ = make<Sprite>();
        panorama_->graphics().beginFill(0x88CCEE);
        panorama_->graphics().drawRect(-300, 0, 1900, 1280);
        panorama_->graphics().endFill();
        root->addChild(panorama_);
        containers_.push_back(panorama_);
        for (int i = 0; i < 14; ++i) panorama_->addChild(randomObject(2));
        for (int i = 0; i < 22; ++i) root->addChild(randomObject(3));
        // A translucent group whose children come and go (its opacity then applies to one child,
        // or to the two as one), and an object cut by a mask that lives in another container.
        group_ = make<Sprite>();
        group_->setAlpha(0.6);
        group_->moveTo(uniform(50, 400), uniform(50, 900));
        for (int i = 0; i < 2; ++i) {
            auto s = make<Shape>();
            drawSomething(s->graphics());
            s->moveTo(i * 40, i * 30);
            group_->addChild(s);
        }
        root->addChild(group_);
        maskHolder_ = make<Sprite>();
        auto cut = make<Shape>();
        cut->graphics().beginFill(0);
        cut->graphics().drawEllipse(0, 0, 220, 160);
        cut->graphics().endFill();
        maskHolder_->addChild(cut);
        maskHolder_->moveTo(uniform(50, 400), uniform(50, 900));
        // Index 1 is directly above the panorama, which was added to root first.
        root->addChildAt(maskHolder_, 1);
        auto cutOut = randomObject(2);
        cutOut->moveTo(maskHolder_->x() - 40, maskHolder_->y() - 30);
        root->addChild(cutOut);
        // The mask sits inside maskHolder_ while the object it cuts is a child of root. Moving the
        // holder therefore changes what shows of an object that did not move itself.
        cutOut->setMask(cut);
        library_->loadText(CLIPS, "clips.json");
        for (int i = 0; i < 4; ++i) {
            auto clip = library_->createAs<MovieClip>("Spinner");
            // Clips 1 and 3 go into the panorama and pan with it; 0 and 2 stay in root.
            placeRandomly(*clip);
            (i % 2 ? panorama_ : root)->addChild(clip);
            clips_.push_back(clip);
            objects_.push_back(clip);
        }
    }

    // One frame's changes.
    void changeSomething() {
        ++frame_;
        // A pan lasts 3 to 16 frames at one constant step of up to 27 either way. Such a run moves
        // a large subtree without changing its content, unlike the single random changes of
        // mutate().
        if (panning_ > 0) {
            --panning_;
            panorama_->setX(panorama_->x() + panStep_);
            if (pick(4) == 0) panorama_->setY(panorama_->y() + uniform(-3, 3));
        } else if (pick(12) == 0) {
            panning_ = 3 + pick(14);
            panStep_ = uniform(-27, 27);
        }
        // One object jitters for 4 to 11 frames in a row. anyObject() may return null, so focus_
        // is tested as well as the counter.
        if (focusFrames_ > 0 && focus_) {
            --focusFrames_;
            focus_->moveTo(focus_->x() + uniform(-9, 9), focus_->y() + uniform(-9, 9));
        } else if (pick(8) == 0) {
            focus_ = anyObject();
            focusFrames_ = 4 + pick(8);
        }
        if (pick(5) == 0) {
            // pick() needs at least one child. That holds because group_ and its two children are
            // in neither objects_ nor containers_, so mutate() cannot reach them to take them out;
            // they are only hidden and shown.
            auto c = group_->getChildAt(pick(group_->numChildren()));
            c->setVisible(!c->visible());
        }
        if (pick(5) == 0) maskHolder_->setX(maskHolder_->x() + uniform(-25, 25));
        // Timelines play; now and then one jumps.
        MovieClip::advanceTimelines(*stage);
        if (pick(6) == 0) {
            auto& clip = clips_[std::size_t(pick(int(clips_.size())))];
            // Spinner has 12 frames, so 1 + pick(12) covers the timeline from first to last.
            if (pick(2)) clip->gotoAndStop(Value(1 + pick(12)));
            else clip->gotoAndPlay(Value(1 + pick(12)));
        }
        // Zero to three random changes are tried, so in some frames only the pan, the jitter and
        // the timelines are at work.
        const int n = pick(4);
        for (int i = 0; i < n; ++i) {
            mutate();
        }
    }

    // Only the scripted motions stop: the scene comes to rest.
    void rest() {
        panning_ = 0;
        focusFrames_ = 0;
    }

    [[nodiscard]] int frame() const { return frame_; }
    std::string last;  // the last random change, for failure messages

private:
    // Both ends of the distribution are included, so this gives 0 to n - 1, and n must be at least
    // 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // A seed repeats its run only with the same build: the standard leaves to the implementation
    // how distributions compute their values and in which order a call's arguments are evaluated.
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    std::uint32_t colour() { return std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFF)(rng_); }

    void drawSomething(Graphics& g) {
        const int parts = 1 + pick(3);
        for (int i = 0; i < parts; ++i) {
            switch (pick(4)) {
                case 0: g.lineStyle(std::nan("")); break;
                case 1: g.lineStyle(0, colour(), 1.0); break;  // a hairline
                case 2: g.lineStyle(uniform(1, 9), colour(), pick(2) ? 1.0 : 0.6, CapsStyle::Square, JointStyle::Miter, 3); break;
                default: g.lineStyle(uniform(1, 5), colour(), 1.0); break;
            }
            switch (pick(5)) {
                case 0: g.beginFill(colour(), pick(3) ? 1.0 : 0.55); break;
                case 1:
                    g.beginGradientFill(pick(2) ? GradientType::Linear : GradientType::Radial, {colour(), colour()},
                                        {1.0, pick(2) ? 1.0 : 0.3}, {0, 255}, Graphics::createGradientBox(uniform(20, 200), uniform(20, 200), uniform(0, 3)));
                    break;
                // A shape filled this way depends on picture_. When the picture's pixels change
                // later, the shape must be redrawn although its own drawing commands are the same.
                case 2: g.beginBitmapFill(picture_, Matrix::scaling(uniform(0.5, 2.5), uniform(0.5, 2.5)), pick(2) == 0, pick(2) == 0); break;
                default: break;  // lines only
            }
            // Declarators are evaluated from left to right, so these four draws keep a fixed
            // order, unlike draws made inside an argument list.
            const double x = uniform(-40, 160), y = uniform(-40, 160), w = uniform(2, 180), h = uniform(2, 180);
            switch (pick(5)) {
                case 0: g.drawRect(x, y, w, h); break;
                case 1: g.drawRoundRect(x, y, w, h, uniform(2, 40)); break;
                case 2: g.drawCircle(x, y, uniform(2, 90)); break;
                case 3: g.drawEllipse(x, y, w, h); break;
                default:
                    g.moveTo(x, y);
                    g.lineTo(x + w, y + uniform(-50, 50));
                    g.curveTo(x + w, y + h, x, y + h);
                    g.lineTo(x + uniform(-20, 20), y + uniform(-20, 20));
                    break;
            }
            g.endFill();
        }
    }

    void placeRandomly(DisplayObject& o) {
        // The ranges reach 120 before the origin and 100 past 720 by 1280, so some objects are cut
        // by the edge or lie wholly outside.
        o.moveTo(uniform(-120, 820), uniform(-120, 1380));
        if (pick(4) == 0) o.setRotation(uniform(-180, 180));
        if (pick(4) == 0) o.setScaleX(uniform(0.3, 2.2));
        if (pick(4) == 0) o.setScaleY(uniform(0.3, 2.2));
        if (pick(6) == 0) o.setAlpha(pick(2) ? 0.5 : 0.8);
    }

    std::shared_ptr<TextField> text() {
        // The nine entries match the pick(9) below; a longer list needs a larger number there.
        // They include an empty text, one long enough to wrap and one with line breaks.
        static const char* words[] = {"Zuvella", "gift", "135/575", "MORE GAMES", "j", "Wg", "a very long line of words that wraps", "", "x\ny\nz"};
        auto tf = make<TextField>();
        TextFormat f;
        f.size = uniform(8, 44);
        f.color = colour();
        f.bold = pick(2) == 0;
        f.italic = pick(3) == 0;
        f.align = pick(3) == 0 ? TextAlign::Center : (pick(2) ? TextAlign::Left : TextAlign::Right);
        tf->setDefaultTextFormat(f);
        tf->setMultiline(pick(2) == 0);
        tf->setWordWrap(pick(2) == 0);
        if (pick(2)) tf->setAutoSize(pick(2) ? TextFieldAutoSize::Left : TextFieldAutoSize::Center);
        else tf->setFieldSize(uniform(10, 260), uniform(10, 90));
        tf->setBorder(pick(3) == 0);
        tf->setBackground(pick(4) == 0);
        tf->setBackgroundColor(colour());
        tf->setText(words[pick(9)]);
        return tf;
    }

    DisplayObjectPtr randomObject(int depth) {
        DisplayObjectPtr o;
        // Kind 4, a container with children, is possible only while depth is above 0. Since the
        // children get depth - 1, the recursion ends: randomObject(3) nests at most three
        // containers.
        const int kind = pick(depth > 0 ? 5 : 4);
        if (kind == 0) {
            auto s = make<Shape>();
            drawSomething(s->graphics());
            o = s;
        } else if (kind == 1) {
            o = make<Bitmap>(picture_, pick(2) == 0);
        } else if (kind == 2) {
            o = text();
        } else if (kind == 3) {
            // A sprite of this kind may have no drawing at all, and it is not added to
            // containers_, so it does not receive children later.
            auto s = make<Sprite>();
            if (pick(2)) drawSomething(s->graphics());
            o = s;
        } else {
            auto s = make<Sprite>();
            if (pick(2)) drawSomething(s->graphics());
            for (int i = 0, n = 1 + pick(4); i < n; ++i) s->addChild(randomObject(depth - 1));
            containers_.push_back(s);
            o = s;
        }
        placeRandomly(*o);
        if (pick(20) == 0) o->setVisible(false);
        // The list owns its objects, so one that has been removed from its parent stays alive and
        // a later mutation can put it back. Children are entered before the container that holds
        // them.
        objects_.push_back(o);
        return o;
    }

    DisplayObjectPtr anyObject() {
        // Null entries go first, so the result is null only when no object is left; mutate() and
        // changeSomething() both test for that.
        std::erase_if(objects_, [](const DisplayObjectPtr& o) { return !o; });
        return objects_.empty() ? nullptr : objects_[std::size_t(pick(int(objects_.size())))];
    }
    std::shared_ptr<DisplayObjectContainer> anyContainer() {
        return containers_[std::size_t(pick(int(containers_.size())))];
    }

    // Applies one random change to one random object. Cases 0 to 16 are written out and the
    // default takes 17. A case that does not suit the chosen object, such as a text change on a
    // shape, does nothing, so a call need not alter the picture.
    void mutate() {
        auto o = anyObject();
        if (!o) return;
        const int what = pick(18);
        if (lastFrame_ != frame_) { last.clear(); lastFrame_ = frame_; }
        switch (what) {
            case 0: o->setX(o->x() + uniform(-60, 60)); break;
            case 1: o->setY(o->y() + uniform(-60, 60)); break;
            case 2: o->setScaleX(uniform(0.2, 2.5)); break;
            case 3: o->setRotation(uniform(-180, 180)); break;
            case 4: o->setAlpha(std::vector<double>{0.0, 0.3, 0.7, 1.0}[std::size_t(pick(4))]); break;
            case 5: o->setVisible(!o->visible()); break;
            case 6:
                if (auto s = std::dynamic_pointer_cast<Shape>(o)) {
                    s->graphics().clear();
                    drawSomething(s->graphics());
                } else if (auto sp = std::dynamic_pointer_cast<Sprite>(o)) {
                    // Half of the time the old drawing stays and the new one is added on top, so
                    // sprites can gather drawings over a run.
                    if (pick(2)) sp->graphics().clear();
                    drawSomething(sp->graphics());
                }
                break;
            case 7:
                if (auto t = std::dynamic_pointer_cast<TextField>(o)) {
                    t->setText(pick(2) ? "Score " + std::to_string(pick(1000)) : "gj Wq\nline two");
                    if (pick(3) == 0) t->setTextColor(colour());
                    if (pick(4) == 0) t->setBorder(!t->border());
                }
                break;
            case 8: {
                auto c = anyContainer();
                // pick() of the count plus one also allows the index just past the last child,
                // which appends.
                c->addChildAt(randomObject(1), pick(c->numChildren() + 1));
                break;
            }
            case 9:
                if (o->parent() && o != panorama_) o->parent()->removeChild(o);
                break;
            case 10:
                if (auto* p = o->parent()) {
                    if (pick(2)) p->setChildIndex(o, pick(p->numChildren()));
                    else p->addChild(o);  // to the top
                }
                break;
            case 11: {
                auto c = anyContainer();
                // A container must not end up inside itself or one of its own descendants, as that
                // would make the tree a loop.
                if (o != panorama_ && !(o->isContainer() && std::static_pointer_cast<DisplayObjectContainer>(o)->contains(c.get())))
                    c->addChildAt(o, pick(c->numChildren() + 1));
                break;
            }
            case 12: {
                // A mask: an object on the list, one off it, or none.
                if (o->mask() || pick(3) == 0) {
                    o->setMask(nullptr);
                } else {
                    auto m = make<Shape>();
                    m->graphics().beginFill(0);
                    m->graphics().drawCircle(uniform(0, 150), uniform(0, 150), uniform(20, 160));
                    m->graphics().endFill();
                    // A mask on the list is placed near the object it cuts, in the same parent.
                    // One off the list keeps its position at the origin.
                    if (pick(2) && o->parent()) {
                        o->parent()->addChild(m);
                        m->moveTo(o->x() + uniform(-40, 40), o->y() + uniform(-40, 40));
                    }
                    // The mask becomes an ordinary entry, so later mutations can move, redraw or
                    // hide it, or give it a mask of its own.
                    objects_.push_back(m);
                    o->setMask(m);
                }
                break;
            }
            case 13:
                // One time in three the scroll rectangle is taken away, otherwise a new one is
                // set. Its corner can be negative.
                if (pick(3) == 0) o->setScrollRect(std::nullopt);
                else o->setScrollRect(Rectangle{uniform(-30, 60), uniform(-30, 60), uniform(20, 200), uniform(20, 200)});
                break;
            case 14:
                // This writes into the shared picture without touching any display object, so the
                // renderer has to find out by itself which objects show it.
                picture_->fillRect({uniform(0, 30), uniform(0, 20), uniform(2, 20), uniform(2, 20)}, 0xFF000000u | colour());
                break;
            case 15:
                // Only the mask moves here; the object it cuts keeps its own position and still
                // looks different afterwards.
                if (auto m = o->mask()) m->setX(m->x() + uniform(-30, 30));
                break;
            case 16:
                // The siblings of the object move along with it, so one change spreads over a
                // whole subtree.
                if (auto* p = o->parent()) p->setX(p->x() + uniform(-10, 10));
                break;
            default:
                o->setY(o->y() + uniform(-0.7, 0.7));  // a sub-pixel nudge
                break;
        }
    }

    std::mt19937 rng_;

public:
    std::shared_ptr<Stage> stage;

private:
    std::shared_ptr<BitmapData> picture_;
    std::shared_ptr<Library> library_ = std::make_shared<Library>();
    std::vector<std::shared_ptr<MovieClip>> clips_;
    std::shared_ptr<Sprite> group_, maskHolder_;
    std::shared_ptr<Sprite> panorama_;
    std::vector<DisplayObjectPtr> objects_;
    std::vector<std::shared_ptr<DisplayObjectContainer>> containers_;
    DisplayObjectPtr focus_;
    int focusFrames_ = 0;
    int panning_ = 0;
    double panStep_ = 0;
    int frame_ = 0;
    int lastFrame_ = -1;
};

std::string describe(const Difference& d) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%ld pixels differ, first at (%d, %d): got %08x, want %08x", d.count, d.x, d.y, d.got, d.want);
    return buf;
}

std::uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    // The stride is in bytes, so the row offset is added before the cast to 32-bit words. The
    // coordinates must lie inside the surface; a Difference without mismatches holds -1 and must
    // not be passed on to here.
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s))[x];
}

// On a failure: the objects that make a pixel what it is (each hidden in turn), with the areas
// the renderer had recorded for them, and both pictures in the temporary folder.
std::string explain(Stage& stage, const Difference& d, cairo_surface_t* shown, cairo_surface_t* reference, int frame) {
    const auto dir = std::filesystem::temp_directory_path() / "zz-damage";
    std::filesystem::create_directories(dir);
    cairo_surface_write_to_png(shown, (dir / ("shown-" + std::to_string(frame) + ".png")).c_str());
    cairo_surface_write_to_png(reference, (dir / ("reference-" + std::to_string(frame) + ".png")).c_str());
    std::string out = " (pictures in " + dir.string() + "); objects there:";
    // The probing is done on a surface and a renderer of its own, so the two pictures under
    // comparison stay as they were.
    Surface probe(stage.fullScreenWidth(), stage.fullScreenHeight());
    Renderer r;
    r.renderStage(stage, probe.s);
    // The pixel in a fresh full redraw is the yardstick: an object belongs to the answer if hiding
    // it makes this pixel come out different.
    const std::uint32_t want = pixelAt(probe.s, d.x, d.y);
    std::vector<DisplayObject*> all;
    // A std::function, because the lambda calls itself by name through the reference capture.
    std::function<void(DisplayObject&)> collect = [&](DisplayObject& o) {
        all.push_back(&o);
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
            for (auto& ch : c->children()) collect(*ch);
        }
    };
    collect(stage);
    for (DisplayObject* o : all) {
        // Hidden objects are skipped because the setVisible(true) below would switch them on for
        // good.
        if (!o->visible() || o == &stage) continue;
        o->setVisible(false);
        r.renderStage(stage, probe.s);
        o->setVisible(true);
        // An object that leaves the pixel as it was has no part in it. A container is listed
        // beside the child that paints there, since hiding it hides the child too.
        if (pixelAt(probe.s, d.x, d.y) == want) continue;
        const auto& a = o->renderRecord().area;
        char buf[200];
        std::snprintf(buf, sizeof buf, " %s area [%d,%d,%d,%d]%s%s;", o->className().c_str(), a.x0, a.y0, a.x1, a.y1,
                      o->mask() ? " masked" : "", o->renderRecord().layer ? " layer" : "");
        out += buf;
    }
    return out;
}

// A moving layer stands within half a device pixel of where its subtree really is.
void expectLayersInPlace(const DisplayObject& o, const Stage& stage) {
    if (const auto& layer = o.renderRecord().layer) {
        // Where its content really is on the device now, against where the cache shows it.
        const Matrix now = o.concatenatedMatrix().then(stage.stageToDevice());
        // The cached position plus the shift is where the layer appears. Drawn at 10 and shifted
        // by 13 it stands at 23, so a true place of 23.4 passes with 0.4. The extra 1e-9 allows
        // for floating-point rounding.
        EXPECT_LE(std::fabs(layer->matrix().tx + layer->dx() - now.tx), 0.5 + 1e-9);
        EXPECT_LE(std::fabs(layer->matrix().ty + layer->dy() - now.ty), 0.5 + 1e-9);
        // A layer can only be shifted. Once the scale, rotation or skew differs, its cached pixels
        // no longer fit, so these four numbers must agree with the present ones.
        EXPECT_DOUBLE_EQ(layer->matrix().a, now.a);
        EXPECT_DOUBLE_EQ(layer->matrix().b, now.b);
        EXPECT_DOUBLE_EQ(layer->matrix().c, now.c);
        EXPECT_DOUBLE_EQ(layer->matrix().d, now.d);
    }
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        // The walk goes on below a layer as well, so one nested inside another is checked too.
        for (const auto& ch : c->children()) expectLayersInPlace(*ch, stage);
    }
}

// One run: the device size in pixels, the seed of the scene and the number of frames with changes.
struct Case {
    int width, height;
    std::uint32_t seed;
    int frames;
};

class DamageEquivalence : public ::testing::TestWithParam<Case> {};

TEST_P(DamageEquivalence, EveryFrameOfPartialRedrawsEqualsAFullRedraw) {
    const Case c = GetParam();
    Scene scene(c.width, c.height, c.seed);
    // One renderer and one shown surface last for the whole run. A partial redraw builds on what
    // earlier frames left there, so clearing or replacing either would hide mistakes that carry
    // over.
    Renderer renderer;
    Surface shown(c.width, c.height), reference(c.width, c.height);
    int layered = 0, partial = 0, backdrop = 0;
    auto frame = [&](bool exact) {
        renderer.renderFrame(*scene.stage, shown.s);
        const auto& report = renderer.lastFrame();
        // The counters add a comparison as 0 or 1 and so count frames, including those drawn at
        // rest.
        layered += report.liveLayers > 0;
        partial += !report.full;
        backdrop += report.fromBackdrop;
        expectLayersInPlace(*scene.stage, *scene.stage);
        // A live layer may stand up to half a pixel off its true place, so an exact redraw would
        // differ from it; renderReference draws for that case. With no live layer, or when exact
        // is asked for, the plain full redraw is the measure.
        if (exact || report.liveLayers == 0) renderer.renderStage(*scene.stage, reference.s);
        else renderer.renderReference(*scene.stage, reference.s);
        return compare(shown.s, reference.s);
    };
    for (int f = 0; f < c.frames; ++f) {
        scene.changeSomething();
        const Difference d = frame(false);
        // The run stops at the first bad frame because later ones build on the same picture. The
        // streamed text, with explain() and its many redraws, is evaluated only when the check
        // fails.
        ASSERT_EQ(d.count, 0) << "frame " << scene.frame() << " after" << scene.last << ": " << describe(d)
                              << explain(*scene.stage, d, shown.s, reference.s, scene.frame());
    }
    // At rest every layer gives way, and the picture is the exact one.
    scene.rest();
    // This renders REST_FRAMES + 3 frames without changeSomething(), so the timelines stand still
    // too. Their differences are not compared; only the layer positions are checked, until the
    // exact frame that follows.
    for (int f = 0; f <= DamageTracker::REST_FRAMES + 2; ++f) frame(false);
    const Difference d = frame(true);
    EXPECT_EQ(d.count, 0) << "at rest: " << describe(d) << explain(*scene.stage, d, shown.s, reference.s, scene.frame());
    EXPECT_EQ(renderer.lastFrame().liveLayers, 0);
    // The run went through what it is meant to check.
    EXPECT_GT(partial, c.frames / 4);
    EXPECT_GT(layered, 0);
    EXPECT_GT(backdrop, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, DamageEquivalence,
                         ::testing::Values(Case{720, 1280, 1, 140}, Case{720, 1280, 2, 140},
                                           Case{600, 800, 3, 140},     // show all: bars left and right
                                           Case{1280, 720, 4, 140},    // landscape: wide bars
                                           Case{360, 640, 5, 160},     // half scale
                                           Case{1080, 1920, 6, 60}),   // one and a half
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. Two cases share a size, so the seed is added, as in
                             // 720x1280_seed1 and 720x1280_seed2.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace

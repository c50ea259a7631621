/*
 * Turns the change flags that objects keep in their render records into damaged device areas.
 * collect() runs once a frame: it first flags objects whose mask moved and layers that must go,
 * then walks the flagged branches from the stage down, comparing where each subtree was with where
 * it is now. Areas pass through a Sink, either to the frame or to the stale list of the layer
 * being walked. Layers are subtrees shown from a cached picture, and inside one the records are in
 * the layer's own space, so a dropped layer needs its subtree refreshed.
 */
#include "platform/render/DamageTracker.h"

#include <algorithm>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
#include "platform/render/LayerCache.h"
#include "platform/render/RenderRecord.h"
#include "platform/render/TreePainter.h"

namespace platform {

namespace {

// Antialiasing, hairlines (one device pixel whatever the scale) and miter joins reach this far
// past a drawing's bounds.
constexpr int PAD = 3;

DeviceRect areaOf(const Rectangle& r, const Matrix& m, int pad) {
    // Without this, padding would turn nothing into a small area.
    if (r.isEmpty()) return {};
    return DeviceRect::around(m.transformRect(r), pad);
}

bool flagged(const DisplayObject& o) {
    const RenderRecord& r = o.renderRecord();
    return r.changes || r.childChanged || !r.placed;
}

// Clears what a subtree reported without looking at it (it is not drawn).
void forget(DisplayObject& o) {
    RenderRecord& r = o.renderRecord();
    // Read before the flag is cleared, since it decides whether the walk goes further down.
    // Branches that reported nothing are not entered.
    const bool below = r.childChanged;
    r.changes = 0;
    r.childChanged = false;
    r.lost.clear();
    if (!below || !o.isContainer()) return;
    for (const auto& c : static_cast<DisplayObjectContainer&>(o).children()) {
        const RenderRecord& cr = c->renderRecord();
        if (cr.changes || cr.childChanged) forget(*c);
    }
}

// Compares exactly, so the slightest change of scale or rotation does not count as a pure
// translation.
bool sameScaleAndTurn(const Matrix& a, const Matrix& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

// Null for an object that no shared_ptr owns; callers then skip whatever needs a lasting reference
// to it.
std::shared_ptr<DisplayObject> shared(DisplayObject& o) {
    auto self = o.weak_from_this().lock();
    return self ? std::static_pointer_cast<DisplayObject>(self) : nullptr;
}

// Whether its opacity applies to its children as one group (which changes how each is drawn).
bool grouped(const DisplayObject& o) { return o.alpha() < 1.0 && TreePainter::opacityAsGroup(o); }

}  // namespace

// Where the areas of changes go: the frame's damage in device space, or a layer's stale parts.
struct DamageTracker::Sink {
    Frame* frame = nullptr;
    LayerCache* layer = nullptr;

    void add(const DeviceRect& r, const DisplayObject& at, int child = -1) {
        if (r.empty()) return;
        // Stale parts stay in the layer's space and record no spot here; follow() later moves them
        // to the screen and reports them under the layer itself.
        if (layer) {
            layer->stale.push_back(r);
            return;
        }
        frame->damage.add(r);
        // An object usually reports its old and its new area one after the other, and both share
        // one spot.
        if (frame->spots.empty() || frame->spots.back().node != &at || frame->spots.back().child != child) {
            frame->spots.push_back({&at, child});
        }
    }
};

void DamageTracker::collect(Stage& stage, const DeviceRect& screen, Frame& out) {
    out.damage.clear();
    out.spots.clear();
    screen_ = screen;
    // A quarter of the longer side, but at least 64: a 1920 by 1080 screen gives 480, a 200 by 100
    // one gives 64.
    margin_ = std::max(64, std::max(screen.width(), screen.height()) / 4);
    ++frame_;
    // Both calls may flag objects as changed, so they come before the visit that picks the flags
    // up. holdStill() comes last because it reads the areas and touch times that the visit has
    // just written.
    checkMasks();
    restLayers(stage);
    Sink sink{&out, nullptr};
    visit(stage, stage.stageToDevice(), sink);
    // The platform's native views above the stage are in device pixels.
    if (const auto& native = stage.nativeLayer()) visit(*native, Matrix{}, sink);
    holdStill(out);
}

std::vector<std::shared_ptr<DisplayObject>> DamageTracker::layers() const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    for (const auto& w : layers_) {
        if (auto o = w.lock(); o && o->renderRecord().layer) out.push_back(std::move(o));
    }
    return out;
}

// Leaves the entry in layers_, so it may be called while that list is being walked. layers() skips
// such entries and restLayers() erases them later.
void DamageTracker::dropLayer(DisplayObject& o) {
    RenderRecord& r = o.renderRecord();
    if (!r.layer) return;
    r.layer.reset();
    r.moving = 0;
    // Its subtree's records are in the layer's space: the next look redraws it where it is.
    o.changed(RenderChange::Look);
}

void DamageTracker::dropLayers() {
    for (const auto& w : layers_) {
        if (auto o = w.lock()) dropLayer(*o);
    }
    layers_.clear();
}

// Counts a frame of rest for each moving layer; follow() sets the count back to 0 when the layer's
// offset changes. With REST_FRAMES at 4, a layer that last moved in frame 10 reaches 4 in frame 14
// and is dropped in frame 15. Layers held still are not counted: they stay as long as at least one
// moving layer remains.
void DamageTracker::restLayers(const Stage& stage) {
    bool moving = false;
    std::erase_if(layers_, [&](const std::weak_ptr<DisplayObject>& w) {
        auto o = w.lock();
        if (!o || !o->renderRecord().layer) return true;
        LayerCache& cache = *o->renderRecord().layer;
        if (o->stage() != &stage || (!cache.still && ++cache.resting > REST_FRAMES)) {
            dropLayer(*o);
            return true;
        }
        moving = moving || !cache.still;
        return false;
    });
    if (moving) return;
    // Nothing moves: what was held still is drawn exactly again.
    std::erase_if(layers_, [&](const std::weak_ptr<DisplayObject>& w) {
        auto o = w.lock();
        if (o) dropLayer(*o);
        return true;
    });
}

// From each moving layer this climbs to the root and, at every level, looks at the siblings after
// the branch, which are the ones painted after the layer. Those unchanged for a while get a cached
// picture, so redrawing the area under them need not paint their contents again.
void DamageTracker::holdStill(Frame& out) {
    // A separate list, because layers_ grows inside the loop below.
    std::vector<std::shared_ptr<DisplayObject>> moving;
    for (const auto& o : layers()) {
        if (!o->renderRecord().layer->still) moving.push_back(o);
    }
    const std::int64_t budget = layerBudget();
    for (const auto& layer : moving) {
        for (const DisplayObject* branch = layer.get(); branch->parent(); branch = branch->parent()) {
            const auto& siblings = branch->parent()->children();
            auto it = std::find_if(siblings.begin(), siblings.end(), [&](const DisplayObjectPtr& c) { return c.get() == branch; });
            if (it == siblings.end()) break;
            for (++it; it != siblings.end(); ++it) {
                DisplayObject& c = **it;
                RenderRecord& r = c.renderRecord();
                // A subtree last touched in frame 10 qualifies from frame 13 on. Masks, objects
                // already cached and objects not drawn are passed over.
                if (c.maskedObject() || r.layer || !r.placed || !r.drawn || frame_ - r.touched < STILL_FRAMES) continue;
                const DeviceRect onScreen = r.area.intersected(screen_);
                if (onScreen.empty()) continue;
                auto self = shared(c);
                if (!self) continue;
                auto cache = std::make_unique<LayerCache>(r.content);
                // Exempts the layer from the rest count and makes follow() drop it at the first
                // change of its own or inside it.
                cache->still = true;
                cache->contentArea = combine(c, false);
                // A failure to cover the area ends the whole pass, not just this candidate. The
                // cache has not been stored yet, so the object goes on being drawn directly.
                if (!cache->cover(onScreen, 0, budget)) return;
                r.layer = std::move(cache);
                layers_.push_back(self);
                // Shown from a picture from now on, which is a change of its pixels.
                Sink sink{&out, nullptr};
                sink.add(r.area, c);
            }
        }
    }
}

void DamageTracker::checkMasks() {
    std::erase_if(masked_, [](const std::weak_ptr<DisplayObject>& w) {
        auto o = w.lock();
        if (!o) return true;
        RenderRecord& r = o->renderRecord();
        auto mask = o->mask();
        if (!mask) {
            // Must be cleared together with the entry, or clip() would not list the object again
            // when it gets another mask.
            r.maskListed = false;
            return true;
        }
        // A mask moved by something that does not touch the masked object (an ancestor of the
        // mask alone) changes what shows all the same.
        if (r.placed && r.drawn && TreePainter::maskPlacement(*o, *mask).then(r.content) != r.maskPlacement) {
            o->changed(RenderChange::Look);
        }
        return false;
    });
}

// Takes one of three ways. A layer met while reporting to the frame goes to visitLayer(). An
// object that changed itself, or was never placed, has its whole subtree refreshed, with its old
// and new areas damaged. One with changes only below keeps its matrix and passes the visit on to
// its flagged children.
void DamageTracker::visit(DisplayObject& o, const Matrix& parent, Sink& sink) {
    RenderRecord& r = o.renderRecord();
    if (r.layer && !sink.layer) {
        visitLayer(o, parent, sink);
        return;
    }
    if (r.changes || !r.placed) {
        // Copied now because refresh() overwrites the record. An object never placed has no old
        // area to repair.
        const DeviceRect old = r.placed ? r.area : DeviceRect{};
        const bool wasDrawn = r.placed && r.drawn;
        const Matrix before = r.content;
        const std::uint8_t what = r.changes;
        refresh(o, parent, sink);
        sink.add(old, o);
        sink.add(r.area, o);
        if (!sink.layer) consider(o, what, wasDrawn, before);
        return;
    }
    if (!r.childChanged) return;
    r.childChanged = false;
    r.touched = frame_;
    if (!r.drawn || !o.isContainer()) {
        forget(o);
        return;
    }
    for (const auto& c : static_cast<DisplayObjectContainer&>(o).children()) {
        if (!flagged(*c)) continue;
        if (c->maskedObject()) {
            // Now a mask: no longer drawn where it stands.
            RenderRecord& cr = c->renderRecord();
            // Damages the place where it was last drawn. Emptying the area afterwards keeps the
            // same place from being reported again.
            sink.add(cr.area, o);
            cr.area = {};
            forget(*c);
            continue;
        }
        visit(*c, r.content, sink);
    }
    // Removed children can no longer be visited, so their last areas, kept by the parent, are
    // damaged here with the index each one had.
    for (const auto& l : r.lost) sink.add(l.area, o, l.index);
    r.lost.clear();
    const DeviceRect before = r.area;
    // Comes after the children's visits, since it unites the areas they have just updated. The
    // object's own part, selfArea, is still right because the object itself did not change.
    r.area = combine(o, true);
    if (grouped(o) != r.grouped) {
        // Its opacity now applies to each child, or to all of them as one: all of it changes.
        r.grouped = !r.grouped;
        sink.add(before, o);
        sink.add(r.area, o);
    }
}

// Matrices are worked out on the way down and areas on the way up. The new areas are only
// recorded, not reported: the caller adds the old and new area of the subtree's root, which cover
// everything below it.
void DamageTracker::refresh(DisplayObject& o, const Matrix& parent, Sink& sink) {
    RenderRecord& r = o.renderRecord();
    r.touched = frame_;
    r.changes = 0;
    r.childChanged = false;
    r.lost.clear();
    r.placed = true;
    r.content = o.localMatrix().then(parent);
    r.drawn = o.visible() && o.alpha() > 0.0;
    r.selfArea = {};
    r.area = {};
    r.clip = DeviceRect::all();
    if (r.drawn) clip(o);
    // Hidden or clipped away entirely: the area stays empty and the children are not placed.
    if (!r.drawn || r.clip.empty()) {
        forget(o);
        return;
    }
    r.selfArea = areaOf(o.paintBounds(), r.content, PAD);
    if (auto shown = shared(o)) o.forEachPicture([&](BitmapData& picture) { picture.addViewer(shown); });
    if (o.isContainer()) {
        for (const auto& c : static_cast<DisplayObjectContainer&>(o).children()) {
            if (c->maskedObject()) {
                RenderRecord& cr = c->renderRecord();
                cr.area = {};
                forget(*c);
                continue;
            }
            // A layer further down keeps its picture if it can follow the new matrix. Otherwise
            // follow() has dropped it, and it is refreshed like any other child.
            if (c->renderRecord().layer && !sink.layer && follow(*c, r.content, sink)) continue;
            refresh(*c, r.content, sink);
        }
    }
    r.area = combine(o, true);
    r.grouped = grouped(o);
}

// Needs r.content to be current, since the limits are carried to device space with it. The result
// is a bounding rectangle only: the scroll rectangle's area cut by the mask's.
void DamageTracker::clip(DisplayObject& o) {
    RenderRecord& r = o.renderRecord();
    r.clip = DeviceRect::all();
    if (const auto& s = o.scrollRect()) r.clip = areaOf({s->x, s->y, s->width, s->height}, r.content, 1);
    if (auto mask = o.mask()) {
        const Matrix placement = TreePainter::maskPlacement(o, *mask);
        // Kept so that checkMasks() can tell in a later frame that the mask has moved relative to
        // the device.
        r.maskPlacement = placement.then(r.content);
        if (!r.maskListed) {
            if (auto self = shared(o)) {
                masked_.push_back(self);
                r.maskListed = true;
            }
        }
        // A mask on a display list is looked at by its parent (which also redraws where it stood).
        if (mask->stage() != o.stage()) forget(*mask);
        const Rectangle a = TreePainter::maskArea(placement, *mask);
        // A mask with no area cuts everything away; widening it first would leave a small
        // rectangle showing.
        const DeviceRect cut = a.isEmpty() ? DeviceRect{} : areaOf({a.x - 1, a.y - 1, a.width + 2, a.height + 2}, r.content, 1);
        r.clip = r.clip.intersected(cut);
    }
}

// Relies on the children's recorded areas, so they must be up to date. Caches ask for the area
// without the clip, because the clip is applied where the layer is shown and can change as it
// moves.
DeviceRect DamageTracker::combine(const DisplayObject& o, bool withClip) const {
    const RenderRecord& r = o.renderRecord();
    DeviceRect a = r.selfArea;
    if (o.isContainer()) {
        for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
            if (!c->maskedObject()) a = a.united(c->renderRecord().area);
        }
    }
    return withClip ? a.intersected(r.clip) : a;
}

// Moves a layer to its new place without redrawing its picture, and passes changes inside it on as
// stale parts. When it returns false the layer is gone and the records below are still in its old
// space, so the caller must call refresh().
bool DamageTracker::follow(DisplayObject& o, const Matrix& parent, Sink& sink) {
    RenderRecord& r = o.renderRecord();
    LayerCache& cache = *r.layer;
    const Matrix m = o.localMatrix().then(parent);
    int dx = 0, dy = 0;
    // Anything that changes is not still; a moving layer keeps its cache through changes inside.
    if ((r.changes & RenderChange::Drawing) || !o.visible() || !(o.alpha() > 0.0) || !cache.offsetFor(m, dx, dy) ||
        (cache.still && (r.changes || r.childChanged))) {
        dropLayer(o);
        return false;
    }
    // A real change of offset ends the rest that restLayers() counts.
    if (dx != cache.dx() || dy != cache.dy()) cache.resting = 0;
    if (r.changes || r.childChanged) r.touched = frame_;
    // Changes inside are changes of the cached picture, in the layer's space.
    const std::size_t staleBefore = cache.stale.size();
    if (r.childChanged) {
        r.childChanged = false;
        Sink inside{sink.frame, &cache};
        for (const auto& c : static_cast<DisplayObjectContainer&>(o).children()) {
            if (!flagged(*c)) continue;
            if (c->maskedObject()) {
                RenderRecord& cr = c->renderRecord();
                inside.add(cr.area, o);
                cr.area = {};
                forget(*c);
                continue;
            }
            // The children are placed with the cache's matrix rather than m, so their records stay
            // valid while the layer slides.
            visit(*c, cache.matrix(), inside);
        }
        for (const auto& l : r.lost) inside.add(l.area, o);
        r.lost.clear();
        cache.contentArea = combine(o, false);
    }
    r.changes = 0;
    r.content = m;
    // The order matters: clip() reads the r.content set just above. With content from x 100 to 200
    // and an offset of 30, the layer covers 130 to 230; a clip starting at 150 leaves 150 to 230.
    cache.setOffset(dx, dy);
    clip(o);
    r.area = cache.contentArea.moved(dx, dy).intersected(r.clip);
    // The same stale parts are used twice: moved by the offset they become screen damage, and
    // unmoved they tell the cache which pixels to paint again.
    for (std::size_t i = staleBefore; i < cache.stale.size(); ++i) {
        sink.add(cache.stale[i].moved(dx, dy).intersected(r.clip), o);
    }
    for (const auto& s : cache.stale) cache.invalidate(s);
    cache.stale.clear();
    return true;
}

void DamageTracker::visitLayer(DisplayObject& o, const Matrix& parent, Sink& sink) {
    RenderRecord& r = o.renderRecord();
    const DeviceRect oldShown = r.area;
    const LayerCache& cache = *r.layer;
    // Copied out because follow() changes the offset, and destroys the cache when it drops the
    // layer.
    const int oldDx = cache.dx(), oldDy = cache.dy();
    const bool looked = (r.changes & RenderChange::Look) != 0;
    if (!follow(o, parent, sink)) {
        // Dropped: drawn exactly from now on.
        refresh(o, parent, sink);
        sink.add(oldShown, o);
        sink.add(r.area, o);
        return;
    }
    const LayerCache& now = *r.layer;
    // If the layer neither moved nor changed its look or shown area, the stale parts reported by
    // follow() are all that needs redrawing.
    if (looked || now.dx() != oldDx || now.dy() != oldDy || r.area != oldShown) {
        sink.add(oldShown, o);
        sink.add(r.area, o);
    }
}

// Counts changes that were pure translations and turns the object into a layer at the second one;
// a change of any other kind sets the count back to 0.
void DamageTracker::consider(DisplayObject& o, std::uint8_t what, bool wasDrawn, const Matrix& before) {
    RenderRecord& r = o.renderRecord();
    const bool translated = what == RenderChange::Transform && wasDrawn && r.drawn && sameScaleAndTurn(before, r.content) &&
                            (before.tx != r.content.tx || before.ty != r.content.ty);
    r.moving = translated ? r.moving + 1 : 0;
    if (r.moving < MOVES_TO_CACHE || !o.isContainer() || !o.parent() || o.maskedObject()) return;
    const DeviceRect onScreen = r.area.intersected(screen_);
    // Less than a twentieth of the screen: on 1920 by 1080, fewer than 103,680 pixels.
    if (onScreen.area() * 20 < screen_.area()) return;  // too small to be worth a picture of its own
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        if (p->renderRecord().layer) return;
    }
    const std::int64_t budget = layerBudget();
    const DeviceRect content = combine(o, false);
    // Estimates the cache as the visible part widened by the margin but not past the content, at 4
    // bytes a pixel: 1000 by 500 pixels take 2,000,000 bytes. Layers inside this object still
    // count as in use here, since they are dropped only after the check.
    const std::int64_t bytes = onScreen.grown(margin_).intersected(content).united(onScreen).area() * 4;
    auto self = shared(o);
    if (!self || LayerCache::bytesInUse() + bytes > budget) return;
    // Layers do not nest: one inside gives way.
    for (const auto& w : layers_) {
        auto inner = w.lock();
        for (const DisplayObject* p = inner ? inner->parent() : nullptr; p; p = p->parent()) {
            if (p == &o) {
                dropLayer(*inner);
                break;
            }
        }
    }
    // The subtree has just been refreshed at r.content, so its records already are in the new
    // layer's space.
    r.layer = std::make_unique<LayerCache>(r.content);
    r.layer->contentArea = content;
    layers_.push_back(self);
}

// Four screens at 4 bytes a pixel: 33,177,600 bytes for 1920 by 1080. A negative budget selects
// this default, while 0 keeps consider() from making layers.
std::int64_t DamageTracker::layerBudget() const { return budget_ >= 0 ? budget_ : screen_.area() * 4 * 4; }

}  // namespace platform

#include "platform/render/Renderer.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/render/DrawState.h"
#include "platform/render/LayerCache.h"
#include "platform/render/RenderRecord.h"
#include "platform/render/TreePainter.h"

namespace platform {

namespace {

void paintBackground(cairo_t* cr, std::uint32_t background) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                         (background & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

std::shared_ptr<DisplayObject> shared(const DisplayObject* o) {
    if (!o) return nullptr;
    auto self = o->weak_from_this().lock();
    return self ? std::const_pointer_cast<DisplayObject>(std::static_pointer_cast<const DisplayObject>(self)) : nullptr;
}

bool inside(const DisplayObject* node, const DisplayObject* ancestor) {
    for (const DisplayObject* p = node; p; p = p->parent()) {
        if (p == ancestor) return true;
    }
    return false;
}

int indexIn(const DisplayObject& child) {
    return child.parent() ? child.parent()->getChildIndex(&child) : 0;
}

// Whether a's painting starts before b's (an ancestor starts before what it holds).
bool paintsBefore(const DisplayObject* a, const DisplayObject* b) {
    if (a == b) return false;
    if (inside(b, a)) return true;
    if (inside(a, b)) return false;
    // Below the nearest common ancestor, the earlier branch paints first.
    std::vector<const DisplayObject*> up;
    for (const DisplayObject* p = b; p; p = p->parent()) up.push_back(p);
    const DisplayObject* childA = a;
    for (const DisplayObject* p = a->parent(); p; childA = p, p = p->parent()) {
        auto it = std::find(up.begin(), up.end(), p);
        if (it == up.end()) continue;
        if (it == up.begin()) return false;
        const DisplayObject* childB = *(it - 1);
        return indexIn(*childA) < indexIn(*childB);
    }
    return false;  // different trees
}

// Drawn into a group (or a cache) of its own: a mask, opacity over several children, a layer.
bool startsGroup(const DisplayObject& o) {
    return o.mask() || o.renderRecord().layer || (o.alpha() < 1.0 && TreePainter::opacityAsGroup(o));
}

// The outermost group a change is painted in: where its repainting starts.
const DisplayObject* anchorOf(const DisplayObject* node) {
    const DisplayObject* anchor = node;
    for (const DisplayObject* p = node; p; p = p->parent()) {
        if (startsGroup(*p)) anchor = p;
    }
    return anchor;
}

// Painted straight onto the target: no ancestor draws through a group.
bool direct(const DisplayObject& o) {
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        if (startsGroup(*p)) return false;
    }
    return true;
}

// Whether anything is painted before the object (else a picture of it holds only the background).
// The device pixels a moving layer covers with opaque tiles, copied over whatever is beneath:
// only for a layer drawn at full opacity with nothing cutting it (a mask's or a scroll
// rectangle's edge leaves what is beneath showing).
std::vector<DeviceRect> opaqueCover(const DisplayObject& o) {
    std::vector<DeviceRect> out;
    const RenderRecord& r = o.renderRecord();
    if (!r.layer || o.alpha() < 1.0) return out;
    for (const DisplayObject* p = &o; p; p = p->parent()) {
        if (p->mask() || p->scrollRect() || (p != &o && p->alpha() < 1.0)) return out;
    }
    for (const auto& [key, tile] : r.layer->tiles()) {
        if (tile.opaque && !tile.stale) out.push_back(tile.rect.moved(r.layer->dx(), r.layer->dy()).intersected(r.area));
    }
    return out;
}

bool somethingBefore(const DisplayObject& o) {
    for (const DisplayObject* n = &o; n->parent(); n = n->parent()) {
        if (indexIn(*n) != 0 || !n->parent()->paintBounds().isEmpty()) return true;
    }
    return false;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (scratch_) cairo_surface_destroy(scratch_);
}

void Renderer::renderStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    lastRevision_ = DisplayObject::revision();
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return;
    cairo_t* cr = cairo_create(target);
    paintBackground(cr, background);
    cairo_matrix_t m = TreePainter::cairoMatrix(stage.stageToDevice());
    cairo_set_matrix(cr, &m);
    TreePainter::paintStage(stage, cr, TreePainter::Pass{});
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void Renderer::renderReference(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return;
    cairo_t* cr = cairo_create(target);
    paintBackground(cr, background);
    cairo_matrix_t m = TreePainter::cairoMatrix(stage.stageToDevice());
    cairo_set_matrix(cr, &m);
    TreePainter::Pass pass;
    pass.layers = TreePainter::Layers::Fresh;
    TreePainter::paintStage(stage, cr, pass);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

bool Renderer::needsRedraw() const { return DisplayObject::revision() != lastRevision_; }

void Renderer::setLayerBudget(std::int64_t bytes) { tracker_.setLayerBudget(bytes); }

void Renderer::renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& matrix) {
    if (!cr) return;
    cairo_save(cr);
    if (TreePainter::transform(cr, matrix)) TreePainter::paintContent(object, cr, TreePainter::Pass{});
    cairo_restore(cr);
}

const DamageList& Renderer::renderFrame(Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    report_ = {};
    lastRevision_ = DisplayObject::revision();
    DamageList& damage = frame_.damage;
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
        damage.clear();
        return damage;
    }
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const DeviceRect screen{0, 0, w, h};
    bool all = redrawAll_ || target != target_ || background != background_;
    if (w != targetWidth_ || h != targetHeight_) {
        all = true;
        backdrop_.clear();
    }
    if (all) backdrop_.setValid(false);
    redrawAll_ = false;
    target_ = target;
    targetWidth_ = w;
    targetHeight_ = h;
    background_ = background;

    tracker_.collect(stage, screen, frame_);
    chooseBackdrop(stage, all);
    bool again = false;
    prepareLayers(screen, again);
    if (again) {
        // A layer gave way: its subtree is drawn where it is, in this frame already.
        DamageTracker::Frame more;
        tracker_.collect(stage, screen, more);
        for (const auto& r : more.damage.rects()) damage.add(r);
        frame_.spots.insert(frame_.spots.end(), more.spots.begin(), more.spots.end());
        prepareLayers(screen, again);
    }
    if (all) damage.addAll(screen);
    else damage.simplify(screen);
    report_.cacheBytes = LayerCache::bytesInUse() + backdrop_.bytes();
    report_.liveLayers = static_cast<int>(tracker_.layers().size());
    if (damage.empty()) return damage;

    const bool fromBackdrop = !all && backdropHolds();
    const auto boundary = backdrop_.boundary();
    // Objects are painted whole: with the whole screen to redraw that is straight onto the
    // target; otherwise into the scratch picture, whose damaged pixels then hold what a full
    // redraw gives there, and only those go to the target.
    const bool direct = all || damage.full();
    if (!direct && (!scratch_ || cairo_image_surface_get_width(scratch_) != w || cairo_image_surface_get_height(scratch_) != h)) {
        if (scratch_) cairo_surface_destroy(scratch_);
        scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    cairo_surface_t* canvas = direct ? target : scratch_;
    cairo_t* cr = cairo_create(canvas);
    cairo_save(cr);
    if (fromBackdrop) {
        // Where the boundary is a moving layer whose opaque tiles are copied on top, what lies
        // under them need not be copied in first.
        cairo_region_t* under = cairo_region_create();
        for (const auto& r : damage.rects()) {
            const cairo_rectangle_int_t box{r.x0, r.y0, r.width(), r.height()};
            cairo_region_union_rectangle(under, &box);
        }
        for (const auto& covered : opaqueCover(*boundary)) {
            const cairo_rectangle_int_t box{covered.x0, covered.y0, covered.width(), covered.height()};
            cairo_region_subtract_rectangle(under, &box);
        }
        for (int i = 0, n = cairo_region_num_rectangles(under); i < n; ++i) {
            cairo_rectangle_int_t box;
            cairo_region_get_rectangle(under, i, &box);
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        }
        cairo_region_destroy(under);
        cairo_clip(cr);
        backdrop_.restore(cr);
    } else {
        if (!direct) damage.clip(cr);
        paintBackground(cr, background);
    }
    cairo_restore(cr);
    TreePainter::Pass pass;
    pass.layers = TreePainter::Layers::Cached;
    if (!all) pass.cull = &damage.rects();
    bool saved = false;
    if (fromBackdrop) {
        pass.from = boundary.get();
    } else if (boundary) {
        pass.mark = boundary.get();
        pass.atMark = [&] {
            backdrop_.save(canvas, damage);
            saved = true;
        };
    }
    cairo_matrix_t toDevice = TreePainter::cairoMatrix(stage.stageToDevice());
    cairo_set_matrix(cr, &toDevice);
    TreePainter::paintStage(stage, cr, pass);
    cairo_destroy(cr);
    cairo_surface_flush(canvas);
    if (!direct) {
        cairo_t* out = cairo_create(target);
        damage.clip(out);
        cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(out, scratch_, 0, 0);
        cairo_paint(out);
        cairo_destroy(out);
        cairo_surface_flush(target);
    }
    if (boundary && !fromBackdrop) backdrop_.setValid(saved && (backdrop_.valid() || damage.full()));

    report_.pixels = damage.area();
    report_.rects = static_cast<int>(damage.rects().size());
    report_.full = damage.full();
    report_.fromBackdrop = fromBackdrop;
    return damage;
}

void Renderer::chooseBackdrop(Stage& stage, bool& repaintAll) {
    auto boundary = backdrop_.boundary();
    if (boundary && (boundary->stage() != &stage || !direct(*boundary))) {
        backdrop_.clear();
        boundary = nullptr;
    }
    if (frame_.spots.empty()) return;
    const DisplayObject* first = nullptr;
    for (const auto& spot : frame_.spots) {
        const DisplayObject* a = anchorOf(spot.node);
        if (!first || paintsBefore(a, first)) first = a;
    }
    // A boundary is worth its picture once the changes have begun at one place for a while.
    if (candidate_.lock().get() == first) {
        ++candidateFrames_;
    } else {
        candidate_ = shared(first);
        candidateFrames_ = 1;
    }
    if (candidateFrames_ < 3 || first == boundary.get() || first == &stage || !somethingBefore(*first)) return;
    auto next = shared(first);
    if (!next) return;
    backdrop_.choose(next, targetWidth_, targetHeight_);
    repaintAll = true;
}

bool Renderer::backdropHolds() const {
    auto boundary = backdrop_.boundary();
    if (!boundary || !backdrop_.valid()) return false;
    const DisplayObject* b = boundary.get();
    for (const auto& spot : frame_.spots) {
        const DisplayObject* n = spot.node;
        if (n == b || inside(n, b)) continue;  // at or in the boundary: painted after the picture
        if (inside(b, n)) return false;        // an ancestor: what it draws around the boundary changed
        if (paintsBefore(n, b)) return false;
    }
    return true;
}

void Renderer::prepareLayers(const DeviceRect& screen, bool& again) {
    again = false;
    for (const auto& o : tracker_.layers()) {
        RenderRecord& r = o->renderRecord();
        LayerCache& cache = *r.layer;
        const DeviceRect needed = r.area.intersected(screen).moved(-cache.dx(), -cache.dy());
        if (needed.empty()) continue;
        if (!cache.cover(needed, tracker_.layerMargin(), tracker_.layerBudget())) {
            tracker_.dropLayer(*o);
            again = true;
            continue;
        }
        ++report_.layers;
        for (auto& [key, tile] : cache.tiles()) {
            if (!tile.stale) continue;
            TreePainter::paintTile(*o, cache.matrix(), tile.rect, tile.surface);
            tile.opaque = LayerCache::opaque(tile.surface);
            tile.stale = false;
            ++report_.layerDraws;
        }
    }
}

}  // namespace platform

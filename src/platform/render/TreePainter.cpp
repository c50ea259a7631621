#include "platform/render/TreePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
#include "platform/render/DrawState.h"
#include "platform/render/LayerCache.h"
#include "platform/render/RenderRecord.h"

namespace platform {

namespace {

const DisplayObject* topOf(const DisplayObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

// From an object's space to the root of its tree (the stage's own matrix is the identity).
Matrix toRoot(const DisplayObject& o) {
    Matrix m = o.localMatrix();
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) m = m.then(p->localMatrix());
    return m;
}

int visibleChildCount(const DisplayObject& o, int stopAt) {
    if (!o.isContainer()) return 0;
    int n = 0;
    for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children()) {
        if (child->visible() && child->alpha() > 0.0 && !child->maskedObject() && ++n >= stopAt) break;
    }
    return n;
}

bool onPath(const DisplayObject& o, const DisplayObject* target) {
    for (const DisplayObject* p = target; p; p = p->parent()) {
        if (p == &o) return true;
    }
    return false;
}

// One pass over a tree: the options, and where the pass is in the paint order.
class Painter {
public:
    Painter(cairo_t* cr, const TreePainter::Pass& pass) : cr_(cr), pass_(pass), started_(!pass.from), marked_(!pass.mark) {}

    void object(const DisplayObject& o) {
        const bool markPath = !marked_ && onPath(o, pass_.mark);
        if (markPath && &o == pass_.mark) mark();
        if (!o.visible() || (!(o.alpha() > 0.0) && !drawState().maskPass) || culled(o)) {
            if (markPath) mark();  // nothing of it is painted: what follows it comes after the mark
            return;
        }
        if (!started_) {
            if (&o == pass_.from) started_ = true;
            else if (!onPath(o, pass_.from)) return;  // wholly before the start: on the target already
        }
        cairo_matrix_t saved;
        cairo_get_matrix(cr_, &saved);
        if (!TreePainter::transform(cr_, o.localMatrix())) {
            if (markPath) mark();  // scaled to nothing: nothing of it shows
            return;
        }
        clipped(o);
        cairo_set_matrix(cr_, &saved);
    }

    // Own drawing and children, in o's space.
    void content(const DisplayObject& o) {
        if (started_ || !onPath(o, pass_.from)) o.drawSelf(cr_);
        if (!o.isContainer()) return;
        for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children()) {
            if (child->maskedObject()) continue;  // a mask only cuts, it is never drawn
            const bool fromBranch = !started_ && onPath(*child, pass_.from);
            const bool markBranch = !marked_ && onPath(*child, pass_.mark);
            object(*child);
            if (fromBranch) started_ = true;  // everything after the start's branch is painted
            if (markBranch && !marked_) mark();
        }
    }

private:
    void mark() {
        marked_ = true;
        if (pass_.atMark) pass_.atMark();
    }

    [[nodiscard]] bool cullingOn() const { return pass_.cull && !drawState().maskPass; }

    [[nodiscard]] bool culled(const DisplayObject& o) const {
        if (!cullingOn()) return false;
        const DeviceRect& area = o.renderRecord().area;
        for (const auto& r : *pass_.cull) {
            if (r.intersects(area)) return false;
        }
        return true;
    }

    // o's content in o's space: scroll clip, mask, opacity.
    void clipped(const DisplayObject& o) {
        const auto& scroll = o.scrollRect();
        const DisplayObjectPtr mask = drawState().maskPass ? nullptr : o.mask();
        if (!scroll && !mask) {
            withAlpha(o);
            return;
        }
        cairo_save(cr_);
        if (scroll) {
            cairo_rectangle(cr_, scroll->x, scroll->y, scroll->width, scroll->height);
            cairo_clip(cr_);
        }
        if (mask) {
            // Nothing shows outside the mask, so the groups need only cover its bounds.
            const Rectangle area = TreePainter::maskArea(TreePainter::maskPlacement(o, *mask), *mask);
            if (area.isEmpty()) {
                cairo_restore(cr_);
                return;
            }
            cairo_rectangle(cr_, area.x - 1, area.y - 1, area.width + 2, area.height + 2);
            cairo_clip(cr_);
            cairo_push_group(cr_);
            withAlpha(o);
            cairo_pattern_t* content = cairo_pop_group(cr_);
            cairo_pattern_t* cut = maskPattern(TreePainter::maskPlacement(o, *mask), *mask);
            cairo_set_source(cr_, content);
            cairo_mask(cr_, cut);
            cairo_pattern_destroy(cut);
            cairo_pattern_destroy(content);
        } else {
            withAlpha(o);
        }
        cairo_restore(cr_);
    }

    // The mask's drawing where the masked object is, as an alpha pattern.
    cairo_pattern_t* maskPattern(const Matrix& placement, const DisplayObject& mask) {
        cairo_push_group_with_content(cr_, CAIRO_CONTENT_ALPHA);
        if (TreePainter::transform(cr_, placement)) {  // a mask scaled to nothing leaves nothing
            DrawStateScope scope({1.0, true});
            Painter inner(cr_, TreePainter::Pass{});
            inner.content(mask);
        }
        return cairo_pop_group(cr_);
    }

    // Applies o's opacity: a leaf (or a container with one thing to draw, which cannot overlap
    // itself) passes it down; anything else is drawn as a group and painted at that opacity.
    void withAlpha(const DisplayObject& o) {
        DrawState& state = drawState();
        const double alpha = o.alpha();
        if (pass_.layers != TreePainter::Layers::None && !state.maskPass && o.renderRecord().layer) {
            layer(o, state.alpha * std::min(alpha, 1.0));
            return;
        }
        if (alpha >= 1.0 || state.maskPass) {
            content(o);
            return;
        }
        if (!TreePainter::opacityAsGroup(o)) {
            DrawStateScope scope({state.alpha * alpha, false});
            content(o);
            return;
        }
        cairo_push_group(cr_);
        {
            DrawStateScope scope({1.0, false});
            content(o);
        }
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, state.alpha * alpha);
    }

    // A moving layer: its tiles, at whole pixels from where they were drawn.
    void layer(const DisplayObject& o, double alpha) {
        const LayerCache& cache = *o.renderRecord().layer;
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        const bool fresh = pass_.layers == TreePainter::Layers::Fresh;
        const DeviceRect& area = o.renderRecord().area;  // what the layer covers on the device
        for (const auto& [key, tile] : cache.tiles()) {
            if (!tile.surface) continue;
            const DeviceRect shown = tile.rect.moved(cache.dx(), cache.dy()).intersected(area);
            if (shown.empty()) continue;
            if (pass_.cull && !meets(shown)) continue;
            cairo_surface_t* picture = tile.surface;
            bool opaque = tile.opaque;
            if (fresh) {
                // The tile drawn anew, as the cache draws it, and shown the same way.
                picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, LayerCache::TILE, LayerCache::TILE);
                TreePainter::paintTile(o, cache.matrix(), tile.rect, picture);
                opaque = LayerCache::opaque(picture);
            }
            cairo_save(cr_);
            cairo_rectangle(cr_, shown.x0, shown.y0, shown.width(), shown.height());
            cairo_clip(cr_);
            cairo_set_source_surface(cr_, picture, tile.rect.x0 + cache.dx(), tile.rect.y0 + cache.dy());
            cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
            if (alpha >= 1.0) {
                // An opaque tile covers what is under it: a copy gives the same pixels, sooner.
                if (opaque) cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
                cairo_paint(cr_);
            } else {
                cairo_paint_with_alpha(cr_, alpha);
            }
            cairo_restore(cr_);
            if (fresh) cairo_surface_destroy(picture);
        }
        cairo_restore(cr_);
    }

    [[nodiscard]] bool meets(const DeviceRect& area) const {
        for (const auto& r : *pass_.cull) {
            if (r.intersects(area)) return true;
        }
        return false;
    }

    cairo_t* cr_;
    const TreePainter::Pass pass_;  // a copy: inner painters are made from temporaries
    bool started_;
    bool marked_;
};

}  // namespace

void TreePainter::paintStage(const Stage& stage, cairo_t* cr, const Pass& pass) {
    DrawStateScope scope({1.0, false});
    Painter painter(cr, pass);
    painter.object(stage);
    // The platform's native views lie above the stage, in device pixels.
    if (const auto& layer = stage.nativeLayer(); layer && layer->numChildren() > 0) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        painter.object(*layer);
        cairo_restore(cr);
    }
}

void TreePainter::paintContent(const DisplayObject& object, cairo_t* cr, const Pass& pass) {
    DrawStateScope scope({1.0, false});
    Painter painter(cr, pass);
    painter.content(object);
}

void TreePainter::paintTile(const DisplayObject& object, const Matrix& matrix, const DeviceRect& tile, cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, -tile.x0, -tile.y0);
    if (!transform(cr, matrix)) {
        cairo_destroy(cr);
        return;
    }
    // Only what meets the tile: the records of a layer's subtree are in the layer's space.
    const std::vector<DeviceRect> only{tile};
    Pass pass;
    pass.cull = &only;
    paintContent(object, cr, pass);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

cairo_matrix_t TreePainter::cairoMatrix(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

bool TreePainter::transform(cairo_t* cr, const Matrix& m) {
    const cairo_matrix_t local = cairoMatrix(m);
    cairo_matrix_t current, result;
    cairo_get_matrix(cr, &current);
    cairo_matrix_multiply(&result, &local, &current);
    const double det = result.xx * result.yy - result.yx * result.xy;
    if (!std::isfinite(det) || det == 0.0 || !std::isfinite(result.x0) || !std::isfinite(result.y0)) return false;
    cairo_set_matrix(cr, &result);
    return true;
}

Matrix TreePainter::maskPlacement(const DisplayObject& masked, const DisplayObject& mask) {
    if (topOf(&mask) == topOf(&masked)) return toRoot(mask).then(toRoot(masked).inverted());
    return mask.localMatrix().then(masked.localMatrix().inverted());
}

Rectangle TreePainter::maskArea(const Matrix& placement, const DisplayObject& mask) {
    return mask.visible() ? placement.transformRect(mask.getBounds(nullptr)) : Rectangle{};
}

bool TreePainter::opacityAsGroup(const DisplayObject& o) {
    if (!o.isContainer()) return false;
    const int children = visibleChildCount(o, 2);
    return !(children == 0 || (children == 1 && o.selfBounds().isEmpty()));
}

}  // namespace platform

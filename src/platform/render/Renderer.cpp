#include "platform/render/Renderer.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Stage.h"
#include "platform/render/DrawState.h"

namespace platform {

namespace {

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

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

void drawObject(const DisplayObject& o, cairo_t* cr);

void drawChildren(const DisplayObject& o, cairo_t* cr) {
    if (!o.isContainer()) return;
    for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children()) {
        if (child->maskedObject()) continue;  // a mask only cuts, it is never drawn
        drawObject(*child, cr);
    }
}

// Own drawing and children, in o's space.
void drawContent(const DisplayObject& o, cairo_t* cr) {
    o.drawSelf(cr);
    drawChildren(o, cr);
}

int visibleChildCount(const DisplayObject& o, int stopAt) {
    if (!o.isContainer()) return 0;
    int n = 0;
    for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children()) {
        if (child->visible() && child->alpha() > 0.0 && !child->maskedObject() && ++n >= stopAt) break;
    }
    return n;
}

// Applies o's opacity: a leaf (or a container with one thing to draw, which cannot overlap
// itself) passes it down; anything else is drawn as a group and painted at that opacity.
void drawWithAlpha(const DisplayObject& o, cairo_t* cr) {
    DrawState& state = drawState();
    const double alpha = o.alpha();
    if (alpha >= 1.0 || state.maskPass) {
        drawContent(o, cr);
        return;
    }
    bool passDown = !o.isContainer();
    if (!passDown) {
        int children = visibleChildCount(o, 2);
        passDown = children == 0 || (children == 1 && o.selfBounds().isEmpty());
    }
    if (passDown) {
        DrawStateScope scope({state.alpha * alpha, false});
        drawContent(o, cr);
        return;
    }
    cairo_push_group(cr);
    {
        DrawStateScope scope({1.0, false});
        drawContent(o, cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, state.alpha * alpha);
}

// Where the mask stands in the masked object's space: at its place on the display list, or,
// off the list, beside the masked object.
Matrix maskToMasked(const DisplayObject& masked, const DisplayObject& mask) {
    if (topOf(&mask) == topOf(&masked)) return toRoot(mask).then(toRoot(masked).inverted());
    return mask.localMatrix().then(masked.localMatrix().inverted());
}

// The mask's drawing where the masked object is, as an alpha pattern.
cairo_pattern_t* maskPattern(const Matrix& placement, const DisplayObject& mask, cairo_t* cr) {
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_matrix_t m = toCairo(placement);
    cairo_transform(cr, &m);
    {
        DrawStateScope scope({1.0, true});
        drawContent(mask, cr);
    }
    return cairo_pop_group(cr);
}

// o's content in o's space: scroll clip, mask, opacity.
void drawClipped(const DisplayObject& o, cairo_t* cr) {
    const auto& scroll = o.scrollRect();
    const DisplayObjectPtr mask = drawState().maskPass ? nullptr : o.mask();
    if (!scroll && !mask) {
        drawWithAlpha(o, cr);
        return;
    }
    cairo_save(cr);
    if (scroll) {
        cairo_rectangle(cr, scroll->x, scroll->y, scroll->width, scroll->height);
        cairo_clip(cr);
    }
    if (mask) {
        // Nothing shows outside the mask, so the groups need only cover its bounds.
        const Matrix placement = maskToMasked(o, *mask);
        const Rectangle area = mask->visible() ? placement.transformRect(mask->getBounds(nullptr)) : Rectangle{};
        if (area.isEmpty()) {
            cairo_restore(cr);
            return;
        }
        cairo_rectangle(cr, area.x - 1, area.y - 1, area.width + 2, area.height + 2);
        cairo_clip(cr);
        cairo_push_group(cr);
        drawWithAlpha(o, cr);
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_pattern_t* cut = maskPattern(placement, *mask, cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, cut);
        cairo_pattern_destroy(cut);
        cairo_pattern_destroy(content);
    } else {
        drawWithAlpha(o, cr);
    }
    cairo_restore(cr);
}

void drawObject(const DisplayObject& o, cairo_t* cr) {
    if (!o.visible()) return;
    if (!(o.alpha() > 0.0) && !drawState().maskPass) return;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_matrix_t m = toCairo(o.localMatrix());
    cairo_transform(cr, &m);
    drawClipped(o, cr);
    cairo_set_matrix(cr, &saved);
}

}  // namespace

void Renderer::renderStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    lastRevision_ = DisplayObject::revision();
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return;
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                         (background & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_matrix_t m = toCairo(stage.stageToDevice());
    cairo_set_matrix(cr, &m);
    {
        DrawStateScope scope({1.0, false});
        drawObject(stage, cr);
    }
    if (const auto& layer = stage.nativeLayer(); layer && layer->numChildren() > 0) {
        cairo_identity_matrix(cr);
        DrawStateScope scope({1.0, false});
        drawObject(*layer, cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

bool Renderer::needsRedraw() const { return DisplayObject::revision() != lastRevision_; }

void Renderer::renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& matrix) {
    if (!cr) return;
    cairo_save(cr);
    cairo_matrix_t m = toCairo(matrix);
    cairo_transform(cr, &m);
    {
        DrawStateScope scope({1.0, false});
        drawContent(object, cr);
    }
    cairo_restore(cr);
}

}  // namespace platform

/*
 * Keeps an object's transform, look, mask and clip, and turns them into matrices, bounds and hit
 * tests. Setters store a value and report it through changed(), which bumps the revision, sets
 * bits in the render record and marks the ancestors. Geometry builds on localMatrix(), which
 * concatenatedMatrix() multiplies up the parents; bounds, pointer positions and hit tests use the
 * result to move between spaces. A mask and its owner point at each other, so both ends must
 * change together.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/render/LayerCache.h"

namespace platform {

namespace {
// Folds an angle into -180..180: 270 gives -90, and 540 leaves 180 after fmod. Both ends stay as
// they are, and NaN or infinity becomes 0.
double normaliseRotation(double deg) {
    if (!std::isfinite(deg)) return 0.0;
    double r = std::fmod(deg, 360.0);
    if (r > 180.0) r -= 360.0;
    if (r < -180.0) r += 360.0;
    return r;
}
}  // namespace

DisplayObject::DisplayObject() = default;

// maskOwner_ is a raw pointer, so a mask that outlives its owner must be told, or it would report
// changes to a destroyed object.
DisplayObject::~DisplayObject() {
    if (mask_) mask_->maskOwner_ = nullptr;
    if (maskOwner_) maskOwner_->mask_.reset();  // cannot happen while the owner holds us, kept for safety
}

void DisplayObject::changed(std::uint8_t what) {
    ++revision_;
    render_.changes |= what;
    markAncestors();
    // A mask shows only through what it masks (masks that mask each other stop somewhere).
    thread_local int depth = 0;
    if (maskOwner_ && depth < 8) {
        ++depth;
        maskOwner_->changed(RenderChange::Look);
        --depth;
    }
}

void DisplayObject::markAncestors() {
    // An ancestor already marked ends the walk, since the call that marked it went on to those
    // above. The flag is set before a mask's owner is told, so a report that comes back round
    // stops here.
    for (DisplayObject* p = parent_; p && !p->render_.childChanged; p = p->parent_) {
        p->render_.childChanged = true;
        if (p->maskOwner_) p->maskOwner_->changed(RenderChange::Look);
    }
}

// The setters compare first, so writing the same value costs no revision and no redraw.
void DisplayObject::setX(double v) { if (x_ != v) { x_ = v; changed(RenderChange::Transform); } }
void DisplayObject::setY(double v) { if (y_ != v) { y_ = v; changed(RenderChange::Transform); } }
void DisplayObject::setScaleX(double v) { if (scaleX_ != v) { scaleX_ = v; changed(RenderChange::Transform); } }
void DisplayObject::setScaleY(double v) { if (scaleY_ != v) { scaleY_ = v; changed(RenderChange::Transform); } }
void DisplayObject::setRotation(double d) {
    double r = normaliseRotation(d);
    if (rotation_ != r) { rotation_ = r; changed(RenderChange::Transform); }
}
void DisplayObject::setAlpha(double v) { if (alpha_ != v) { alpha_ = v; changed(RenderChange::Look); } }
void DisplayObject::setVisible(bool v) { if (visible_ != v) { visible_ = v; changed(RenderChange::Look); } }

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentShared() const {
    if (!parent_) return nullptr;
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->shared_from_this());
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& m) {
    if (mask_ == m) return;
    // A mask is not drawn where it stands; a released one is drawn again.
    if (mask_) {
        mask_->maskOwner_ = nullptr;
        mask_->changed(RenderChange::Look);
    }
    if (m && m->maskOwner_) {
        m->maskOwner_->mask_.reset();  // a mask serves one object at a time
        // The old owner loses its clip and must be redrawn; m->maskOwner_ still points to it until
        // the new link is set below.
        m->maskOwner_->changed(RenderChange::Look);
    }
    mask_ = m;
    if (mask_) {
        mask_->maskOwner_ = this;
        mask_->changed(RenderChange::Look);
    }
    changed(RenderChange::Look);
}

// Reports both kinds, even for an equal rectangle: the corner shifts localMatrix() and the size
// changes the clip.
void DisplayObject::setScrollRect(std::optional<Rectangle> r) {
    scrollRect_ = r;
    changed(RenderChange::Transform | RenderChange::Look);
}

Matrix DisplayObject::localMatrix() const {
    Matrix m = Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_);
    // The shift comes first, so the rectangle's corner lands on (x, y): with a scroll x of 50 and
    // x_ at 100, local 50 goes to 0 and then to 100.
    if (scrollRect_) m = Matrix::translation(-scrollRect_->x, -scrollRect_->y).then(m);
    return m;
}

// Splits the matrix into position, scale and rotation. The angle comes from the x axis alone, so
// skew is not kept.
void DisplayObject::setLocalMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    // hypot() drops the sign, so a mirror is stored in scaleY_: a = -1, d = 1 gives scales 1 and
    // -1 with a rotation of 180, the same mapping.
    if (m.determinant() < 0) scaleY_ = -scaleY_;
    rotation_ = normaliseRotation(std::atan2(m.b, m.a) * 180.0 / M_PI);
    changed(RenderChange::Transform);
}

// Applies the object's own matrix first, then each parent's going outward; matrix products depend
// on that order.
Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        if (dynamic_cast<const Stage*>(p)) break;  // the stage's own scale belongs to the host
        m = m.then(p->localMatrix());
    }
    return m;
}

Rectangle DisplayObject::localBounds() const {
    Rectangle r = selfBounds();
    if (scrollRect_) r = Rectangle{scrollRect_->x, scrollRect_->y, scrollRect_->width, scrollRect_->height}.intersection(r);
    return r;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Rectangle local = localBounds();
    if (mask_ && mask_->visible()) {
        // Only what the mask leaves visible counts.
        Matrix maskToHere = mask_->concatenatedMatrix().then(concatenatedMatrix().inverted());
        local = local.intersection(maskToHere.transformRect(mask_->localBounds()));
    }
    if (!targetSpace || targetSpace == this) return local;
    Matrix toTarget = concatenatedMatrix().then(targetSpace->concatenatedMatrix().inverted());
    // Without content the position still counts: an empty object at (10, 20) answers {10, 20, 0,
    // 0} in its parent's space.
    if (local.isEmpty() && local.width == 0 && local.height == 0) {
        Point p = toTarget.apply({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return toTarget.transformRect(local);
}

// Leaves out the position and measures the box around the turned content: 100 by 50 at scale 1 and
// 90 degrees is about 50 wide. The mask is not counted.
double DisplayObject::width() const {
    Rectangle r = localBounds();
    return Matrix::fromTransform(0, 0, scaleX_, scaleY_, rotation_).transformRect(r).width;
}

double DisplayObject::height() const {
    Rectangle r = localBounds();
    return Matrix::fromTransform(0, 0, scaleX_, scaleY_, rotation_).transformRect(r).height;
}

void DisplayObject::setWidth(double w) {
    Rectangle r = localBounds();
    if (r.width <= 0.0) return;  // nothing to scale
    // Unrotated, the scale follows directly: 200 over content 100 wide gives 2, whatever the old
    // scale was. Rotated, the present scale is multiplied by wanted over current width, and a
    // current width of 0 leaves it alone.
    if (rotation_ == 0.0) {
        setScaleX(w / r.width);
        return;
    }
    double current = width();
    if (current > 0.0) setScaleX(scaleX_ * w / current);
}

void DisplayObject::setHeight(double h) {
    Rectangle r = localBounds();
    if (r.height <= 0.0) return;
    if (rotation_ == 0.0) {
        setScaleY(h / r.height);
        return;
    }
    double current = height();
    if (current > 0.0) setScaleY(scaleY_ * h / current);
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }

Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

double DisplayObject::mouseX() const {
    Stage* s = stage();
    if (!s) return 0.0;
    return globalToLocal({s->pointerX(), s->pointerY()}).x;
}

double DisplayObject::mouseY() const {
    Stage* s = stage();
    if (!s) return 0.0;
    return globalToLocal({s->pointerX(), s->pointerY()}).y;
}

// The base knows no shape, so the flag is ignored and the content bounds decide.
bool DisplayObject::hitSelf(Point local, bool) const { return selfBounds().contains(local.x, local.y); }

namespace {
// Shape test of one object and its visible children against a point in stage space.
bool shapeHit(const DisplayObject& o, Point stagePoint) {
    if (!o.visible()) return false;
    Point local = o.globalToLocal(stagePoint);
    // The scroll rectangle and the mask come before the content because they clip the children
    // too. The mask gets the same stage point, as it has its own way up the tree.
    if (const auto& sr = o.scrollRect()) {
        if (!Rectangle{sr->x, sr->y, sr->width, sr->height}.contains(local.x, local.y)) return false;
    }
    if (auto m = o.mask()) {
        if (!shapeHit(*m, stagePoint)) return false;
    }
    if (o.hitSelf(local, true)) return true;
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        for (const auto& ch : c->children()) {
            if (ch->maskedObject()) continue;  // a mask is not content
            if (shapeHit(*ch, stagePoint)) return true;
        }
    }
    return false;
}
}  // namespace

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
    if (!shapeFlag) {
        Matrix toStage = concatenatedMatrix();
        Rectangle b = toStage.transformRect(getBounds(this));
        // All four edges count as inside, and a box without area is never hit.
        return b.width > 0 && b.height > 0 && sx >= b.x && sx <= b.right() && sy >= b.y && sy <= b.bottom();
    }
    return shapeHit(*this, {sx, sy});
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Both boxes are brought to stage space, so objects under different parents can be compared.
    Rectangle a = concatenatedMatrix().transformRect(getBounds(this));
    Rectangle b = other.concatenatedMatrix().transformRect(other.getBounds(&other));
    return a.intersects(b);
}

void DisplayObject::propagationPath(std::vector<EventDispatcher*>& out) const {
    for (DisplayObjectContainer* p = parent_; p; p = p->parent_) out.push_back(p);
}

std::optional<Value> DisplayObject::getProperty(std::string_view n) const {
    if (n == "x") return Value(x_);
    if (n == "y") return Value(y_);
    if (n == "scaleX") return Value(scaleX_);
    if (n == "scaleY") return Value(scaleY_);
    if (n == "rotation") return Value(rotation_);
    if (n == "alpha") return Value(alpha_);
    if (n == "width") return Value(width());
    if (n == "height") return Value(height());
    if (n == "visible") return Value(visible_);
    if (n == "name") return Value(name_);
    if (n == "mouseX") return Value(mouseX());
    if (n == "mouseY") return Value(mouseY());
    return EventDispatcher::getProperty(n);
}

// Built-in names go through the setters, so a write by name reports its change like a direct one.
// True means the name was known, even where setWidth() leaves an object without content as it was.
bool DisplayObject::setProperty(std::string_view n, const Value& v) {
    if (n == "x") { setX(v.toNumber()); return true; }
    if (n == "y") { setY(v.toNumber()); return true; }
    if (n == "scaleX") { setScaleX(v.toNumber()); return true; }
    if (n == "scaleY") { setScaleY(v.toNumber()); return true; }
    if (n == "rotation") { setRotation(v.toNumber()); return true; }
    if (n == "alpha") { setAlpha(v.toNumber()); return true; }
    if (n == "width") { setWidth(v.toNumber()); return true; }
    if (n == "height") { setHeight(v.toNumber()); return true; }
    if (n == "visible") { setVisible(v.toBool()); return true; }
    if (n == "name") { setName(v.toString()); return true; }
    if (n == "mouseX" || n == "mouseY") return false;  // read-only
    return EventDispatcher::setProperty(n, v);
}

}  // namespace platform


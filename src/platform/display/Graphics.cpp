/*
 * Records drawing calls as a list of commands and answers bounds, hit tests and rendering from a
 * compiled form built when first asked for. Each recording call fills one command and hands it to
 * push, which makes the list this drawing's own, appends, and then calls changed to drop the
 * cached results and tell the owner. The list in force is shared_ when that is set and commands_
 * otherwise, so readers go through readGraphicsData instead of touching either directly.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/display/CompiledDrawing.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DrawingData.h"

namespace platform {

// The translation is the centre of the box, so the turn is about that centre. With width 163.84,
// no rotation and tx 10, the scale is 0.1 and the x offset 91.92: gradient x -819.2 lands on 10
// and 819.2 on 173.84.
Matrix Graphics::createGradientBox(double width, double height, double rotation, double tx, double ty) {
    double sx = width / (2 * GRADIENT_HALF), sy = height / (2 * GRADIENT_HALF);
    double cs = std::cos(rotation), sn = std::sin(rotation);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, tx + width / 2, ty + height / 2};
}

// own() has to come before the append: while shared_ is set, readers ignore commands_, and a later
// own() would overwrite whatever was added there.
void Graphics::push(GraphicsCommand c) {
    own();
    commands_.push_back(std::move(c));
    changed();
}

// The copy is taken before the reset, which may free the shared list. Caches and owner are left
// alone here, so a caller that edits must call changed() afterwards.
void Graphics::own() {
    if (!shared_) return;
    commands_ = shared_->commands();
    shared_.reset();
}

const std::vector<GraphicsCommand>& Graphics::readGraphicsData() const { return shared_ ? shared_->commands() : commands_; }

// A shared list is passed on by pointer, an own list is duplicated. owner_ stays as it is, so this
// drawing's display object hears of the change.
void Graphics::copyFrom(const Graphics& other) {
    if (&other == this) return;
    commands_ = other.commands_;
    shared_ = other.shared_;
    changed();
}

// Call this after the commands are edited. A reference obtained from compiled() must not be used
// past this point.
void Graphics::changed() {
    boundsValid_ = false;
    compiled_.reset();
    if (owner_) owner_->changed(RenderChange::Drawing);
}

// A picture used by several commands is passed once for each of them. fn must not alter this
// drawing, because the loop runs over the live list.
void Graphics::forEachPicture(const std::function<void(BitmapData&)>& fn) const {
    for (const auto& c : readGraphicsData()) {
        if (c.bitmap) fn(*c.bitmap);
    }
}

const CompiledDrawing& Graphics::compiled() const {
    if (!compiled_) compiled_ = shared_ ? shared_->compiled() : std::make_shared<const CompiledDrawing>(commands_);
    return *compiled_;
}

// A drawing already empty returns early and so does not notify the owner. A shared list is only
// let go, not emptied, as others may hold it.
void Graphics::clear() {
    if (empty()) return;
    shared_.reset();
    commands_.clear();
    changed();
}

// Only the low 24 bits of the colour are kept, so 0xFF336699 is stored as 0x336699; opacity comes
// from alpha alone.
void Graphics::beginFill(std::uint32_t color, double alpha) {
    GraphicsCommand c;
    c.kind = GraphicsCommand::Kind::BeginFill;
    c.color = color & 0xFFFFFF;
    c.alpha = alpha;
    push(std::move(c));
}

void Graphics::beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, Matrix matrix) {
    GraphicsCommand c;
    c.kind = GraphicsCommand::Kind::BeginGradientFill;
    c.gradientType = type;
    c.colors = std::move(colors);
    c.alphas = std::move(alphas);
    c.ratios = std::move(ratios);
    c.matrix = matrix;
    push(std::move(c));
}

// The command shares ownership of the picture, which therefore lives at least as long as the
// command. A null picture is recorded too, and forEachPicture passes over it.
void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, Matrix matrix, bool repeat, bool smooth) {
    GraphicsCommand c;
    c.kind = GraphicsCommand::Kind::BeginBitmapFill;
    c.bitmap = std::move(bitmap);
    c.matrix = matrix;
    c.repeat = repeat;
    c.smooth = smooth;
    push(std::move(c));
}

void Graphics::endFill() {
    GraphicsCommand c;
    c.kind = GraphicsCommand::Kind::EndFill;
    push(std::move(c));
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, CapsStyle caps, JointStyle joints,
                         double miterLimit) {
    GraphicsCommand c;
    c.kind = GraphicsCommand::Kind::LineStyle;
    // Stored unfiltered, unlike path coordinates, because NaN here means no line.
    c.thickness = thickness;
    c.color = color & 0xFFFFFF;
    c.alpha = alpha;
    c.caps = caps;
    c.joints = joints;
    c.miterLimit = miterLimit;
    push(std::move(c));
}

void Graphics::lineBitmapStyle(std::shared_ptr<BitmapData> bitmap, Matrix matrix, bool repeat, bool smooth) {
    GraphicsCommand c;
    c.kind = GraphicsCommand::Kind::LineBitmapStyle;
    c.bitmap = std::move(bitmap);
    c.matrix = matrix;
    c.repeat = repeat;
    c.smooth = smooth;
    push(std::move(c));
}

namespace {
// values may hold at most six numbers, the size of p; slots not given stay 0.
GraphicsCommand pathCommand(GraphicsCommand::Kind k, std::initializer_list<double> values) {
    GraphicsCommand c;
    c.kind = k;
    int i = 0;
    for (double v : values) c.p[i++] = std::isfinite(v) ? v : 0.0;  // a NaN coordinate would poison the path
    return c;
}
}  // namespace

void Graphics::moveTo(double x, double y) { push(pathCommand(GraphicsCommand::Kind::MoveTo, {x, y})); }
void Graphics::lineTo(double x, double y) { push(pathCommand(GraphicsCommand::Kind::LineTo, {x, y})); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    push(pathCommand(GraphicsCommand::Kind::CurveTo, {cx, cy, ax, ay}));
}
void Graphics::drawRect(double x, double y, double w, double h) {
    push(pathCommand(GraphicsCommand::Kind::DrawRect, {x, y, w, h}));
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // A negative height copies the width: ew 10 with the default -1 gives 10 by 10, while an
    // explicit 0 stays 0.
    push(pathCommand(GraphicsCommand::Kind::DrawRoundRect, {x, y, w, h, ew, eh < 0 ? ew : eh}));
}
void Graphics::drawCircle(double x, double y, double r) { push(pathCommand(GraphicsCommand::Kind::DrawCircle, {x, y, r})); }
void Graphics::drawEllipse(double x, double y, double w, double h) {
    push(pathCommand(GraphicsCommand::Kind::DrawEllipse, {x, y, w, h}));
}

void Graphics::drawGraphicsData(const std::vector<GraphicsCommand>& commands) {
    if (commands.empty()) return;
    const auto keep = shared_;  // commands may be its list, which own() lets go
    std::vector<GraphicsCommand> copy;
    // Compared before own(), which changes the list readGraphicsData() returns. Inserting a
    // vector's own range into itself is not allowed, so replaying a drawing into itself goes
    // through a copy: 3 commands become 6.
    const bool self = &commands == &readGraphicsData();
    if (self) copy = commands;
    own();
    const auto& from = self ? copy : commands;
    commands_.insert(commands_.end(), from.begin(), from.end());
    changed();
}

void Graphics::drawGraphicsData(const std::shared_ptr<const DrawingData>& data) {
    if (!data || data->empty()) return;
    // Only an empty drawing can adopt the shared list by pointer; otherwise its commands are
    // appended as a copy, to keep what is already drawn.
    if (!empty()) {
        drawGraphicsData(data->commands());
        return;
    }
    commands_.clear();
    shared_ = data;
    changed();
}

Rectangle Graphics::bounds() const {
    if (boundsValid_) return bounds_;
    bounds_ = shared_ ? shared_->bounds() : compiled().bounds();
    boundsValid_ = true;
    return bounds_;
}

bool Graphics::hitTest(Point local) const {
    if (empty()) return false;
    Rectangle b = bounds();  // exact, so a point outside touches nothing
    // The cheap box test comes first and includes the edges. Being written as a negated "inside"
    // test, it also turns away NaN coordinates.
    if (!(local.x >= b.x && local.x <= b.right() && local.y >= b.y && local.y <= b.bottom())) return false;
    return compiled().hitTest(local);
}

void Graphics::render(cairo_t* cr, double alpha) const {
    if (empty()) return;
    compiled().render(cr, alpha);
}

}  // namespace platform

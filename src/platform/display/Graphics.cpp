#include "platform/display/Graphics.h"

#include <cmath>

namespace platform {

void displayInvalidate();  // bumps the display revision (DisplayObject.cpp)

void Graphics::push(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    changed();
}

void Graphics::changed() {
    boundsValid_ = false;
    displayInvalidate();
}

void Graphics::clear() {
    commands_.clear();
    changed();
}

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
GraphicsCommand pathCommand(GraphicsCommand::Kind k, std::initializer_list<double> values) {
    GraphicsCommand c;
    c.kind = k;
    int i = 0;
    for (double v : values) c.p[i++] = v;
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
    push(pathCommand(GraphicsCommand::Kind::DrawRoundRect, {x, y, w, h, ew, eh < 0 ? ew : eh}));
}
void Graphics::drawCircle(double x, double y, double r) { push(pathCommand(GraphicsCommand::Kind::DrawCircle, {x, y, r})); }
void Graphics::drawEllipse(double x, double y, double w, double h) {
    push(pathCommand(GraphicsCommand::Kind::DrawEllipse, {x, y, w, h}));
}

void Graphics::drawGraphicsData(const std::vector<GraphicsCommand>& commands) {
    commands_.insert(commands_.end(), commands.begin(), commands.end());
    changed();
}

Rectangle Graphics::bounds() const {
    if (boundsValid_) return bounds_;
    // Rough bounds until the cairo-backed version lands: shape extents plus half the line.
    Rectangle r;
    double half = 0.0;
    Point pen;
    auto add = [&](double x, double y, double w, double h) {
        r = r.united(Rectangle{x - half, y - half, w + 2 * half, h + 2 * half});
    };
    for (const auto& c : commands_) {
        using K = GraphicsCommand::Kind;
        switch (c.kind) {
            case K::LineStyle: half = std::isnan(c.thickness) ? 0.0 : std::max(c.thickness, 1.0) / 2.0; break;
            case K::MoveTo: pen = {c.p[0], c.p[1]}; break;
            case K::LineTo:
                add(std::min(pen.x, c.p[0]), std::min(pen.y, c.p[1]), std::fabs(pen.x - c.p[0]) + 1e-9,
                    std::fabs(pen.y - c.p[1]) + 1e-9);
                pen = {c.p[0], c.p[1]};
                break;
            case K::CurveTo:
                add(std::min({pen.x, c.p[0], c.p[2]}), std::min({pen.y, c.p[1], c.p[3]}),
                    std::max({pen.x, c.p[0], c.p[2]}) - std::min({pen.x, c.p[0], c.p[2]}) + 1e-9,
                    std::max({pen.y, c.p[1], c.p[3]}) - std::min({pen.y, c.p[1], c.p[3]}) + 1e-9);
                pen = {c.p[2], c.p[3]};
                break;
            case K::DrawRect:
            case K::DrawRoundRect:
            case K::DrawEllipse: add(c.p[0], c.p[1], c.p[2], c.p[3]); break;
            case K::DrawCircle: add(c.p[0] - c.p[2], c.p[1] - c.p[2], 2 * c.p[2], 2 * c.p[2]); break;
            default: break;
        }
    }
    bounds_ = r;
    boundsValid_ = true;
    return r;
}

bool Graphics::hitTest(Point local) const { return bounds().contains(local.x, local.y); }

void Graphics::render(cairo_t*, double) const {}

}  // namespace platform

/*
 * Compiles a list of drawing commands once into fill and stroke operations, then measures, hit
 * tests and replays them. The Compiler walks the commands with a pen position, an open fill and a
 * current line style; finished strokes wait until the fill beneath them has been emitted. Bounds
 * and hit tests run on a scratch context kept for each thread, while render uses the caller's. All
 * three append the same stored paths and use the even-odd rule, so they agree on shape. Gradient
 * and bitmap patterns are counted by hand: each finished operation owns one reference, released
 * with the drawing.
 */
#include "platform/display/CompiledDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/render/DrawState.h"

namespace platform {

namespace {

constexpr double GRADIENT_HALF = Graphics::GRADIENT_HALF;
constexpr double KAPPA = 0.5522847498307936;  // cubic approximation of a quarter circle

// A path kept as cairo path data, appended to a context at replay without rebuilding it.
class PathBuf {
public:
    void moveTo(double x, double y) { add(CAIRO_PATH_MOVE_TO, {{x, y}}); }
    void lineTo(double x, double y) { add(CAIRO_PATH_LINE_TO, {{x, y}}); }
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        add(CAIRO_PATH_CURVE_TO, {{x1, y1}, {x2, y2}, {x3, y3}});
    }
    // A close has no points, so its header stands alone with length 1.
    void close() {
        cairo_path_data_t h;
        h.header.type = CAIRO_PATH_CLOSE_PATH;
        h.header.length = 1;
        data_.push_back(h);
    }
    [[nodiscard]] bool empty() const { return data_.empty(); }
    void clear() { data_.clear(); }
    void append(cairo_t* cr) const {
        if (data_.empty()) return;
        // The last value counts entries, not commands: a closed rectangle is a move and three
        // lines of two entries each plus one for the close, 9 in all. The const_cast is only for
        // the field's type, as cairo reads the data without changing it.
        cairo_path_t path{CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(data_.data()),
                          static_cast<int>(data_.size())};
        cairo_append_path(cr, &path);
    }

private:
    void add(cairo_path_data_type_t type, std::initializer_list<std::pair<double, double>> points) {
        cairo_path_data_t h;
        h.header.type = type;
        // The length includes the header itself: 2 for a move or line, 4 for a curve.
        h.header.length = static_cast<int>(points.size()) + 1;
        data_.push_back(h);
        for (auto [x, y] : points) {
            cairo_path_data_t p;
            p.point.x = x;
            p.point.y = y;
            data_.push_back(p);
        }
    }
    std::vector<cairo_path_data_t> data_;
};

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

bool finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// A source to paint with: a plain colour or a pattern (gradient, bitmap).
struct Paint {
    double r = 0, g = 0, b = 0, a = 1;
    cairo_pattern_t* pattern = nullptr;  // owned by the compiled drawing
    bool drawable = true;                // false for a degenerate gradient or bitmap matrix
};

// The top byte of color is ignored, since opacity comes from alpha alone, and a non-finite alpha
// counts as opaque. For example 0xFF8000 gives red 1, green about 0.502 and blue 0.
Paint solidPaint(std::uint32_t color, double alpha) {
    Paint p;
    p.r = ((color >> 16) & 0xFF) / 255.0;
    p.g = ((color >> 8) & 0xFF) / 255.0;
    p.b = (color & 0xFF) / 255.0;
    p.a = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    return p;
}

Paint gradientPaint(const GraphicsCommand& c) {
    Paint p;
    if (!finite(c.matrix) || c.matrix.determinant() == 0.0 || c.colors.empty()) {
        p.drawable = false;
        return p;
    }
    // The gradient is laid out around the origin, from -GRADIENT_HALF to GRADIENT_HALF or out to
    // that radius, and the command's matrix then places it in the drawing.
    p.pattern = c.gradientType == GradientType::Radial
                    ? cairo_pattern_create_radial(0, 0, 0, 0, 0, GRADIENT_HALF)
                    : cairo_pattern_create_linear(-GRADIENT_HALF, 0, GRADIENT_HALF, 0);
    double last = 0.0;
    for (std::size_t i = 0; i < c.colors.size(); ++i) {
        // Colours without a ratio are spread evenly: three of them land at 0, 127.5 and 255.
        double ratio = i < c.ratios.size() ? c.ratios[i] : (c.colors.size() == 1 ? 0.0 : 255.0 * i / (c.colors.size() - 1));
        if (!std::isfinite(ratio)) ratio = last;
        // Ratios of 200 then 100 become 200 and 200, a hard edge between the two colours.
        ratio = std::clamp(ratio, last, 255.0);  // stops never go backwards
        last = ratio;
        double alpha = i < c.alphas.size() ? c.alphas[i] : 1.0;
        Paint s = solidPaint(c.colors[i], alpha);
        cairo_pattern_add_color_stop_rgba(p.pattern, ratio / 255.0, s.r, s.g, s.b, s.a);
    }
    cairo_pattern_set_extend(p.pattern, CAIRO_EXTEND_PAD);
    cairo_matrix_t m = toCairo(c.matrix);
    // Cairo's pattern matrix goes from the drawing to the pattern, the reverse of the command's
    // matrix, so it is inverted. The determinant test above rules out a matrix with no inverse.
    cairo_matrix_invert(&m);
    cairo_pattern_set_matrix(p.pattern, &m);
    return p;
}

Paint bitmapPaint(const GraphicsCommand& c) {
    Paint p;
    if (!c.bitmap || !c.bitmap->surface() || !finite(c.matrix) || c.matrix.determinant() == 0.0) {
        p.drawable = false;
        return p;
    }
    // The pattern refers to the live surface and does not copy it: later pixel changes show at the
    // next replay without compiling again, and the surface outlives a dispose of the bitmap.
    p.pattern = cairo_pattern_create_for_surface(c.bitmap->surface());
    cairo_pattern_set_extend(p.pattern, c.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p.pattern, c.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_matrix_t m = toCairo(c.matrix);
    cairo_matrix_invert(&m);
    cairo_pattern_set_matrix(p.pattern, &m);
    return p;
}

struct StrokeStyle {
    double width = 1.0;
    bool hairline = false;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
    double miterLimit = 3.0;
};

void applyStroke(cairo_t* cr, const StrokeStyle& s) {
    // A hairline is 1 unit of the current space: a local unit in bounds and hitTest, a device
    // pixel in render, which resets the matrix first.
    cairo_set_line_width(cr, s.hairline ? 1.0 : s.width);
    cairo_set_line_cap(cr, s.cap);
    cairo_set_line_join(cr, s.join);
    cairo_set_miter_limit(cr, s.miterLimit);
}

// One context on a tiny surface for measuring and hit testing paths off screen.
cairo_t* scratch() {
    struct Scratch {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        ~Scratch() {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    };
    // One per thread, so threads measuring at the same time do not share a path.
    thread_local Scratch s;
    cairo_identity_matrix(s.cr);
    cairo_new_path(s.cr);
    return s.cr;
}

}  // namespace

// Has no destructor of its own, so moving it between vectors is harmless to the pattern count;
// CompiledDrawing releases the pattern.
struct CompiledDrawing::Op {
    bool fill = true;
    PathBuf path;
    Paint paint;
    StrokeStyle stroke;
};

namespace {

namespace {

// Turns the command list into fills and strokes in paint order: a fill is painted when it
// closes, the strokes drawn while it was open on top of it.
class Compiler {
public:
    explicit Compiler(std::vector<CompiledDrawing::Op>& out) : out_(out) {}

    void run(const std::vector<GraphicsCommand>& commands) {
        using K = GraphicsCommand::Kind;
        for (const auto& c : commands) {
            switch (c.kind) {
                case K::BeginFill: beginFill(solidPaint(c.color, c.alpha)); break;
                case K::BeginGradientFill: beginFill(gradientPaint(c)); break;
                case K::BeginBitmapFill: beginFill(bitmapPaint(c)); break;
                case K::EndFill: endFill(); break;
                case K::LineStyle: lineStyle(c); break;
                case K::LineBitmapStyle: lineBitmapStyle(c); break;
                case K::MoveTo: moveTo(c.p[0], c.p[1]); break;
                case K::LineTo: lineTo(c.p[0], c.p[1]); break;
                case K::CurveTo: curveTo(c.p[0], c.p[1], c.p[2], c.p[3]); break;
                case K::DrawRect: drawRect(c.p[0], c.p[1], c.p[2], c.p[3]); break;
                case K::DrawRoundRect: drawRoundRect(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]); break;
                // A circle at (50, 50) with radius 10 becomes the ellipse in the box (40, 40, 20,
                // 20).
                case K::DrawCircle: drawEllipse(c.p[0] - c.p[2], c.p[1] - c.p[2], 2 * c.p[2], 2 * c.p[2]); break;
                case K::DrawEllipse: drawEllipse(c.p[0], c.p[1], c.p[2], c.p[3]); break;
            }
        }
        // A fill left open is closed here. The flush after it covers strokes drawn with no fill
        // open, and the last line gives up the compiler's own reference to the line pattern.
        endFill();
        flushStrokes();
        releasePaint(linePaint_);
    }

private:
    static void releasePaint(Paint& p) {
        if (p.pattern) cairo_pattern_destroy(p.pattern);
        p.pattern = nullptr;
    }

    // Closing the old fill first keeps paint order. The extra flush emits strokes made while no
    // fill was open, which must lie beneath the new fill. The pattern in p now belongs to
    // fillPaint_.
    void beginFill(Paint p) {
        endFill();
        flushStrokes();
        fillOpen_ = true;
        fillPaint_ = p;
    }

    void endFill() {
        if (fillOpen_) {
            if (!fillPath_.empty()) {
                CompiledDrawing::Op op;
                op.fill = true;
                op.path = std::move(fillPath_);
                op.paint = fillPaint_;
                // The operation has taken over the pattern, so the pointer is cleared before
                // releasePaint would destroy it. With an empty path nothing took it, and
                // releasePaint frees it.
                fillPaint_.pattern = nullptr;
                out_.push_back(std::move(op));
            }
            releasePaint(fillPaint_);
            fillPath_.clear();
            fillOpen_ = false;
            // Strokes go out only after the fill has been added, which puts them on top of it.
            flushStrokes();
        }
    }

    // Earlier segments are closed off with the old style before anything changes. A thickness that
    // is NaN or infinite turns the line off; zero or less gives a hairline, and anything above 255
    // is cut to 255.
    void lineStyle(const GraphicsCommand& c) {
        closeStrokeRun();
        releasePaint(linePaint_);
        lineOn_ = std::isfinite(c.thickness);
        if (!lineOn_) return;
        linePaint_ = solidPaint(c.color, c.alpha);
        double t = std::min(c.thickness, 255.0);
        style_.hairline = t <= 0.0;
        style_.width = std::max(t, 0.0);
        style_.cap = c.caps == CapsStyle::None     ? CAIRO_LINE_CAP_BUTT
                     : c.caps == CapsStyle::Square ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_ROUND;
        style_.join = c.joints == JointStyle::Bevel   ? CAIRO_LINE_JOIN_BEVEL
                      : c.joints == JointStyle::Miter ? CAIRO_LINE_JOIN_MITER
                                                      : CAIRO_LINE_JOIN_ROUND;
        style_.miterLimit = std::isfinite(c.miterLimit) ? std::clamp(c.miterLimit, 1.0, 255.0) : 3.0;
    }

    // Keeps thickness, caps and joints; only the paint becomes the bitmap.
    void lineBitmapStyle(const GraphicsCommand& c) {
        closeStrokeRun();
        releasePaint(linePaint_);
        linePaint_ = bitmapPaint(c);
        // With no line on, the bitmap line starts from the defaults: width 1 with round caps and
        // joints.
        if (!lineOn_) {
            lineOn_ = true;
            style_ = StrokeStyle{};
        }
    }

    void moveTo(double x, double y) {
        pen_ = {x, y};
        penValid_ = true;
        if (fillOpen_) fillPath_.moveTo(x, y);
        // The stroke's own move waits for the next segment, so moves that draw nothing leave no
        // trace in it.
        strokeAtPen_ = false;
    }

    // Must run before each segment is appended: it gives the fill and stroke paths a starting
    // point when they lack one. The first segment without a move starts at (0, 0).
    void startSegment() {
        if (!penValid_) {
            pen_ = {0, 0};
            penValid_ = true;
        }
        // Needed when the fill was begun after the last move, which therefore never reached the
        // fill path.
        if (fillOpen_ && fillPath_.empty()) fillPath_.moveTo(pen_.x, pen_.y);
        if (lineOn_ && !strokeAtPen_) {
            strokePath_.moveTo(pen_.x, pen_.y);
            strokeAtPen_ = true;
        }
    }

    void lineTo(double x, double y) {
        startSegment();
        if (fillOpen_) fillPath_.lineTo(x, y);
        if (lineOn_) strokePath_.lineTo(x, y);
        pen_ = {x, y};
    }

    // From (0, 0) through (30, 60) to (60, 0), the cubic's control points are (20, 40) and (40,
    // 40). pen_ must change last, because the first control point is worked out from it.
    void curveTo(double cx, double cy, double x, double y) {
        startSegment();
        // The quadratic as a cubic: control points two thirds of the way to the quadratic one.
        double x1 = pen_.x + 2.0 / 3.0 * (cx - pen_.x), y1 = pen_.y + 2.0 / 3.0 * (cy - pen_.y);
        double x2 = x + 2.0 / 3.0 * (cx - x), y2 = y + 2.0 / 3.0 * (cy - y);
        if (fillOpen_) fillPath_.curveTo(x1, y1, x2, y2, x, y);
        if (lineOn_) strokePath_.curveTo(x1, y1, x2, y2, x, y);
        pen_ = {x, y};
    }

    // A closed shape is its own subpath in the fill and in the stroke.
    template <class Emit>
    void closedShape(double startX, double startY, Emit emit) {
        // The emitter runs once for each active path, so it must only add points and not touch the
        // compiler's state.
        if (fillOpen_) {
            emit(fillPath_);
            fillPath_.close();
        }
        if (lineOn_) {
            emit(strokePath_);
            strokePath_.close();
        }
        // Closing a subpath puts cairo's current point back at its start, so startX and startY
        // must be the shape's first point; otherwise a following line would begin at different
        // places in the fill and the stroke.
        pen_ = {startX, startY};
        penValid_ = true;
        strokeAtPen_ = false;
    }

    void drawRect(double x, double y, double w, double h) {
        closedShape(x, y, [&](PathBuf& p) {
            p.moveTo(x, y);
            p.lineTo(x + w, y);
            p.lineTo(x + w, y + h);
            p.lineTo(x, y + h);
        });
    }

    // Four curves, one for each quarter, starting at the rightmost point. With rx = 100 the
    // control points lie about 55.2 from the middle of the side they follow.
    void drawEllipse(double x, double y, double w, double h) {
        double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
        double kx = rx * KAPPA, ky = ry * KAPPA;
        closedShape(cx + rx, cy, [&](PathBuf& p) {
            p.moveTo(cx + rx, cy);
            p.curveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
            p.curveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
            p.curveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
            p.curveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
        });
    }

    void drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
        // Negative sizes are turned round first, so x = 20 and w = -10 become x = 10 and w = 10.
        // The clamps below need w / 2 and h / 2 to be at least zero.
        if (w < 0) { x += w; w = -w; }
        if (h < 0) { y += h; h = -h; }
        // Corners cannot meet past the middle: an ew of 30 on a width of 20 gives a radius of 10,
        // not 15.
        double rx = std::clamp(std::fabs(ew) / 2, 0.0, w / 2), ry = std::clamp(std::fabs(eh) / 2, 0.0, h / 2);
        // Written as a negated test so that NaN also falls back to the plain rectangle.
        if (!(rx > 0) || !(ry > 0)) {
            drawRect(x, y, w, h);
            return;
        }
        double kx = rx * KAPPA, ky = ry * KAPPA, r = x + w, b = y + h;
        closedShape(x + rx, y, [&](PathBuf& p) {
            p.moveTo(x + rx, y);
            p.lineTo(r - rx, y);
            p.curveTo(r - rx + kx, y, r, y + ry - ky, r, y + ry);
            p.lineTo(r, b - ry);
            p.curveTo(r, b - ry + ky, r - rx + kx, b, r - rx, b);
            p.lineTo(x + rx, b);
            p.curveTo(x + rx - kx, b, x, b - ry + ky, x, b - ry);
            p.lineTo(x, y + ry);
            p.curveTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
        });
    }

    // Ends the stroke drawn with the current style; it is painted with the next flush.
    void closeStrokeRun() {
        if (!strokePath_.empty()) {
            CompiledDrawing::Op op;
            op.fill = false;
            op.path = std::move(strokePath_);
            op.paint = linePaint_;
            // One line style can span several runs, so each takes its own reference while
            // linePaint_ keeps one. Two runs make three references, and two remain once the style
            // is released.
            if (op.paint.pattern) cairo_pattern_reference(op.paint.pattern);
            op.stroke = style_;
            pending_.push_back(std::move(op));
        }
        strokePath_.clear();
        // The next segment then starts the new run with a move to the pen, which is how a line
        // carries on after a change of style.
        strokeAtPen_ = false;
    }

    void flushStrokes() {
        // Read first, because closeStrokeRun clears the flag.
        bool continuing = strokeAtPen_;
        closeStrokeRun();
        for (auto& op : pending_) out_.push_back(std::move(op));
        pending_.clear();
        if (continuing && lineOn_) {
            // The pen keeps its place: the next segment continues from it.
            strokePath_.moveTo(pen_.x, pen_.y);
            strokeAtPen_ = true;
        }
    }

    std::vector<CompiledDrawing::Op>& out_;
    bool fillOpen_ = false;
    Paint fillPaint_;
    PathBuf fillPath_;
    bool lineOn_ = false;
    Paint linePaint_;
    StrokeStyle style_;
    PathBuf strokePath_;
    // True while the stroke path already ends at pen_, so the next segment needs no move.
    bool strokeAtPen_ = false;
    // Finished strokes held back until the open fill has been emitted.
    std::vector<CompiledDrawing::Op> pending_;
    Point pen_;
    bool penValid_ = false;
};

}  // namespace
}  // namespace

CompiledDrawing::CompiledDrawing(const std::vector<GraphicsCommand>& commands) { Compiler(ops_).run(commands); }

// Every pattern here carries exactly one reference for its operation: a fill's was handed over, a
// stroke's was added in closeStrokeRun.
CompiledDrawing::~CompiledDrawing() {
    for (auto& op : ops_) {
        if (op.paint.pattern) cairo_pattern_destroy(op.paint.pattern);
    }
}

Rectangle CompiledDrawing::bounds() const {
    Rectangle r;
    bool any = false;
    cairo_t* cr = scratch();
    // Under even-odd, a shape drawn inside another in the same fill cuts a hole. render and
    // hitTest must use the same rule, or clicks and pixels would disagree.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& op : ops_) {
        cairo_new_path(cr);
        op.path.append(cr);
        double x1, y1, x2, y2;
        if (op.fill) {
            cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
        } else {
            applyStroke(cr, op.stroke);
            cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
        }
        // An operation without extent is skipped, so it does not pull the bounds towards the
        // origin.
        if (x2 <= x1 && y2 <= y1) continue;
        Rectangle e{x1, y1, x2 - x1, y2 - y1};
        if (!any) {
            r = e;
            any = true;
        } else {
            // Joining (0, 0, 10, 10) with (5, -5, 10, 10) gives left 0, top -5, right 15 and
            // bottom 10, stored as (0, -5, 15, 15).
            double l = std::min(r.x, e.x), t = std::min(r.y, e.y);
            double rr = std::max(r.right(), e.right()), bb = std::max(r.bottom(), e.bottom());
            r = {l, t, rr - l, bb - t};
        }
    }
    cairo_new_path(cr);
    return r;
}

// Only geometry counts: paint is not looked at, so a fully transparent fill is still hit. Order
// does not matter, and the first match ends the search.
bool CompiledDrawing::hitTest(Point local) const {
    cairo_t* cr = scratch();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    bool hit = false;
    for (const auto& op : ops_) {
        cairo_new_path(cr);
        op.path.append(cr);
        if (op.fill) {
            hit = cairo_in_fill(cr, local.x, local.y);
        } else {
            applyStroke(cr, op.stroke);
            hit = cairo_in_stroke(cr, local.x, local.y);
        }
        if (hit) break;
    }
    cairo_new_path(cr);
    return hit;
}

// The caller's fill rule is put back at the end, but its current path is lost and its source and
// line settings may be overwritten.
void CompiledDrawing::render(cairo_t* cr, double alpha) const {
    const DrawState& state = drawState();
    const bool maskPass = state.maskPass;
    alpha *= state.alpha;
    // Set after the multiplication, so a mask keeps its full shape even when its object is faded
    // or invisible. The test below also stops on NaN.
    if (maskPass) alpha = 1.0;
    if (!(alpha > 0.0)) return;
    cairo_fill_rule_t savedRule = cairo_get_fill_rule(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& op : ops_) {
        const Paint& p = op.paint;
        if (!p.drawable) continue;
        cairo_new_path(cr);
        op.path.append(cr);
        if (!p.pattern) {
            cairo_set_source_rgba(cr, p.r, p.g, p.b, maskPass ? 1.0 : p.a * alpha);
            if (op.fill) {
                cairo_fill(cr);
            } else if (op.stroke.hairline) {
                // One device pixel whatever the scale.
                cairo_save(cr);
                // The path was appended under the caller's matrix and cairo already holds it in
                // device space, so resetting the matrix changes the line's width but not its
                // position.
                cairo_identity_matrix(cr);
                applyStroke(cr, op.stroke);
                cairo_stroke(cr);
                cairo_restore(cr);
            } else {
                applyStroke(cr, op.stroke);
                cairo_stroke(cr);
            }
            continue;
        }
        cairo_set_source(cr, p.pattern);
        if (op.fill) {
            if (alpha >= 1.0) {
                cairo_fill(cr);
            } else {
                // Cairo's fill takes no extra alpha, so the path becomes a clip and the pattern is
                // painted through it; the restore removes the clip before the next operation.
                cairo_save(cr);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, alpha);
                cairo_restore(cr);
            }
        } else {
            applyStroke(cr, op.stroke);
            if (alpha >= 1.0) {
                cairo_stroke(cr);
            } else {
                // A stroke cannot serve as a clip, so it is drawn at full strength into a
                // temporary group, which is then painted once at the wanted alpha. The path is
                // built again inside the group.
                cairo_new_path(cr);
                cairo_push_group(cr);
                cairo_set_source(cr, p.pattern);
                applyStroke(cr, op.stroke);
                op.path.append(cr);
                cairo_stroke(cr);
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
        }
    }
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, savedRule);
}

}  // namespace platform

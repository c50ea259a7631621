/*
 * Provides rectangle tests and affine transforms as plain values with exact equality. Matrices
 * chain with then(), whose left side acts first, and inverted() leads back from the result.
 * transformRect() carries a Rectangle through apply() and boxes the outcome, so a turned rectangle
 * comes back as its upright bounds.
 */
#pragma once
// Small value types that events and the display list share: points, rectangles and 2D affine
// matrices.

#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0.0;
    double y = 0.0;
    [[nodiscard]] double length() const { return std::hypot(x, y); }
    static double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
    bool operator==(const Point&) const = default;
};

struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    [[nodiscard]] double left() const { return x; }
    [[nodiscard]] double top() const { return y; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool isEmpty() const { return width <= 0.0 || height <= 0.0; }
    // Left and top edges are inside, right and bottom are not, so of two rectangles side by side
    // only one claims a point on the shared edge: x 0 with width 10 holds 0 but not 10.
    [[nodiscard]] bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    [[nodiscard]] bool intersects(const Rectangle& o) const {
        return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
    }
    [[nodiscard]] Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch do not overlap: spans 0..10 and 10..20 give l = 10 and r =
        // 10, hence the zero rectangle, in line with intersects().
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // Union; an empty rectangle adds nothing.
    [[nodiscard]] Rectangle united(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rectangle&) const = default;
};

// | a c tx |
// | b d ty |
struct Matrix {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // The transform of a display object: scale, then rotate (degrees), then translate.
    static Matrix fromTransform(double x, double y, double scaleX, double scaleY, double rotationDeg) {
        if (rotationDeg == 0.0) return {scaleX, 0, 0, scaleY, x, y};
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        // At 90 degrees with scales 2 and 1 this is about a 0, b 2, c -1, d 0, so (1, 0) lands
        // near (0, 2) before the translation.
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }

    [[nodiscard]] Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This matrix followed by other: other * this.
    [[nodiscard]] Matrix then(const Matrix& o) const {
        // Order matters: translation(10, 0).then(scaling(2, 2)) takes x = 1 to 22, while the
        // reverse order takes it to 12.
        return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
                c * o.b + d * o.d,       tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    [[nodiscard]] double determinant() const { return a * d - b * c; }
    [[nodiscard]] Matrix inverted() const {
        double det = determinant();
        // A flattened matrix, such as one with scale 0, has no inverse. This answer avoids
        // dividing by zero and sends every point to (-tx, -ty).
        if (det == 0.0) return {0, 0, 0, 0, -tx, -ty};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation must itself pass through the inverted linear part: scale 2 with tx 10
        // gives ia 0.5 and a new tx of -5, which takes 12 back to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The axis-aligned bounds of a rectangle after this transform.
    [[nodiscard]] Rectangle transformRect(const Rectangle& r) const {
        if (r.isEmpty() && r.width == 0.0 && r.height == 0.0) {
            Point p = apply({r.x, r.y});
            return {p.x, p.y, 0, 0};
        }
        // Rotation or a negative scale can put any corner outermost, so all four are compared. A
        // 10 x 4 rectangle turned by 90 degrees gets bounds of about 4 x 10.
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool operator==(const Matrix&) const = default;
};

}  // namespace platform

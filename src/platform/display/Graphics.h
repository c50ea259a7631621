#pragma once
// Vector drawing commands of a Shape or Sprite, kept as data so a drawing can be read back
// and replayed (the brush colouring stores its strokes this way).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/core/Geometry.h"

namespace platform {

class BitmapData;
class CompiledDrawing;
class DisplayObject;
class DrawingData;

enum class GradientType { Linear, Radial };
enum class CapsStyle { Round, None, Square };
enum class JointStyle { Round, Bevel, Miter };

struct GraphicsCommand {
    enum class Kind {
        BeginFill,          // color, alpha
        BeginGradientFill,  // gradient*, matrix
        BeginBitmapFill,    // bitmap, matrix, repeat, smooth
        EndFill,
        LineStyle,          // thickness (NaN: no line), color, alpha, caps, joints, miterLimit
        LineBitmapStyle,    // bitmap, matrix, repeat, smooth
        MoveTo,             // p[0], p[1]
        LineTo,             // p[0], p[1]
        CurveTo,            // control p[0], p[1]; anchor p[2], p[3]
        DrawRect,           // x, y, w, h
        DrawRoundRect,      // x, y, w, h, ellipseWidth, ellipseHeight
        DrawCircle,         // x, y, r
        DrawEllipse,        // x, y, w, h
    };
    Kind kind = Kind::MoveTo;
    double p[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t color = 0;
    double alpha = 1.0;
    double thickness = 0.0;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
    double miterLimit = 3.0;
    GradientType gradientType = GradientType::Linear;
    std::vector<std::uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;  // 0..255
    Matrix matrix;
    std::shared_ptr<BitmapData> bitmap;
    bool repeat = true;
    bool smooth = false;
};

class Graphics {
public:
    // A drawing that belongs to a display object tells it when it changes.
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The gradient box for a width x height area at (tx, ty), turned by rotation radians.
    [[nodiscard]] static Matrix createGradientBox(double width, double height, double rotation = 0.0, double tx = 0.0,
                                                  double ty = 0.0);

    void clear();
    void beginFill(std::uint32_t color, double alpha = 1.0);
    // Gradient box matrix as the editor makes it: maps the unit gradient square (-819.2..819.2) to the shape.
    void beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, Matrix matrix = {});
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, Matrix matrix = {}, bool repeat = true, bool smooth = false);
    void endFill();
    // A NaN thickness turns lines off.
    void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1.0, CapsStyle caps = CapsStyle::Round,
                   JointStyle joints = JointStyle::Round, double miterLimit = 3.0);
    void lineBitmapStyle(std::shared_ptr<BitmapData> bitmap, Matrix matrix = {}, bool repeat = true, bool smooth = false);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);

    // The drawing as data, and replaying data (appended to what is there).
    [[nodiscard]] const std::vector<GraphicsCommand>& readGraphicsData() const;
    void drawGraphicsData(const std::vector<GraphicsCommand>& commands);
    // A shared drawing: an empty drawing shows it without a copy until it is changed.
    void drawGraphicsData(const std::shared_ptr<const DrawingData>& data);
    void copyFrom(const Graphics& other);
    [[nodiscard]] bool empty() const { return readGraphicsData().empty(); }

    // Bounds of fills and strokes (strokes include half their thickness).
    [[nodiscard]] Rectangle bounds() const;
    // Whether a local point lies on a fill or a stroke.
    [[nodiscard]] bool hitTest(Point local) const;
    // Replays the drawing into a cairo context in local coordinates, at the given alpha.
    void render(cairo_t* cr, double alpha = 1.0) const;
    // Every picture the drawing fills or strokes with.
    void forEachPicture(const std::function<void(BitmapData&)>& fn) const;

    // Half the side of the editor's unit gradient square (-819.2..819.2).
    static constexpr double GRADIENT_HALF = 819.2;

private:
    void push(GraphicsCommand c);
    void changed();
    // A shared drawing about to change becomes this drawing's own copy.
    void own();
    // The replayable form, built once per change of the commands.
    [[nodiscard]] const CompiledDrawing& compiled() const;
    DisplayObject* owner_ = nullptr;
    std::vector<GraphicsCommand> commands_;      // empty while shared_ is set
    std::shared_ptr<const DrawingData> shared_;  // the commands, when shown unchanged from a shared list
    mutable std::shared_ptr<const CompiledDrawing> compiled_;  // immutable once built, so copies may share it
    mutable bool boundsValid_ = false;
    mutable Rectangle bounds_;
};

}  // namespace platform

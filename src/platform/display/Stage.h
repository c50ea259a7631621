#pragma once
// The top of the display list. In stage units it is the 720 x 1280 design canvas; the host
// tells it the device's full-screen size and draws it by the scale mode: "show all" with no
// alignment set scales the canvas by min(w / 720, h / 1280) and centres it, so on wider or
// taller screens what lies outside 0..720 or 0..1280 is visible too. Native views (ad services'
// banners and full-screen ads) lie on a layer of their own above it, in device pixels.

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class NativeLayer;
class Sprite;

enum class StageScaleMode { ShowAll, NoScale, ExactFit, NoBorder };
enum class StageAlign { None, TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };

class Stage : public DisplayObjectContainer {
public:
    static constexpr int DESIGN_WIDTH = 720;
    static constexpr int DESIGN_HEIGHT = 1280;

    Stage(int deviceWidth = DESIGN_WIDTH, int deviceHeight = DESIGN_HEIGHT);
    [[nodiscard]] std::string className() const override { return "Stage"; }

    // Stage units: the design size, or the device's pixels when the stage does not scale.
    [[nodiscard]] int stageWidth() const;
    [[nodiscard]] int stageHeight() const;
    [[nodiscard]] int fullScreenWidth() const { return deviceWidth_; }
    [[nodiscard]] int fullScreenHeight() const { return deviceHeight_; }
    void setDeviceSize(int w, int h);

    [[nodiscard]] StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode m);
    [[nodiscard]] StageAlign align() const { return align_; }
    void setAlign(StageAlign a);
    [[nodiscard]] static std::string scaleModeName(StageScaleMode m);

    [[nodiscard]] double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { if (fps > 0) frameRate_ = fps; }

    // Stage units to device pixels, by the scale mode and alignment.
    [[nodiscard]] Matrix stageToDevice() const;
    [[nodiscard]] Point deviceToStage(Point device) const { return stageToDevice().inverted().apply(device); }
    // The device's whole screen in stage units. With "show all" on a device of another shape it
    // reaches past the canvas on two sides: a full-screen cover must span this, not the canvas.
    [[nodiscard]] Rectangle visibleArea() const;

    // Native views above the stage: not among its children, drawn after it in device pixels.
    [[nodiscard]] const std::shared_ptr<NativeLayer>& nativeLayer() const { return nativeLayer_; }

    // The document root: the stage's first child.
    [[nodiscard]] DisplayObjectPtr root() const { return getChildAt(0); }

    // The pointer in stage units, kept by the input dispatcher.
    [[nodiscard]] double pointerX() const { return pointerX_; }
    [[nodiscard]] double pointerY() const { return pointerY_; }
    void setPointer(double x, double y) { pointerX_ = x; pointerY_ = y; }

    // The sprite being dragged with startDrag, if any.
    [[nodiscard]] Sprite* dragged() const { return dragged_; }
    void setDragged(Sprite* s) { dragged_ = s; }

    // Keyboard focus (the stage itself when null).
    [[nodiscard]] DisplayObject* focus() const { return focus_; }
    void setFocus(DisplayObject* o) { focus_ = o; }

    // The stage is always the root of the hierarchy: its bounds are the canvas.
    [[nodiscard]] std::optional<Value> getProperty(std::string_view name) const override;

private:
    int deviceWidth_;
    int deviceHeight_;
    StageScaleMode scaleMode_ = StageScaleMode::ShowAll;
    StageAlign align_ = StageAlign::None;
    double frameRate_ = 30.0;
    double pointerX_ = 0.0, pointerY_ = 0.0;
    Sprite* dragged_ = nullptr;
    DisplayObject* focus_ = nullptr;
    std::shared_ptr<NativeLayer> nativeLayer_;
};

}  // namespace platform

/*
 * Maps between the fixed design canvas and the device screen. stageToDevice builds the matrix from
 * the device size, scale mode and alignment on each call, and visibleArea and deviceToStage use
 * its inverse, so no cached transform can go stale. The setters store their value and then report
 * a transform change.
 */
#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/display/NativeLayer.h"

namespace platform {

// Sizes are held to at least 1, which keeps the scale factors above zero and the matrix
// invertible.
Stage::Stage(int w, int h)
    : deviceWidth_(std::max(1, w)), deviceHeight_(std::max(1, h)), nativeLayer_(std::make_shared<NativeLayer>()) {
    setName("stage");
    nativeLayer_->setName("nativeLayer");
}

int Stage::stageWidth() const { return scaleMode_ == StageScaleMode::NoScale ? deviceWidth_ : DESIGN_WIDTH; }

int Stage::stageHeight() const { return scaleMode_ == StageScaleMode::NoScale ? deviceHeight_ : DESIGN_HEIGHT; }

void Stage::setDeviceSize(int w, int h) {
    deviceWidth_ = std::max(1, w);
    deviceHeight_ = std::max(1, h);
    // The new size is already stored when the resize event goes out, so listeners read current
    // values.
    changed(RenderChange::Transform);
    Event ev{std::string(Event::RESIZE)};
    dispatchEvent(ev);
}

void Stage::setScaleMode(StageScaleMode m) {
    scaleMode_ = m;
    changed(RenderChange::Transform);
}

void Stage::setAlign(StageAlign a) {
    align_ = a;
    changed(RenderChange::Transform);
}

std::string Stage::scaleModeName(StageScaleMode m) {
    switch (m) {
        case StageScaleMode::ShowAll: return "showAll";
        case StageScaleMode::NoScale: return "noScale";
        case StageScaleMode::ExactFit: return "exactFit";
        case StageScaleMode::NoBorder: return "noBorder";
    }
    // Reached only by a value outside the enumeration.
    return "showAll";
}

Matrix Stage::stageToDevice() const {
    const double w = deviceWidth_, h = deviceHeight_;
    const double dw = DESIGN_WIDTH, dh = DESIGN_HEIGHT;
    double sx = 1.0, sy = 1.0;
    switch (scaleMode_) {
        // Returns before the alignment step, so alignment has no effect in this mode.
        case StageScaleMode::NoScale: return {};
        // The smaller ratio fits the whole canvas: on 800 x 1280 the ratios are 1.11 and 1, so the
        // scale is 1 and 80 pixels are spare across, 40 on each side when centred.
        case StageScaleMode::ShowAll: sx = sy = std::min(w / dw, h / dh); break;
        case StageScaleMode::NoBorder: sx = sy = std::max(w / dw, h / dh); break;
        case StageScaleMode::ExactFit: sx = w / dw; sy = h / dh; break;
    }
    // Negative under NoBorder when the canvas overflows; the same fractions then decide which side
    // is cropped.
    const double spareX = w - dw * sx, spareY = h - dh * sy;
    // Each fraction is the share of spare space placed left or above. Cases that set one of them
    // leave the other centred.
    double fx = 0.5, fy = 0.5;  // no alignment set: centred
    switch (align_) {
        case StageAlign::None: break;
        case StageAlign::TopLeft: fx = 0; fy = 0; break;
        case StageAlign::Top: fy = 0; break;
        case StageAlign::TopRight: fx = 1; fy = 0; break;
        case StageAlign::Left: fx = 0; break;
        case StageAlign::Right: fx = 1; break;
        case StageAlign::BottomLeft: fx = 0; fy = 1; break;
        case StageAlign::Bottom: fy = 1; break;
        case StageAlign::BottomRight: fx = 1; fy = 1; break;
    }
    return {sx, 0, 0, sy, spareX * fx, spareY * fy};
}

Rectangle Stage::visibleArea() const {
    // Two corners are enough because the matrix only scales by positive factors and shifts. On 800
    // x 1280 with the default mode they give x from -40 to 760.
    const Point topLeft = deviceToStage({0.0, 0.0});
    const Point bottomRight = deviceToStage({static_cast<double>(deviceWidth_), static_cast<double>(deviceHeight_)});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

std::optional<Value> Stage::getProperty(std::string_view n) const {
    if (n == "stageWidth") return Value(stageWidth());
    if (n == "stageHeight") return Value(stageHeight());
    if (n == "fullScreenWidth") return Value(fullScreenWidth());
    if (n == "fullScreenHeight") return Value(fullScreenHeight());
    if (n == "frameRate") return Value(frameRate_);
    return DisplayObjectContainer::getProperty(n);
}

}  // namespace platform

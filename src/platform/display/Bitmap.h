/*
 * Holds a shared picture, possibly null, and a smoothing flag for a display object that overrides
 * how its bounds, hit test and drawing are worked out.
 */
#pragma once
// A display object showing a BitmapData. Hit by its rectangle.

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = true);
    [[nodiscard]] std::string className() const override { return "Bitmap"; }

    [[nodiscard]] const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr d);
    [[nodiscard]] bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s);

    [[nodiscard]] Rectangle selfBounds() const override;
    [[nodiscard]] bool hitSelf(Point local, bool shapeFlag) const override;
    void drawSelf(cairo_t* cr) const override;
    // Calls fn at most once and not at all without a picture, so fn needs no null check.
    void forEachPicture(const std::function<void(BitmapData&)>& fn) const override {
        if (data_) fn(*data_);
    }

private:
    BitmapDataPtr data_;
    bool smoothing_;
};

}  // namespace platform

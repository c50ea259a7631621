#pragma once
// Finds what a frame must redraw. Objects report their changes as they happen (see RenderRecord);
// once a frame, the tracker walks only the changed parts of the stage, works out where each
// changed subtree was drawn and is drawn now, and returns those areas in device pixels, with the
// places in the paint order where the changes are. It also decides which subtrees are drawn as
// moving layers: a subtree that moved by a translation only for a few frames and covers a fair
// part of the screen is cached while it keeps moving, within a byte budget, and drawn exactly
// again once it rests or changes otherwise.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/render/DamageList.h"
#include "platform/render/DeviceRect.h"

namespace platform {

class DisplayObject;
class LayerCache;
class Stage;

class DamageTracker {
public:
    // A place where something changed: the object itself, or (child >= 0) a child it lost.
    struct Spot {
        const DisplayObject* node = nullptr;
        int child = -1;
    };
    struct Frame {
        DamageList damage;
        std::vector<Spot> spots;
    };

    // Frames in a row a layer may rest before it is drawn exactly again.
    static constexpr int REST_FRAMES = 4;
    // Frames in a row a subtree must move by a translation before it is cached.
    static constexpr int MOVES_TO_CACHE = 2;
    // Frames an unchanged subtree painted after a moving layer waits before it is held still.
    static constexpr int STILL_FRAMES = 3;

    // Everything that changed on the stage since the last call; `screen` is the target's pixels.
    void collect(Stage& stage, const DeviceRect& screen, Frame& out);

    // The objects drawn as moving layers now.
    [[nodiscard]] std::vector<std::shared_ptr<DisplayObject>> layers() const;
    // Releases every layer; their objects are redrawn exactly in the next frame.
    void dropLayers();
    // Releases one layer (after its cache could not be kept).
    void dropLayer(DisplayObject& o);

    // Bytes all layer caches may hold together (by default four screens' worth).
    void setLayerBudget(std::int64_t bytes) { budget_ = bytes; }
    [[nodiscard]] std::int64_t layerBudget() const;
    // How far a layer's window reaches past the screen, in pixels.
    [[nodiscard]] int layerMargin() const { return margin_; }

private:
    struct Sink;
    void visit(DisplayObject& o, const Matrix& parent, Sink& sink);
    void visitLayer(DisplayObject& o, const Matrix& parent, Sink& sink);
    // Recomputes the records of o's whole subtree at a new matrix.
    void refresh(DisplayObject& o, const Matrix& parent, Sink& sink);
    // A layer inside a subtree being refreshed: it follows if it can; false when it was dropped.
    bool follow(DisplayObject& o, const Matrix& parent, Sink& sink);
    void clip(DisplayObject& o);
    [[nodiscard]] DeviceRect combine(const DisplayObject& o, bool withClip) const;
    void consider(DisplayObject& o, std::uint8_t what, bool wasDrawn, const Matrix& before);
    void checkMasks();
    void restLayers(const Stage& stage);
    // Holds still the unchanged subtrees painted after the moving layers.
    void holdStill(Frame& out);

    std::vector<std::weak_ptr<DisplayObject>> layers_;
    std::vector<std::weak_ptr<DisplayObject>> masked_;
    DeviceRect screen_;
    std::uint32_t frame_ = 0;
    std::int64_t budget_ = -1;  // -1: four screens' worth
    int margin_ = 256;
};

}  // namespace platform

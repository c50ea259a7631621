#pragma once
// Draws a display tree with cairo: the stage into the host's surface at the device's scale, or
// any object into a bitmap. Antialiased.
//
// A host that keeps its surface between frames calls renderFrame: it redraws only the union of
// the areas that changed objects covered before and cover after (clipped to them, background
// first) and answers them, so the host presents only those. The result is pixel-identical to a
// full redraw, with one exception told below. Two caches make a frame cheaper still:
// - the picture of everything painted before the changes (see Backdrop), copied in instead of
//   painting again what lies under them;
// - moving layers (see DamageTracker, LayerCache): a subtree that moves by a translation only
//   is shown from its cached picture, placed at whole device pixels from where it was drawn, so
//   while it moves it stands within half a pixel of its exact place, and what is painted over it
//   unchanged is shown from a picture of its own; a few frames after the motion stops all of it
//   is drawn exactly again.
// renderStage always draws everything exactly (screenshots, the first frame).

#include <cstdint>
#include <memory>

#include <cairo.h>

#include "platform/core/Geometry.h"
#include "platform/render/Backdrop.h"
#include "platform/render/DamageList.h"
#include "platform/render/DamageTracker.h"

namespace platform {

class DisplayObject;
class Stage;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the whole stage into a surface of the device's size (background first), exactly.
    void renderStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background = 0x000000);
    // Brings the surface it drew last up to date and answers the device pixels it redrew (empty
    // when nothing changed). A new surface, or one of another size, is drawn whole.
    const DamageList& renderFrame(Stage& stage, cairo_surface_t* target, std::uint32_t background = 0x000000);
    // What renderFrame's surface should hold now: everything drawn anew, moving layers too, at
    // the places they are shown.
    void renderReference(const Stage& stage, cairo_surface_t* target, std::uint32_t background = 0x000000);
    // The next renderFrame draws everything (the host's picture was lost).
    void invalidateAll() { redrawAll_ = true; }
    // True when the display list changed since the last renderStage or renderFrame.
    [[nodiscard]] bool needsRedraw() const;

    // Draws one object and its subtree into a context, in the object's own space then matrix.
    static void renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& matrix);

    // Bytes the moving layers may hold together (-1: four screens' worth).
    void setLayerBudget(std::int64_t bytes);

    // What the last renderFrame did.
    struct FrameReport {
        std::int64_t pixels = 0;   // redrawn
        int rects = 0;
        bool full = false;         // the whole surface
        bool fromBackdrop = false; // the picture under the changes was copied in
        int layers = 0;            // moving layers shown from their caches
        int liveLayers = 0;        // moving layers kept, shown or not
        int layerDraws = 0;        // layer pictures drawn anew
        std::int64_t cacheBytes = 0;
    };
    [[nodiscard]] const FrameReport& lastFrame() const { return report_; }

private:
    void chooseBackdrop(Stage& stage, bool& repaintAll);
    [[nodiscard]] bool backdropHolds() const;
    void prepareLayers(const DeviceRect& screen, bool& again);

    std::uint64_t lastRevision_ = 0;
    DamageTracker tracker_;
    DamageTracker::Frame frame_;
    Backdrop backdrop_;
    cairo_surface_t* scratch_ = nullptr;  // where partial frames are painted
    cairo_surface_t* target_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::uint32_t background_ = 0;
    bool redrawAll_ = true;
    std::weak_ptr<DisplayObject> candidate_;
    int candidateFrames_ = 0;
    FrameReport report_;
};

}  // namespace platform

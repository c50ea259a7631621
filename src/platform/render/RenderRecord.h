#pragma once
// What the stage renderer remembers of one display object between frames: what changed since it
// last looked (set by the object's setters), where the object's subtree was drawn, and the
// cached picture when the object is drawn as a moving layer. Areas are whole device pixels in
// the record's space: the device, or for objects inside a moving layer, the layer's own space.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/render/DeviceRect.h"

namespace platform {

class LayerCache;

// Kinds of change an object reports; an object may report several.
struct RenderChange {
    static constexpr std::uint8_t Transform = 1;  // its matrix (position, scale, rotation, scroll)
    static constexpr std::uint8_t Look = 2;       // visibility, alpha, mask, clip, or it is new here
    static constexpr std::uint8_t Drawing = 4;    // its own content: vector drawing, text, picture
};

struct RenderRecord {
    RenderRecord();
    ~RenderRecord();
    RenderRecord(const RenderRecord&) = delete;
    RenderRecord& operator=(const RenderRecord&) = delete;

    std::uint8_t changes = RenderChange::Look;  // a new object has not been drawn yet
    bool childChanged = false;                  // a descendant changed, or a child left

    bool placed = false;    // area and content are known
    bool drawn = false;     // visible with some opacity when last placed
    DeviceRect area;        // everything the subtree painted
    DeviceRect selfArea;    // the object's own drawing
    DeviceRect clip = DeviceRect::all();  // what its scroll rectangle and mask let through
    Matrix content;         // its content's matrix to the record's space
    Matrix maskPlacement;   // its mask's content matrix to the record's space, when masked
    bool maskListed = false;
    bool grouped = false;   // its opacity applied to its children as one group

    struct Lost {
        int index = 0;  // where the child was in the list
        DeviceRect area;
    };
    std::vector<Lost> lost;  // children removed since the last look

    int moving = 0;   // consecutive looks that found it moved by a translation only
    std::uint32_t touched = 0;  // the last frame it or something in it changed
    std::unique_ptr<LayerCache> layer;
};

}  // namespace platform

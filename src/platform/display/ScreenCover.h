#pragma once
// A full-screen cover: it stretches its own content over the stage's whole visible area and
// takes every press there.
//
// With "show all" a device wider or taller than the 720 x 1280 canvas shows more than the
// canvas (Stage::visibleArea). A panel, curtain, alert or loading screen drawn to the canvas,
// or to a fixed margin around it, leaves bands beside it where a tap reaches the game beneath.
// Put a ScreenCover at the bottom of such a clip: while it is on the stage it keeps its content
// (drawn in code or built from its library symbol) stretched over the visible area in its
// parent's coordinates, also after the parent moves or the device changes size, and being a
// Sprite with content it is the target of every press there; the press then bubbles to its
// owner and never reaches what lies beneath. Content drawn at alpha 0 still takes presses.
//
//   auto dim = platform::make<platform::ScreenCover>(0x0D0618, 0.6);  // a dim under a panel
//   panel->addChildAt(dim, 0);
//
// The cover owns its transform (x, y, scale): position the art inside it, not the cover.
// Library symbols whose names end in "Cover" are built as ScreenCovers (the game binds them at
// start with Library::registerClassForSuffix<ScreenCover>(ScreenCover::SYMBOL_SUFFIX)), so art
// places one by name: {"name": "background", "symbol": "DimCover"}.

#include <cstdint>
#include <string_view>

#include "platform/display/Sprite.h"

namespace platform {

class Event;

class ScreenCover : public Sprite {
public:
    static constexpr std::string_view SYMBOL_SUFFIX = "Cover";

    // No content: the owner draws it (graphics()) or the library builds it.
    ScreenCover();
    // A plain rectangle of one colour.
    ScreenCover(std::uint32_t colour, double alpha);
    ~ScreenCover() override;
    [[nodiscard]] std::string className() const override { return "ScreenCover"; }

    // Stretches the content over the visible area now (done on stage entry and after every
    // frame anyway); nothing while off the stage or without content.
    void fit();

private:
    void onAddedToStage(Event& event);
    void onRemovedFromStage(Event& event);
    void onExitFrame(Event& event);

    bool following_ = false;
};

}  // namespace platform

#pragma once
// Native views the platform puts above the stage, as a phone puts an ad service's banner or
// full-screen ad over the app: drawn after the stage in device pixels (its space is the
// screen's), and hit before the stage. While a modal view is on it (a full-screen ad), every
// press, gesture and key goes to the layer and the game hears none of them.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace platform {

class NativeLayer : public Sprite {
public:
    [[nodiscard]] std::string className() const override { return "NativeLayer"; }

    // Marks a view (a child of the layer) as modal or not.
    void setModal(const DisplayObjectPtr& view, bool modal);
    // The topmost visible modal view on the layer, or null.
    [[nodiscard]] DisplayObjectPtr modalView() const;

private:
    std::vector<std::weak_ptr<DisplayObject>> modal_;
};

}  // namespace platform

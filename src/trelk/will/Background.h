#pragma once
// A scaled clip that covers the game area (constantProportions, the default: both scales by
// the larger ratio, rounded down to the hundredth) or stretches over it (per-axis size, then
// "event_resize" carrying the ratios).

#include <memory>
#include <string>

#include "trelk/will/PillarClip.h"

namespace trelk::will {

class Background : public PillarClip {
public:
    explicit Background(const std::shared_ptr<Core>& root) : PillarClip(root) {}
    [[nodiscard]] std::string className() const override { return "Background"; }

    void resize() override;
};

}  // namespace trelk::will

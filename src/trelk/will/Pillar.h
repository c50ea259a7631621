#pragma once
// The default scaling root: a Core whose plain clips are CoreClips and whose scaled clips are
// PillarClips.

#include <functional>
#include <memory>
#include <string>

#include "trelk/will/Core.h"

namespace trelk::will {

class Pillar : public Core {
public:
    Pillar(double width, double height, std::function<void()> callback = {});
    [[nodiscard]] std::string className() const override { return "Pillar"; }
};

using PillarPtr = std::shared_ptr<Pillar>;

}  // namespace trelk::will

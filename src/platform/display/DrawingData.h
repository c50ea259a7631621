#pragma once
// A finished list of drawing commands, shared by every drawing that shows it unchanged (the
// instances of one library symbol), with its compiled form and bounds made once for all of them.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/display/Graphics.h"

namespace platform {

class DrawingData {
public:
    explicit DrawingData(std::vector<GraphicsCommand> commands);

    [[nodiscard]] const std::vector<GraphicsCommand>& commands() const { return commands_; }
    [[nodiscard]] bool empty() const { return commands_.empty(); }
    // Made on first use; any thread may ask (library symbols are made on workers).
    [[nodiscard]] std::shared_ptr<const CompiledDrawing> compiled() const;
    [[nodiscard]] Rectangle bounds() const;

private:
    std::vector<GraphicsCommand> commands_;
    mutable std::once_flag compiledOnce_;
    mutable std::shared_ptr<const CompiledDrawing> compiled_;
    mutable std::once_flag boundsOnce_;
    mutable Rectangle bounds_;
};

}  // namespace platform

/*
 * Compiles a fixed command list on first request and keeps the result and its bounds for later
 * callers.
 */
#include "platform/display/DrawingData.h"

#include "platform/display/CompiledDrawing.h"

namespace platform {

DrawingData::DrawingData(std::vector<GraphicsCommand> commands) : commands_(std::move(commands)) {}

std::shared_ptr<const CompiledDrawing> DrawingData::compiled() const {
    std::call_once(compiledOnce_, [this] { compiled_ = std::make_shared<const CompiledDrawing>(commands_); });
    return compiled_;
}

Rectangle DrawingData::bounds() const {
    // Needs its own flag: compiled() runs inside this call, and re-entering one once_flag would
    // deadlock.
    std::call_once(boundsOnce_, [this] { bounds_ = compiled()->bounds(); });
    return bounds_;
}

}  // namespace platform

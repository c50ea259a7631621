#pragma once
// The sparkle burst the salon starts where an item goes on the doll: sparkles fly out of a
// point, fall a little, grow, fade and vanish. Every displayed frame while it runs the
// simulation steps 2 time units. After StopEmit the burst keeps its point for 10 more frames,
// then sends new sparkles far off the canvas, and after 30 frames stops stepping: sparkles
// still alive freeze where they are.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
}

namespace com::particleEffect {

class StarEmitterOn;

class StarOn : public platform::MovieClip {
public:
    static constexpr double STEP_UNITS = 2.0;
    static constexpr int FAR_FROM_FRAME = 10;
    static constexpr int STOP_FRAMES = 30;
    static constexpr double FAR_X = 2000.0;
    static constexpr double FAR_Y = 2000.0;

    StarOn();
    ~StarOn() override;
    [[nodiscard]] std::string className() const override { return "StarOn"; }

    // Emits at (x, y) of this clip, in whole pixels, from now on; restarts the stop count.
    // The clip must be on the stage (off it, this only logs).
    void StartEmit(double x, double y);
    // Starts the stop phase, counted in frames from this call.
    void StopEmit();
    // Ends the loop and the stop phase at once.
    void megaStopEmit();

    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] bool stopping() const { return stopping_; }
    [[nodiscard]] int frameCounter() const { return frameCounter_; }
    // The simulation, or null before the clip first reached the stage.
    [[nodiscard]] const StarEmitterOn* simulation() const { return emitter_.get(); }

protected:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onFrame(platform::Event& event);

private:
    void endLoop();

    std::unique_ptr<StarEmitterOn> emitter_;
    std::int64_t emitX_ = 0;
    std::int64_t emitY_ = 0;
    int frameCounter_ = 0;
    bool running_ = false;
    bool stopping_ = false;
};

}  // namespace com::particleEffect

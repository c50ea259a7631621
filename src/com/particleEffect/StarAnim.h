#pragma once
// The activity sparkle: a short burst of bubbles at a point, the step-activity screens'
// counterpart of the sparkle burst. Its simulation is made when the container reaches the
// stage; until then every frame of the emit loop logs "emmiter error" and emits nothing.
// Each frame of the emit loop steps the simulation by 2 time units and puts the emission point
// back on the burst point. After StopEmit the stop loop counts frames: from the 10th to the
// 29th it moves the point far off the canvas, so new bubbles are born out of sight, and at the
// 30th both loops stop and the bubbles still alive freeze. Leaving the stage stops both loops.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/MovieClip.h"

namespace platform {
class Event;
}

namespace com::particleEffect {

class StarEmitterAnim;

class StarAnim : public platform::MovieClip {
public:
    static constexpr std::string_view EMITTER_ERROR = "emmiter error";
    static constexpr double STEP_UNITS = 2.0;
    static constexpr int FAR_FROM_FRAME = 10;
    static constexpr int STOP_FRAMES = 30;
    static constexpr double FAR_X = 2000.0;
    static constexpr double FAR_Y = 2000.0;

    StarAnim();
    ~StarAnim() override;
    [[nodiscard]] std::string className() const override { return "StarAnim"; }

    // Emits at (x, y) of this container, in whole pixels, from now on; restarts the stop count.
    void StartEmit(double x, double y);
    // Starts the stop loop, counted in frames from this call.
    void StopEmit();
    // Stops both loops at once.
    void megaStopEmit();

    [[nodiscard]] bool emitting() const { return emitting_; }
    [[nodiscard]] bool stopping() const { return stopping_; }
    [[nodiscard]] int stopCount() const { return stopCount_; }
    // The simulation, or null before the container first reached the stage.
    [[nodiscard]] const StarEmitterAnim* simulation() const { return emitter_.get(); }

private:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onEmitFrame(platform::Event& event);
    void onStopFrame(platform::Event& event);

    std::unique_ptr<StarEmitterAnim> emitter_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    int stopCount_ = 0;
    bool emitting_ = false;
    bool stopping_ = false;
};

}  // namespace com::particleEffect

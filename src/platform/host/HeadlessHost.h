#pragma once
// Runs the game without a window on a virtual millisecond clock: at F frames a second, frame
// k starts at floor(k * 1000 / F), so time never drifts and every run repeats exactly. Input
// arrives in stage units; pictures are rendered on demand at the device's size.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <cairo.h>

#include "platform/host/Options.h"
#include "platform/host/Runtime.h"

namespace platform {

class HeadlessHost {
public:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

    explicit HeadlessHost(Options options = {});

    [[nodiscard]] Runtime& runtime() { return runtime_; }
    [[nodiscard]] Stage& stage() { return runtime_.stage(); }
    [[nodiscard]] InputDispatcher& input() { return runtime_.input(); }

    // Runs the next frame at its start time.
    void stepFrame();
    // Lets ms of virtual time pass, running every frame that starts by then.
    void advance(std::int64_t ms);
    // Delivers every network reply the game waits for, one frame per round of replies: it waits
    // in real time, not on the virtual clock, so the frame a reply lands on does not depend on
    // the network's speed. Work spread over frames (FrameQueue) is waited for too, a frame per
    // job. False when some did not come within limitMs.
    bool settleNetwork(int limitMs = 10000);
    [[nodiscard]] std::int64_t now() const { return now_; }
    // The start time of frame k at the current frame rate.
    [[nodiscard]] std::int64_t frameStart(std::uint64_t k) const;
    [[nodiscard]] std::uint64_t framesRun() const { return next_; }

    void setDevice(int w, int h);

    // Input in stage (design) units.
    void tap(double x, double y);
    void press(double x, double y);
    void move(double x, double y);
    void release(double x, double y);
    void key(int keyCode, int charCode = 0);
    // False when not in gesture mode (nothing was sent).
    bool zoom(double x, double y, double factor);
    bool rotate(double x, double y, double degrees);
    void activate();
    void deactivate();

    // Taps the centre of the topmost visible object of that name ("a.b": b inside a) that a tap
    // there reaches (the topmost when something covers every one); false when there is none.
    [[nodiscard]] bool tapName(std::string_view path);
    // Where tapName would tap, or false.
    [[nodiscard]] bool centreOf(std::string_view path, Point& centre) const;

    // The stage at the device size over black, drawn whole.
    [[nodiscard]] Surface renderToSurface();
    // Brings the host's own picture up to date as a window's would be (redrawing only what
    // changed since the last call) and answers the redrawn areas.
    const DamageList& renderFrame();
    // That picture (null before the first renderFrame).
    [[nodiscard]] cairo_surface_t* frame() const { return frame_.get(); }
    // Writes it as a PNG (parent folders made); false when it cannot be written.
    [[nodiscard]] bool screenshot(const std::string& path);

private:
    void syncRate();
    Runtime runtime_;
    std::int64_t now_ = 0;
    std::uint64_t next_ = 0;  // index of the next frame
    // The frame rate may change while running: frame times count on from the last change.
    double rate_ = 30.0;
    std::uint64_t baseIndex_ = 0;
    std::int64_t baseTime_ = 0;
    Surface frame_;
};

}  // namespace platform

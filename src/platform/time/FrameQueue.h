#pragma once
// Work spread over frames: jobs run on the game thread one per frame, in the order they were
// queued, so that a long series (pictures read and decoded one at a time) never makes one frame
// long. The runtime runs one job of the queue each frame; a headless settle waits for queued
// jobs as it waits for network replies. A job may queue more; they run in later frames.

#include <cstddef>
#include <functional>

namespace platform {

class FrameQueue {
public:
    using Job = std::function<void()>;

    static void push(Job job);
    // Runs the oldest job (the runtime does, once a frame); false when there was none.
    static bool runOne();
    [[nodiscard]] static std::size_t pending();
    // Drops every job (a run ends).
    static void clear();
};

}  // namespace platform

#pragma once
// Where sounds are heard: voices started, stopped and turned up or down by id. The game
// thread asks each frame which voices ended by themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/PcmBuffer.h"

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a voice at startMs into the sound, for `plays` total plays (each from startMs).
    virtual std::uint64_t start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm, double startMs,
                                std::int64_t plays, double volume) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void setVolume(std::uint64_t voice, double volume) = 0;
    // Position within the current play, in ms (0 once the voice is gone).
    [[nodiscard]] virtual double positionMs(std::uint64_t voice) const = 0;
    // Voices that reached their end since the last call (stopped voices never appear).
    virtual std::vector<std::uint64_t> takeFinished(double nowMs) = 0;
    [[nodiscard]] virtual bool audible() const = 0;
};

}  // namespace platform

#pragma once
// Every playing channel and the device they sound on. The runtime steps it once per frame
// to deliver completions on the game thread.

#include <cstdint>
#include <memory>

#include "platform/media/AudioDevice.h"
#include "platform/media/SoundChannel.h"

namespace platform {

class SoundMixer {
public:
    static void setDevice(std::shared_ptr<AudioDevice> device);
    [[nodiscard]] static AudioDevice* device();
    // Stops every channel (none reports completion).
    static void stopAll();
    static void update(double nowMs);
    [[nodiscard]] static std::size_t playingCount();

    // The channels' side.
    static void enlist(std::uint64_t voice, const std::shared_ptr<SoundChannel>& channel);
    static void release(std::uint64_t voice);
};

}  // namespace platform

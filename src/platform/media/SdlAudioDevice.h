#pragma once
// The sound card through SDL2: every voice is mixed in software on SDL's audio thread.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/media/AudioDevice.h"

namespace platform {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output; null when there is none (no audio hardware, or a headless box).
    [[nodiscard]] static std::unique_ptr<SdlAudioDevice> open();
    ~SdlAudioDevice() override;

    std::uint64_t start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm, double startMs,
                        std::int64_t plays, double volume) override;
    void stop(std::uint64_t voice) override;
    void setVolume(std::uint64_t voice, double volume) override;
    [[nodiscard]] double positionMs(std::uint64_t voice) const override;
    std::vector<std::uint64_t> takeFinished(double nowMs) override;
    [[nodiscard]] bool audible() const override { return true; }

private:
    SdlAudioDevice() = default;
    static void callback(void* self, unsigned char* stream, int len);
    void mix(float* out, int frames);

    struct Voice {
        std::shared_ptr<const PcmBuffer> pcm;
        std::size_t startSample = 0;
        std::size_t cursor = 0;
        std::int64_t playsLeft = 1;
        float volume = 1.0f;
        bool finished = false;
    };
    std::uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
    mutable std::mutex mutex_;
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, Voice> voices_;
};

}  // namespace platform

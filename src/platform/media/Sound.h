#pragma once
// A library sound by name. A missing name is an answer callers test (null, with the reason).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/PcmBuffer.h"
#include "platform/media/SoundChannel.h"

namespace platform {

class Sound {
public:
    // Plays counts total plays: 1 once; ENDLESS for a loop that never ends by itself.
    static constexpr std::int64_t ENDLESS = 2147483647;

    [[nodiscard]] static std::shared_ptr<Sound> byName(const std::string& name, std::string* error = nullptr);

    // Starts at startMs; answers the channel, or null when no sound can be played.
    std::shared_ptr<SoundChannel> play(double startMs = 0.0, std::int64_t plays = 1, double volume = 1.0);
    [[nodiscard]] double length() const { return pcm_ ? pcm_->lengthMs() : 0.0; }
    [[nodiscard]] const std::string& name() const { return name_; }

    Sound(std::string name, std::shared_ptr<const PcmBuffer> pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}

private:
    std::string name_;
    std::shared_ptr<const PcmBuffer> pcm_;
};

}  // namespace platform

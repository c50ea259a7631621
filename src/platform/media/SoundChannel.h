#pragma once
// One playing sound. It reports "soundComplete" when it ends by itself; a stopped channel
// never does. The mixer holds a playing channel, so dropping it does not cut the sound.

#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace platform {

class SoundChannel : public EventDispatcher {
public:
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

    SoundChannel(std::string name, std::uint64_t voice, double volume) : name_(std::move(name)), voice_(voice), volume_(volume) {}
    [[nodiscard]] std::string className() const override { return "SoundChannel"; }

    void stop();
    [[nodiscard]] double position() const;  // ms into the current play
    [[nodiscard]] double volume() const { return volume_; }
    void setVolume(double v);
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] const std::string& soundName() const { return name_; }

    // The mixer's side: the voice reached its end.
    void finished();

private:
    std::string name_;
    std::uint64_t voice_;
    double volume_;
    bool playing_ = true;
    double lastPosition_ = 0.0;
};

}  // namespace platform

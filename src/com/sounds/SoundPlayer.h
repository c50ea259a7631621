#pragma once
// The state and behaviour shared by the game's two sound players: one channel per library
// sound name, a loop count per call, a looping flag per name and one volume for every channel
// the player holds. FxSound and MusicSound each keep one; only their starting volume differs.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace platform {
class Sound;
class SoundChannel;
}  // namespace platform

namespace com::sounds {

class SoundPlayer {
public:
    static constexpr int ENDLESS = 2147483647;
    static constexpr std::string_view IS_PLAYING = "_IsPlaying";
    static constexpr std::string_view NR_OF_REPEATS = "NrOfRepeats";
    static constexpr std::string_view VOLUME_ERROR = "Volume Value Should be Between 0 and 1 : Volume set to 0.5";

    // startVolume is read when the player is first used.
    explicit SoundPlayer(std::function<double()> startVolume) : startVolume_(std::move(startVolume)) {}

    // Plays the library sound `nrOfRepeats` times. False is the missing-sound error: the name has
    // no library sound (logged; the caller may end a numbered series on it).
    bool PlaySound(const std::string& soundName, int nrOfRepeats = ENDLESS);
    // Stops every sound of the application; the looping flags stay as they are.
    void StopSound();
    // Stops one sound; a looping one may be started again afterwards.
    void StopSound(const std::string& soundName);
    // False (after setting 0.5, logged) when value lies outside 0..1.
    bool SetVolume(double value);
    void SetSoundVolume(const std::string& soundName, double volume);

    // Reads for callers and tests.
    [[nodiscard]] double volume();
    [[nodiscard]] std::optional<double> volumeTransform() const { return volumeTransform_; }
    [[nodiscard]] bool isLooping(const std::string& soundName) const;
    [[nodiscard]] int repeatsOf(const std::string& soundName) const;
    [[nodiscard]] std::shared_ptr<platform::SoundChannel> channelOf(const std::string& soundName) const;
    // Sounds: name to sound object; Channels: name to channel, plus the flag entries.
    [[nodiscard]] const std::map<std::string, std::shared_ptr<platform::Sound>, std::less<>>& Sounds() const { return sounds_; }
    [[nodiscard]] const std::map<std::string, platform::Value, std::less<>>& Channels() const { return channels_; }

    // Forgets every sound, channel, flag and the volume (a new run).
    void reset();

private:
    void ensureStarted();
    void onLoopEnded(const std::string& soundName, const std::weak_ptr<platform::SoundChannel>& channel);

    std::function<double()> startVolume_;
    bool started_ = false;  // the maps and the shared setting exist
    std::optional<double> volume_;
    std::optional<double> volumeTransform_;
    std::map<std::string, std::shared_ptr<platform::Sound>, std::less<>> sounds_;
    std::map<std::string, platform::Value, std::less<>> channels_;
};

}  // namespace com::sounds

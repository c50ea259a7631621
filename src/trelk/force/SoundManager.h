#pragma once
// The sound mixer of a framework instance: one music track that loops and resumes where it
// was stopped, one-shot effects tracked by the sound (or sound queue) that plays them, a
// common effects volume, a music volume and a mute switch. Sounds are library sounds by name.

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

namespace trelk::force {

class SoundObject;

class SoundManager : public platform::Object {
public:
    using SoundPtr = std::shared_ptr<platform::Sound>;
    using ChannelPtr = std::shared_ptr<platform::SoundChannel>;
    using QueuePtr = std::shared_ptr<SoundObject>;

    // One entry of the effects table: the sound or the queue, and the channel playing for it.
    struct Playing {
        SoundPtr sound;
        QueuePtr queue;
        ChannelPtr channel;
        [[nodiscard]] const void* key() const { return sound ? static_cast<const void*>(sound.get()) : queue.get(); }
    };

    SoundManager() = default;
    [[nodiscard]] std::string className() const override { return "SoundManager"; }

    // A new sound of the library name becomes the music, and plays.
    void addMusic(std::string_view soundClass);
    void play(const SoundPtr& sound, bool overwrite = false);
    void play(const QueuePtr& queue, bool overwrite = false);
    // The channel's position in ms at the stop; NaN when it has no entry.
    double stop(const SoundPtr& sound);
    double stop(const QueuePtr& queue);
    double stop(const SoundObject* queue);
    void store(const SoundPtr& sound, const ChannelPtr& channel);
    void store(const QueuePtr& queue, const ChannelPtr& channel);
    void stopMusic();
    void playMusic();
    void stopAllSFX();

    [[nodiscard]] double volume() const { return _volume; }
    void setVolume(double value);
    [[nodiscard]] double musicVolume() const { return _musicVolume; }
    void setMusicVolume(double value);
    [[nodiscard]] bool mute() const { return _mute; }
    void setMute(bool value);

    [[nodiscard]] const std::vector<Playing>& playingSounds() const { return playingSounds_; }
    // The channel playing for a sound or queue, or null.
    [[nodiscard]] ChannelPtr channelOf(const void* key) const;

    SoundPtr music;
    ChannelPtr musicChannel;  // null while idle

private:
    double stopKey(const void* key);
    void storeEntry(Playing entry);

    bool _mute = false;
    std::vector<Playing> playingSounds_;
    double lastVolume = 1;
    double _volume = 1;
    double _musicVolume = 1;
    double musicChannel_pos = 0;
};

}  // namespace trelk::force

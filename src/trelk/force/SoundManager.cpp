/*
 * Tracks effect channels in one table and drives a single music channel beside it. A channel
 * enters the table through store(), which play() calls for a single sound and a queue calls itself
 * for each sound it starts; it leaves by being stopped or by completing. Music loops by calling
 * playMusic() again on completion, and the mute switch works through the same volume and music
 * methods.
 */
#include "trelk/force/SoundManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "trelk/force/SoundObject.h"

namespace trelk::force {

using platform::Event;
using platform::SoundChannel;

void SoundManager::addMusic(std::string_view soundClass) {
    std::string error;
    music = platform::Sound::byName(std::string(soundClass), &error);
    if (!music) platform::Log::write("SoundManager: no music " + std::string(soundClass) + ": " + error);
    playMusic();
}

void SoundManager::play(const SoundPtr& sound, bool overwrite) {
    // While muted a request is dropped, not kept for later.
    if (!sound || _mute) return;
    if (channelOf(sound.get())) {
        if (!overwrite) return;
        stopKey(sound.get());  // the old channel must not play on untracked
    }
    if (auto channel = sound->play(0, 1, _volume)) store(sound, channel);
}

void SoundManager::play(const QueuePtr& queue, bool overwrite) {
    if (!queue || _mute) return;
    if (channelOf(queue.get())) {
        if (!overwrite) return;
        stopKey(queue.get());
    }
    // The queue calls store() on the mixer itself, once per sound it starts, so it needs a shared
    // pointer that it can hold weakly.
    auto self = std::static_pointer_cast<SoundManager>(weak_from_this().lock());
    if (!self) {
        platform::Log::write("SoundManager: only a shared mixer can play a queue");
        return;
    }
    queue->play(self);
}

double SoundManager::stop(const SoundPtr& sound) { return stopKey(sound.get()); }
double SoundManager::stop(const QueuePtr& queue) { return stopKey(queue.get()); }
double SoundManager::stop(const SoundObject* queue) { return stopKey(queue); }

// A null or untracked key gives NaN, which equals nothing, so callers must test the result with
// std::isnan.
double SoundManager::stopKey(const void* key) {
    auto it = std::find_if(playingSounds_.begin(), playingSounds_.end(),
                           [key](const Playing& p) { return key && p.key() == key; });
    if (it == playingSounds_.end()) return std::numeric_limits<double>::quiet_NaN();
    ChannelPtr channel = it->channel;
    // The local pointer keeps the channel alive once its entry is gone, and the table is already
    // up to date when stop() runs.
    playingSounds_.erase(it);
    channel->stop();
    return channel->position();
}

void SoundManager::store(const SoundPtr& sound, const ChannelPtr& channel) {
    if (sound && channel) storeEntry({sound, nullptr, channel});
}

void SoundManager::store(const QueuePtr& queue, const ChannelPtr& channel) {
    if (queue && channel) storeEntry({nullptr, queue, channel});
}

void SoundManager::storeEntry(Playing entry) {
    stopKey(entry.key());  // one entry per key: a replaced channel stops
    // Captured raw and only compared, so the listener does not make the channel own itself.
    const SoundChannel* channel = entry.channel.get();
    std::weak_ptr<const void> life = lifeToken();
    entry.channel->addEventListener(SoundChannel::SOUND_COMPLETE, [this, life, channel](Event&) {
        if (life.expired()) return;
        // Only the entry of the channel that ended: a newer one under the same key stays.
        std::erase_if(playingSounds_, [channel](const Playing& p) { return p.channel.get() == channel; });
    });
    playingSounds_.push_back(std::move(entry));
}

void SoundManager::stopMusic() {
    if (!musicChannel) return;
    musicChannel_pos = musicChannel->position();
    musicChannel->stop();
}

void SoundManager::playMusic() {
    if (!music) return;
    if (musicChannel && musicChannel->playing()) musicChannel->stop();  // never two music channels
    musicChannel = music->play(musicChannel_pos, 1, _musicVolume);
    // The saved position serves one start only: music stopped at 4200 ms resumes there, and the
    // next loop begins at 0.
    musicChannel_pos = 0;
    if (!musicChannel) return;
    std::weak_ptr<const void> life = lifeToken();
    musicChannel->addEventListener(SoundChannel::SOUND_COMPLETE, [this, life](Event&) {
        if (!life.expired()) playMusic();
    });
}

void SoundManager::stopAllSFX() {
    std::vector<Playing> all;
    // Emptying the table first means the loop walks a local list that nothing else can change.
    all.swap(playingSounds_);
    for (auto& p : all) p.channel->stop();
}

void SoundManager::setVolume(double value) {
    _volume = value;
    const auto all = playingSounds_;
    for (const auto& p : all) p.channel->setVolume(value);
}

void SoundManager::setMusicVolume(double value) {
    _musicVolume = value;
    if (musicChannel) musicChannel->setVolume(value);
}

void SoundManager::setMute(bool value) {
    if (value == _mute) return;  // a repeated write would save 0 as the volume to restore
    _mute = value;
    if (value) {
        stopMusic();
        // Saved before setVolume(0) overwrites it: from 0.6, lastVolume becomes 0.6 and _volume 0,
        // and unmuting puts 0.6 back.
        lastVolume = _volume;
        setVolume(0);
    } else {
        playMusic();
        setVolume(lastVolume);
    }
}

SoundManager::ChannelPtr SoundManager::channelOf(const void* key) const {
    for (const auto& p : playingSounds_)
        if (key && p.key() == key) return p.channel;
    return nullptr;
}

}  // namespace trelk::force

/*
 * Takes sounds off the front of a list and plays each at the mixer's effects volume, with the
 * channel's completion calling playNext() again. The mixer is held weakly, so a queue whose mixer
 * is gone stops advancing.
 */
#include "trelk/force/SoundObject.h"

#include "platform/core/Log.h"
#include "trelk/force/SoundManager.h"

namespace trelk::force {

using platform::Event;
using platform::SoundChannel;

void SoundObject::addSound(std::string_view soundClass) {
    std::string error;
    auto sound = platform::Sound::byName(std::string(soundClass), &error);
    if (!sound) {
        platform::Log::write("SoundObject: no sound " + std::string(soundClass) + ": " + error);
        return;
    }
    soundList_.push_back(std::move(sound));
}

void SoundObject::play(const std::shared_ptr<SoundManager>& mixer) {
    soundManager_ = mixer;
    playNext();
}

void SoundObject::playNext() {
    auto mixer = soundManager_.lock();
    if (!mixer || soundList_.empty()) return;
    auto sound = soundList_.front();
    // Removed before it plays, so soundList() holds only what is still to come.
    soundList_.pop_front();
    // The volume is read for each sound, so a queue that advances under mute plays at 0.
    auto channel = sound->play(0, 1, mixer->volume());
    if (!channel) return;
    auto self = std::static_pointer_cast<SoundObject>(weak_from_this().lock());
    if (!self) return;
    // The mixer's completion listener goes first, so its entry is gone before the next sound.
    mixer->store(self, channel);
    std::weak_ptr<SoundObject> weak = self;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [weak](Event&) {
        if (auto queue = weak.lock()) queue->playNext();
    });
}

void SoundObject::clear() {
    if (auto mixer = soundManager_.lock()) mixer->stop(this);
    soundList_.clear();
}

void SoundObject::clearAndAdd(std::string_view soundClass) {
    clear();
    addSound(soundClass);
}

void SoundObject::rebirth(const std::shared_ptr<SoundManager>& mixer, std::string_view soundClass) {
    // Clearing comes before play() replaces soundManager_, because the channel to stop is listed
    // in the mixer used last.
    clearAndAdd(soundClass);
    play(mixer);
}

}  // namespace trelk::force

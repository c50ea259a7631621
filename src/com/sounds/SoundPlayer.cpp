/*
 * Plays library sounds by name and keeps one current channel per name. channels_ holds those
 * channels and, under suffixed keys, the loop count and looping flag of a name. PlaySound sets
 * these flags for a loop; StopSound with a name and onLoopEnded clear them, which lets the loop
 * start again. The volume comes from startVolume_ on first need, and volumeTransform_ is the level
 * handed to the channels.
 */
#include "com/sounds/SoundPlayer.h"

#include "platform/core/Log.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"

namespace com::sounds {

namespace {
// A sound "coin" gets the entries "coin_IsPlaying" and "coinNrOfRepeats" beside its channel
// "coin".
std::string key(const std::string& name, std::string_view suffix) { return name + std::string(suffix); }
}  // namespace

void SoundPlayer::ensureStarted() {
    // A volume already given through SetVolume is kept; the starting one only fills a gap.
    if (!volume_) volume_ = startVolume_ ? startVolume_() : 1.0;
    if (started_) return;
    started_ = true;
    volumeTransform_ = *volume_;
}

double SoundPlayer::volume() {
    if (!volume_) volume_ = startVolume_ ? startVolume_() : 1.0;
    return *volume_;
}

bool SoundPlayer::PlaySound(const std::string& soundName, int nrOfRepeats) {
    ensureStarted();
    if (!channels_.count(soundName)) {
        // A silent stand-in until the sound first plays.
        auto placeholder = std::make_shared<platform::SoundChannel>(soundName, 0, *volume_);
        placeholder->stop();
        channels_[soundName] = platform::Value(placeholder);
    }
    // Puts the shared level back to the player's volume, so a level from SetSoundVolume lasts only
    // until that sound is played again.
    volumeTransform_ = *volume_;
    auto channel = channelOf(soundName);
    if (channel) channel->setVolume(*volumeTransform_);

    auto found = sounds_.find(soundName);
    if (found == sounds_.end()) {
        std::string why;
        auto sound = platform::Sound::byName(soundName, &why);
        if (!sound) {
            platform::Log::write("FxSound: no library sound \"" + soundName + "\"" + (why.empty() ? "" : ": " + why));
            // No Sound is cached for a missing name, so the next call looks it up again.
            return false;
        }
        found = sounds_.emplace(soundName, std::move(sound)).first;
    }

    // A name flagged as looping plays on undisturbed; any other is stopped and started from the
    // beginning.
    if (!isLooping(soundName)) {
        if (channel) channel->stop();
        if (auto fresh = found->second->play(0.0, nrOfRepeats, *volumeTransform_)) {
            channels_[soundName] = platform::Value(fresh);
            if (nrOfRepeats > 1) {
                // A finite loop that ends by itself may start again.
                std::weak_ptr<platform::SoundChannel> weak = fresh;
                // The listener lives on the channel itself, so a shared pointer in it would keep
                // the channel alive for good.
                fresh->addEventListener(platform::SoundChannel::SOUND_COMPLETE,
                                        [this, soundName, weak](platform::Event&) { onLoopEnded(soundName, weak); });
            }
        }
    }
    if (nrOfRepeats > 1) {
        channels_[key(soundName, NR_OF_REPEATS)] = platform::Value(nrOfRepeats);
        channels_[key(soundName, IS_PLAYING)] = platform::Value(true);
    }
    return true;
}

void SoundPlayer::onLoopEnded(const std::string& soundName, const std::weak_ptr<platform::SoundChannel>& channel) {
    auto ended = channel.lock();
    // A channel that has since been replaced under this name must not clear the flags of the newer
    // loop.
    if (!ended || channelOf(soundName) != ended) return;
    channels_[key(soundName, NR_OF_REPEATS)] = platform::Value(0);
    channels_[key(soundName, IS_PLAYING)] = platform::Value(false);
}

void SoundPlayer::StopSound() { platform::SoundMixer::stopAll(); }

void SoundPlayer::StopSound(const std::string& soundName) {
    auto channel = channelOf(soundName);
    if (!channel) return;
    channel->stop();
    if (repeatsOf(soundName) > 1) {
        channels_[key(soundName, NR_OF_REPEATS)] = platform::Value(0);
        channels_[key(soundName, IS_PLAYING)] = platform::Value(false);
    }
}

bool SoundPlayer::SetVolume(double value) {
    const bool inRange = value >= 0.0 && value <= 1.0;  // NaN is out of range too
    volume_ = inRange ? value : 0.5;
    // Before the first play or SetSoundVolume there is no shared level yet, and the value just
    // waits in volume_.
    if (volumeTransform_) volumeTransform_ = *volume_;
    if (volumeTransform_) {
        for (auto& [name, entry] : channels_) {
            // The flag entries in the same map are no channels and are passed over here.
            if (auto channel = entry.as<platform::SoundChannel>()) channel->setVolume(*volumeTransform_);
        }
    }
    if (!inRange) platform::Log::write(VOLUME_ERROR);
    return inRange;
}

void SoundPlayer::SetSoundVolume(const std::string& soundName, double volume) {
    volumeTransform_ = volume;
    if (auto channel = channelOf(soundName)) channel->setVolume(volume);
}

bool SoundPlayer::isLooping(const std::string& soundName) const {
    auto it = channels_.find(key(soundName, IS_PLAYING));
    return it != channels_.end() && it->second.toBool();
}

int SoundPlayer::repeatsOf(const std::string& soundName) const {
    auto it = channels_.find(key(soundName, NR_OF_REPEATS));
    return it == channels_.end() ? 0 : static_cast<int>(it->second.toInt());
}

std::shared_ptr<platform::SoundChannel> SoundPlayer::channelOf(const std::string& soundName) const {
    auto it = channels_.find(soundName);
    return it == channels_.end() ? nullptr : it->second.as<platform::SoundChannel>();
}

void SoundPlayer::reset() {
    started_ = false;
    // startVolume_ stays, so the next use reads the starting volume afresh.
    volume_.reset();
    volumeTransform_.reset();
    sounds_.clear();
    channels_.clear();
}

}  // namespace com::sounds

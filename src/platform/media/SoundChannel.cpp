/*
 * Wraps a voice id, forwarding to the current device while playing_ is true and answering from its
 * own fields afterwards.
 */
#include "platform/media/SoundChannel.h"

#include "platform/media/SoundMixer.h"

namespace platform {

void SoundChannel::stop() {
    if (!playing_) return;
    // Must be read before playing_ turns false, since position() then returns this saved value.
    lastPosition_ = position();
    playing_ = false;
    // release() may drop the last other reference; this one keeps the object alive until stop()
    // returns.
    auto keep = weak_from_this().lock();
    if (auto* d = SoundMixer::device()) d->stop(voice_);
    SoundMixer::release(voice_);
}

double SoundChannel::position() const {
    if (!playing_) return lastPosition_;
    auto* d = SoundMixer::device();
    return d ? d->positionMs(voice_) : 0.0;
}

void SoundChannel::setVolume(double v) {
    volume_ = v;
    if (playing_)
        if (auto* d = SoundMixer::device()) d->setVolume(voice_, v);
}

void SoundChannel::finished() {
    if (!playing_) return;
    lastPosition_ = 0.0;
    playing_ = false;
    Event done{std::string(SOUND_COMPLETE)};
    dispatchEvent(done);
}

}  // namespace platform

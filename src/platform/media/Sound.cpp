/*
 * Joins library, device and mixer: byName() fetches the samples, and play() starts a voice and
 * wraps it in a channel.
 */
#include "platform/media/Sound.h"

#include "platform/media/SoundLibrary.h"
#include "platform/media/SoundMixer.h"

namespace platform {

std::shared_ptr<Sound> Sound::byName(const std::string& name, std::string* error) {
    auto pcm = SoundLibrary::current().pcm(name, error);
    if (!pcm) return nullptr;
    return std::make_shared<Sound>(name, std::move(pcm));
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, std::int64_t plays, double volume) {
    auto* d = SoundMixer::device();
    if (!d || !pcm_) return nullptr;
    std::uint64_t voice = d->start(name_, pcm_, startMs, plays, volume);
    auto ch = std::make_shared<SoundChannel>(name_, voice, volume);
    // The mixer finds the channel by this id when the device reports the voice's end.
    SoundMixer::enlist(voice, ch);
    return ch;
}

}  // namespace platform

/*
 * Mixes voices into one mono float stream that SDL pulls from its audio thread. open() starts the
 * device, after which callback() hands each buffer to mix(), while the public methods act on the
 * same voice map from the caller's thread, so voices_ is touched only under mutex_. mix() just
 * marks a voice finished; takeFinished() later removes it and reports its id.
 */
#include "platform/media/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
    // Remembered so that the destructor quits the audio subsystem only if this call brought it up.
    bool initialised = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!initialised && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::write(std::string("Sound: no audio device (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    dev->ownsSubsystem_ = !initialised;
    SDL_AudioSpec want{};
    want.freq = PcmBuffer::RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    // SDL keeps this raw pointer. It stays valid when the unique_ptr is returned, because the
    // object itself does not move.
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card wants
    if (dev->device_ == 0) {
        Log::write(std::string("Sound: cannot open the audio device (") + SDL_GetError() + "), playing silently");
        return nullptr;  // the destructor quits the subsystem
    }
    // SDL opens a device paused; callbacks begin here.
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first: it ends the callbacks, which use mutex_ and voices_, before those
    // members are destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, unsigned char* stream, int len) {
    // mix() adds onto the buffer, so it must start as silence.
    std::memset(stream, 0, static_cast<std::size_t>(len));
    static_cast<SdlAudioDevice*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlAudioDevice::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
        if (v.finished || !v.pcm) continue;
        const auto& s = v.pcm->samples;
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= s.size()) {
                // With two plays, the first end lowers playsLeft to 1 and rewinds to startSample;
                // the second lowers it to 0 and finishes the voice. The startSample test ends a
                // voice that has nothing to play, where a rewind would read past the samples.
                if (--v.playsLeft <= 0 || v.startSample >= s.size()) {
                    v.finished = true;
                    break;
                }
                v.cursor = v.startSample;
            }
            out[i] += s[v.cursor++] * v.volume;
        }
    }
    // Voices are summed without scaling: two samples of 0.8 make 1.6, cut here to 1.0.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::uint64_t SdlAudioDevice::start(const std::string&, std::shared_ptr<const PcmBuffer> pcm, double startMs,
                                    std::int64_t plays, double volume) {
    Voice v;
    v.pcm = std::move(pcm);
    std::size_t n = v.pcm ? v.pcm->samples.size() : 0;
    // 500 ms becomes sample 11025. A negative start counts as 0, and one past the end is capped at
    // n, so the voice finishes without a sound.
    v.startSample = std::min(n, static_cast<std::size_t>(std::max(0.0, startMs) * PcmBuffer::RATE / 1000.0));
    v.cursor = v.startSample;
    v.playsLeft = std::max<std::int64_t>(1, plays);
    v.volume = static_cast<float>(volume);
    std::lock_guard lock(mutex_);
    std::uint64_t id = next_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void SdlAudioDevice::stop(std::uint64_t voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void SdlAudioDevice::setVolume(std::uint64_t voice, double volume) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = static_cast<float>(volume);
}

double SdlAudioDevice::positionMs(std::uint64_t voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0;
    return it->second.cursor * 1000.0 / PcmBuffer::RATE;
}

std::vector<std::uint64_t> SdlAudioDevice::takeFinished(double) {
    std::lock_guard lock(mutex_);
    std::vector<std::uint64_t> done;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.finished) {
            done.push_back(it->first);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    return done;
}

}  // namespace platform

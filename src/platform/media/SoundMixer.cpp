/*
 * Keeps one shared device and the channels sounding on it, by voice id. A channel enters through
 * enlist() and leaves through its own stop(), which calls release(), or through update() when its
 * voice has ended.
 */
#include "platform/media/SoundMixer.h"

#include <map>
#include <vector>


namespace platform {

namespace {
struct MixerState {
    std::shared_ptr<AudioDevice> device;
    std::map<std::uint64_t, std::shared_ptr<SoundChannel>> channels;
};
MixerState& mixer() {
    static MixerState m;
    return m;
}
}  // namespace

void SoundMixer::setDevice(std::shared_ptr<AudioDevice> device) {
    // Runs while the old device is still set, so voices are stopped on the device that started
    // them.
    stopAll();
    mixer().device = std::move(device);
}

AudioDevice* SoundMixer::device() { return mixer().device.get(); }

void SoundMixer::stopAll() {
    // A copy, because ch->stop() erases from the shared map.
    auto channels = mixer().channels;
    for (auto& [voice, ch] : channels) ch->stop();
    mixer().channels.clear();
}

void SoundMixer::update(double nowMs) {
    auto& m = mixer();
    if (!m.device) return;
    for (auto voice : m.device->takeFinished(nowMs)) {
        auto it = m.channels.find(voice);
        if (it == m.channels.end()) continue;
        auto ch = it->second;
        // Erased before finished(), whose listeners may start or stop sounds; ch keeps the channel
        // alive meanwhile.
        m.channels.erase(it);
        ch->finished();
    }
}

std::size_t SoundMixer::playingCount() { return mixer().channels.size(); }

void SoundMixer::enlist(std::uint64_t voice, const std::shared_ptr<SoundChannel>& channel) {
    mixer().channels[voice] = channel;
}

void SoundMixer::release(std::uint64_t voice) { mixer().channels.erase(voice); }

}  // namespace platform

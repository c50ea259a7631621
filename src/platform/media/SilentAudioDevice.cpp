/*
 * Simulates playback by arithmetic on a clock instead of producing samples. A voice keeps the time
 * it started, and its position and end are worked out from that and the current time, which
 * setNow() and takeFinished() set. Calls on an unknown voice leave no record.
 */
#include "platform/media/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::uint64_t SilentAudioDevice::start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm, double startMs,
                                       std::int64_t plays, double volume) {
    Voice v;
    v.name = name;
    v.lengthMs = pcm ? pcm->lengthMs() : 0.0;
    // A start past the end leaves a span of zero, which positionMs() must not divide by and
    // takeFinished() treats as already over.
    v.startMs = std::clamp(startMs, 0.0, v.lengthMs);
    v.startedAt = now_;
    v.plays = std::max<std::int64_t>(1, plays);
    v.volume = volume;
    std::uint64_t id = next_++;
    voices_.emplace(id, v);
    records_.push_back({SoundRecord::Kind::Play, name, now_, volume, v.plays, v.startMs});
    return id;
}

void SilentAudioDevice::stop(std::uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    records_.push_back({SoundRecord::Kind::Stop, it->second.name, now_, it->second.volume, it->second.plays, 0});
    voices_.erase(it);
}

void SilentAudioDevice::setVolume(std::uint64_t voice, double volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    records_.push_back({SoundRecord::Kind::Volume, it->second.name, now_, volume, it->second.plays, 0});
}

double SilentAudioDevice::positionMs(std::uint64_t voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0;
    const Voice& v = it->second;
    double span = v.lengthMs - v.startMs;
    double elapsed = now_ - v.startedAt;
    if (span <= 0.0) return v.startMs;
    // Each play begins again at startMs, so time wraps at the span: a 1000 ms sound started at 400
    // has a span of 600, and after 1500 ms it stands at 400 + 300 = 700.
    return v.startMs + std::fmod(elapsed, span);
}

std::vector<std::uint64_t> SilentAudioDevice::takeFinished(double nowMs) {
    now_ = nowMs;
    std::vector<std::uint64_t> done;
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        // Total length in doubles: an endless loop's count never overflows.
        double total = static_cast<double>(v.plays) * (v.lengthMs - v.startMs);
        // The same sound with three plays completes 1800 ms after its start.
        if (nowMs - v.startedAt >= total) {
            records_.push_back({SoundRecord::Kind::Complete, v.name, nowMs, v.volume, v.plays, 0});
            done.push_back(it->first);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    return done;
}

std::vector<std::string> SilentAudioDevice::playingNames() const {
    std::vector<std::string> out;
    for (const auto& [id, v] : voices_) out.push_back(v.name);
    return out;
}

}  // namespace platform

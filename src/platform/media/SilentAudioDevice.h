#pragma once
// A device that plays nothing aloud: voices advance on the runtime clock, end at their
// length, and every play, stop and volume change is recorded for tests and headless runs.

#include <map>

#include "platform/media/AudioDevice.h"

namespace platform {

struct SoundRecord {
    enum class Kind { Play, Stop, Volume, Complete };
    Kind kind = Kind::Play;
    std::string name;
    double atMs = 0.0;
    double volume = 1.0;
    std::int64_t plays = 1;
    double startMs = 0.0;
};

class SilentAudioDevice : public AudioDevice {
public:
    std::uint64_t start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm, double startMs,
                        std::int64_t plays, double volume) override;
    void stop(std::uint64_t voice) override;
    void setVolume(std::uint64_t voice, double volume) override;
    [[nodiscard]] double positionMs(std::uint64_t voice) const override;
    std::vector<std::uint64_t> takeFinished(double nowMs) override;
    [[nodiscard]] bool audible() const override { return false; }

    // The clock the voices follow (the runtime sets it each frame).
    void setNow(double nowMs) { now_ = nowMs; }
    [[nodiscard]] const std::vector<SoundRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    [[nodiscard]] std::size_t playing() const { return voices_.size(); }
    // Names of the voices sounding now.
    [[nodiscard]] std::vector<std::string> playingNames() const;

private:
    struct Voice {
        std::string name;
        double lengthMs = 0.0;
        double startMs = 0.0;
        double startedAt = 0.0;
        std::int64_t plays = 1;
        double volume = 1.0;
    };
    double now_ = 0.0;
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, Voice> voices_;
    std::vector<SoundRecord> records_;
};

}  // namespace platform

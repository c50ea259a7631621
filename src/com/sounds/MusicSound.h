#pragma once
// The second sound player, of the same build as FxSound with its own volume (starting as
// MUSIC_VOLUME). The game only sets its volume; nothing plays through it.

#include <string>

#include "com/sounds/SoundPlayer.h"

namespace com::sounds {

class MusicSound {
public:
    MusicSound() = delete;

    static bool PlaySound(const std::string& soundName, int nrOfRepeats = SoundPlayer::ENDLESS) {
        return player().PlaySound(soundName, nrOfRepeats);
    }
    static void StopSound() { player().StopSound(); }
    static void StopSound(const std::string& soundName) { player().StopSound(soundName); }
    static bool SetVolume(double value) { return player().SetVolume(value); }
    static void SetSoundVolume(const std::string& soundName, double volume) { player().SetSoundVolume(soundName, volume); }

    [[nodiscard]] static SoundPlayer& player();
    static void reset() { player().reset(); }
    static void resetForTests() { reset(); }
};

}  // namespace com::sounds

#pragma once
// The game's effects player: every sound of the game is played through it by library name
// and loop count. Static operations over one SoundPlayer whose volume starts as FX_VOLUME.

#include <string>

#include "com/sounds/SoundPlayer.h"

namespace com::sounds {

class FxSound {
public:
    FxSound() = delete;

    // False is the missing-sound error (numbered series wrap around to 1 on it).
    static bool PlaySound(const std::string& soundName, int nrOfRepeats = SoundPlayer::ENDLESS) {
        return player().PlaySound(soundName, nrOfRepeats);
    }
    static void StopSound() { player().StopSound(); }
    static void StopSound(const std::string& soundName) { player().StopSound(soundName); }
    static bool SetVolume(double value) { return player().SetVolume(value); }
    static void SetSoundVolume(const std::string& soundName, double volume) { player().SetSoundVolume(soundName, volume); }

    // Plays base + n once, or base + 1 when there is no such sound; answers the number after the
    // one played (the next call's n).
    static unsigned playSeries(const std::string& base, unsigned n);

    [[nodiscard]] static SoundPlayer& player();
    static void reset() { player().reset(); }
    static void resetForTests() { reset(); }
};

}  // namespace com::sounds

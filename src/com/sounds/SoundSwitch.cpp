/*
 * Flips the shared volumes in Repository between on and off and hands them to both players.
 */
#include "com/sounds/SoundSwitch.h"

#include "com/data/Repository.h"
#include "com/sounds/FxSound.h"
#include "com/sounds/MusicSound.h"

namespace com::sounds {

using com::data::Repository;

void SoundSwitch::toggle() {
    // FX_VOLUME alone decides: with effects at 0 the switch turns on, whatever the music volume
    // was.
    if (Repository::FX_VOLUME == 0) {
        Repository::FX_VOLUME = 1;
        Repository::MUSIC_VOLUME = 0.3;
    } else {
        Repository::FX_VOLUME = 0;
        Repository::MUSIC_VOLUME = 0;
    }
    apply();
}

void SoundSwitch::apply() {
    FxSound::SetVolume(Repository::FX_VOLUME);
    MusicSound::SetVolume(Repository::MUSIC_VOLUME);
}

}  // namespace com::sounds

#pragma once
// The game's sound switch: both players' volumes from the shared settings of Repository.

namespace com::sounds {

class SoundSwitch {
public:
    // Sound on (effects 1, music 0.3) when effects were off, else both 0; then applied.
    static void toggle();
    // Applies FX_VOLUME and MUSIC_VOLUME to FxSound and MusicSound.
    static void apply();
};

}  // namespace com::sounds

#include "com/sounds/MusicSound.h"

#include "com/data/Repository.h"

namespace com::sounds {

SoundPlayer& MusicSound::player() {
    static SoundPlayer p([] { return com::data::Repository::MUSIC_VOLUME; });
    return p;
}

}  // namespace com::sounds

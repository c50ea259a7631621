/*
 * Builds the music player on first use and registers its reset with StaticReset.
 */
#include "com/sounds/MusicSound.h"

#include "com/data/Repository.h"
#include "platform/core/StaticReset.h"

namespace {
const bool staticsRegistered = platform::StaticReset::add("com::sounds::MusicSound", &com::sounds::MusicSound::reset);
}  // namespace

namespace com::sounds {

SoundPlayer& MusicSound::player() {
    // MUSIC_VOLUME is read when a volume is first needed, not here.
    static SoundPlayer p([] { return com::data::Repository::MUSIC_VOLUME; });
    return p;
}

}  // namespace com::sounds

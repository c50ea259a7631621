/*
 * Keeps the one effects player, built on first use, and steps through numbered sounds.
 */
#include "com/sounds/FxSound.h"

#include "com/data/Repository.h"
#include "platform/core/StaticReset.h"

namespace {
const bool staticsRegistered = platform::StaticReset::add("com::sounds::FxSound", &com::sounds::FxSound::reset);
}  // namespace

namespace com::sounds {

SoundPlayer& FxSound::player() {
    static SoundPlayer p([] { return com::data::Repository::FX_VOLUME; });
    return p;
}

unsigned FxSound::playSeries(const std::string& base, unsigned n) {
    // With base1 to base3 in the library, n = 3 answers 4; n = 4 then plays base1 and answers 2.
    if (!PlaySound(base + std::to_string(n), 1)) {
        n = 1;
        PlaySound(base + std::to_string(n), 1);
    }
    return n + 1;
}

}  // namespace com::sounds

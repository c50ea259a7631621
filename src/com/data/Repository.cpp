/*
 * Fills the two step tables, answers lookups by doll number and puts the shared fields back to
 * their starting values. The tables and key lists are constant, so reset() leaves them alone. The
 * look records are replaced there by new empty ones.
 */
#include "com/data/Repository.h"

#include "platform/core/Settings.h"
#include "platform/core/StaticReset.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

namespace {
// The constant exists for its initialiser, which registers reset() during static initialisation.
const bool staticsRegistered = platform::StaticReset::add("com::data::Repository", &com::data::Repository::reset);
}  // namespace

namespace com::data {

// Rows are positional, in stepElement's field order, so a field inserted there shifts these
// values. The "dus1" row reads: flip on, no button or press animation, no drag rotation, animated
// while dragged, type 4.
const std::vector<stepElement> Repository::cleanupSteps{
    {"buleSampon", false, false, false, 0, false, "none", 1},
    {"dus1", true, false, false, 0, true, "none", 4},
    {"mascaVarfuri", true, false, false, 0, false, "none", 1},
    {"sprayShine", true, false, false, 0, true, "none", 8},
    {"bigudiu1", false, false, false, 0, false, "none", 3},
    {"bigudiu2", false, false, false, 0, false, "none", 3},
    {"bigudiu3", false, false, false, 0, false, "none", 3},
    {"mascaPar", true, false, false, 0, false, "none", 1},
};

const std::vector<stepElement> Repository::spaSteps{
    {"ulei", true, true, false, 40, false, "none", 1},
    {"curatare", true, true, true, 0, false, "none", 1},
    {"hidratare", true, false, true, 0, false, "none", 2},
    {"masaj", true, true, false, 0, true, "none", 3},
    {"clepsidra", true, false, true, 0, false, "none", 1},
    {"sparkles", false, true, true, 0, false, "none", 4},
    {"dus1", true, false, false, 0, true, "none", 4},
    {"dus2", true, false, false, 0, true, "none", 4},
};

std::vector<std::string> Repository::allCategoryKeys() {
    std::vector<std::string> keys;
    // Three keys for each of three dolls plus 18 shared ones make 27, so the inserts below never
    // reallocate. The sum relies on the dolls' lists being equally long.
    keys.reserve(PERS_ARRAY1.size() * 3 + COMMON_ELEMENTS.size());
    for (const auto* list : {&PERS_ARRAY1, &PERS_ARRAY2, &PERS_ARRAY3, &COMMON_ELEMENTS})
        keys.insert(keys.end(), list->begin(), list->end());
    return keys;
}

const std::vector<std::string>& Repository::persArray(int pers) {
    if (pers == 1) return PERS_ARRAY1;
    if (pers == 3) return PERS_ARRAY3;
    return PERS_ARRAY2;
}

platform::Value Repository::persRecord(int pers) {
    if (pers == 1) return PERS1;
    if (pers == 3) return PERS3;
    return PERS2;
}

// The literals repeat the header's initialisers, so a changed default must be changed in both
// places. publisherURL differs: it is empty until this runs.
void Repository::reset() {
    GAME_STATE = "spa";
    LAST_GAME_STATE.clear();
    CURRENT_MENU.reset();
    showMG = false;
    transitionIsOpen = false;
    giftsActive = false;
    menuActive = false;
    blockBanner = false;
    shopActive = false;
    giftSystemLoaded = false;
    showVorraInterstitial = false;
    firstSetup = true;
    tutorialAvailable = true;

    STAGE_REF.reset();
    ration = 0.0;
    gameId = "zar.udirarevedud";
    publisherURL = platform::Settings::current().get(platform::Settings::PUBLISHER_PAGE);
    GAME_STORAGE = "veraziduda-brisomel-game-cache";

    FX_VOLUME = 1.0;
    MUSIC_VOLUME = 0.5;

    persSelected = 2;
    currentCharacter.reset();
    PERS1 = platform::Value::record();
    PERS2 = platform::Value::record();
    PERS3 = platform::Value::record();
    showAwardFor.clear();
    lastGifts = 0;
    TOTAL_ELEMENTS_ARRAY.clear();
}

}  // namespace com::data

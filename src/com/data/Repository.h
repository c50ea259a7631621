#pragma once
// The game's shared state: static fields only, read and written directly by the shell, the
// screens and the panels, with no change announced. Every field starts from its initial value
// at launch; reset() puts them all back (a new run in the same process, as tests do). It also
// holds the built-in tables: item categories, strip layout and step tables.

#include <memory>
#include <string>
#include <vector>

#include "com/data/stepElement.h"
#include "platform/core/Value.h"

namespace platform {
class MovieClip;
class Stage;
}  // namespace platform

namespace com::utils {
class menuButtons;
}

namespace com::data {

class Repository {
public:
    Repository() = delete;

    // A strip-layout override for one base name.
    struct specialWidth {
        std::string nume;
        int width = 100;
        int distance = 30;
    };

    // Screen state and gates.
    static inline std::string GAME_STATE = "spa";
    static inline std::string LAST_GAME_STATE;  // "" until the hub's store panel first opens
    // Held weakly: a menu that is gone reads as none.
    static inline std::weak_ptr<com::utils::menuButtons> CURRENT_MENU;
    static inline bool showMG = false;
    static inline bool transitionIsOpen = false;
    static inline bool giftsActive = false;
    static inline bool menuActive = false;
    static inline bool blockBanner = false;
    static inline bool shopActive = false;
    static inline bool giftSystemLoaded = false;
    static inline bool showVorraInterstitial = false;
    static inline bool firstSetup = true;
    static inline bool tutorialAvailable = true;

    // Environment.
    static inline std::shared_ptr<platform::Stage> STAGE_REF;
    static inline double ration = 0.0;  // 0 until start-up computes it
    static inline std::string gameId = "zar.udirarevedud";
    // The publisher's store page: the "publisherPage" setting, read by reset().
    static inline std::string publisherURL;
    static inline std::string GAME_STORAGE = "veraziduda-brisomel-game-cache";

    // Sound.
    static inline double FX_VOLUME = 1.0;
    static inline double MUSIC_VOLUME = 0.5;

    // Dolls and awards.
    static inline int persSelected = 2;
    static inline std::shared_ptr<platform::MovieClip> currentCharacter;
    // Look records: category key to item number (0 = none), or stroke data for drawn keys.
    static inline platform::Value PERS1 = platform::Value::record();
    static inline platform::Value PERS2 = platform::Value::record();
    static inline platform::Value PERS3 = platform::Value::record();
    static inline std::string showAwardFor;
    static inline int lastGifts = 0;

    // Item categories.
    static inline const std::vector<std::string> PERS_ARRAY1{"geneA", "ochiA", "lipsA"};
    static inline const std::vector<std::string> PERS_ARRAY2{"geneB", "ochiB", "lipsB"};
    static inline const std::vector<std::string> PERS_ARRAY3{"geneC", "ochiC", "lipsC"};
    static inline const std::vector<std::string> COMMON_ELEMENTS{
        "blush", "machiaj", "cercei", "sprancene", "curele", "rochii", "bratari", "ciorapi", "bottom",
        "shoes", "stickere", "hat", "genti", "coliere", "par", "ochelari", "top", "overtop"};
    static inline const std::vector<std::string> COLORING_ELEMENTS{"lipsA", "lipsB", "lipsC", "machiaj",
                                                                   "geneA", "geneB", "geneC", "blush"};
    static inline std::vector<std::string> TOTAL_ELEMENTS_ARRAY;

    // Collection constants.
    static constexpr int freeElements = 5;
    static constexpr int totalFreeElements = 0;
    static constexpr int totalElements = 575;

    // Strip layout.
    static inline const std::vector<specialWidth> specialWidthArray{
        {"par", 80, 60},      {"lips", 80, 50},      {"cercei", 100, 60},  {"coliere", 80, 25},
        {"gene", 100, 60},    {"blush", 100, 60},    {"ochi", 100, 60},    {"ochelari", 100, 60},
        {"curele", 100, 60},  {"sprancene", 100, 60}, {"machiaj", 100, 60}, {"rochii", 100, 60},
        {"shoes", 100, 60},   {"bratari", 60, 40}};
    static inline const std::vector<std::string> specialElementsArray{"par", "sprancene", "rochii",
                                                                      "ochi", "top", "bottom"};
    static constexpr int elementsWidth = 100;
    static constexpr int distanceBetweenObject = 30;

    // Step tables.
    static const std::vector<stepElement> cleanupSteps;
    static const std::vector<stepElement> spaSteps;

    // The 27 category keys in store order: the three dolls' own keys, then the shared ones.
    [[nodiscard]] static std::vector<std::string> allCategoryKeys();
    // The doll's own three keys (1, 2 or 3; anything else answers doll 2's).
    [[nodiscard]] static const std::vector<std::string>& persArray(int pers);
    // The look record of doll 1, 2 or 3 (anything else answers doll 2's).
    [[nodiscard]] static platform::Value persRecord(int pers);

    // Every field back to its launch value, fresh look records, and the publisher page
    // from the settings in force.
    static void reset();
    static void resetForTests() { reset(); }
};

}  // namespace com::data

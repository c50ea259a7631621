#pragma once
// The game store's salon flags. Creating it opens the game store; setPlayerCookieData reads
// the six flags, writing (and flushing) the first-run value of each one the store lacks.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class SharedObject;
}

namespace com::utils {

class PlayerData {
public:
    static constexpr std::string_view DEFAULT_PLAYER = "defaultPlayer";
    static constexpr std::string_view ALL = "all";
    static constexpr std::string_view FIRST_VERSION = "firstVersion";
    static constexpr std::string_view CLEANUP_UNLOACKED = "cleanupUnloacked";
    static constexpr std::string_view SPA_UNLOACKED = "spaUnloacked";
    static constexpr std::string_view DRESSUP_UNLOACKED = "dressupUnloacked";
    static constexpr std::string_view MAKEUP_UNLOACKED = "makeupUnloacked";
    static constexpr std::string_view TIARA_MAKER_UNLOACKED = "tiaraMakerUnloacked";

    struct Flag {
        std::string_view key;
        bool firstRun;
        bool PlayerData::*field;
    };
    // The flags in reading order, with their first-run values.
    static const std::array<Flag, 6> FLAGS;

    PlayerData();

    // Opens the store (GAME_STORAGE, or GAME_STORAGE + name for another player), then reads it.
    void setPlayerCookieData(std::string_view name = DEFAULT_PLAYER);
    void readPlayerData();
    // Writes the flag called name from its field and flushes; "all" and other names write nothing.
    void saveData(std::string_view name = ALL);
    // Empties the whole game store, counts included.
    void deleteCookies();

    std::shared_ptr<platform::SharedObject> playerCookieData;
    bool firstVersion = false;
    bool cleanupUnloacked = false;
    bool spaUnloacked = false;
    bool dressupUnloacked = false;
    bool makeupUnloacked = false;
    bool tiaraMakerUnloacked = false;
};

}  // namespace com::utils

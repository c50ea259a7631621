/*
 * Keeps six yes/no flags in step with a local store. The FLAGS table ties each store key to its
 * first-run value and its field, and both reading and saving walk it, so a new flag needs a row
 * there. The constructor only opens the store; the fields stay false until readPlayerData runs,
 * usually through setPlayerCookieData.
 */
#include "com/utils/PlayerData.h"

#include "com/data/Repository.h"
#include "platform/storage/SharedObject.h"

namespace com::utils {

namespace {
// The default player uses the bare GAME_STORAGE name, the same store elementsCookie opens; another
// player's name is appended to it.
std::shared_ptr<platform::SharedObject> openStore(std::string_view player) {
    std::string name = com::data::Repository::GAME_STORAGE;
    if (player != PlayerData::DEFAULT_PLAYER) name += std::string(player);
    return platform::SharedObject::getLocal(name);
}
}  // namespace

const std::array<PlayerData::Flag, 6> PlayerData::FLAGS{{
    {FIRST_VERSION, true, &PlayerData::firstVersion},
    {CLEANUP_UNLOACKED, true, &PlayerData::cleanupUnloacked},
    {SPA_UNLOACKED, false, &PlayerData::spaUnloacked},
    {DRESSUP_UNLOACKED, false, &PlayerData::dressupUnloacked},
    {MAKEUP_UNLOACKED, false, &PlayerData::makeupUnloacked},
    {TIARA_MAKER_UNLOACKED, false, &PlayerData::tiaraMakerUnloacked},
}};

PlayerData::PlayerData() : playerCookieData(openStore(DEFAULT_PLAYER)) {}

void PlayerData::setPlayerCookieData(std::string_view name) {
    playerCookieData = openStore(name);
    readPlayerData();
}

void PlayerData::readPlayerData() {
    if (!playerCookieData) return;
    for (const auto& flag : FLAGS) {
        platform::Value stored = playerCookieData->get(flag.key);
        // Only a missing key gets the first-run value; a stored false is kept.
        if (stored.isNullish()) {
            this->*flag.field = flag.firstRun;
            playerCookieData->set(flag.key, flag.firstRun);
            (void)playerCookieData->flush();  // nothing looks at a flush's result
        } else {
            this->*flag.field = stored.toBool();
        }
    }
}

void PlayerData::saveData(std::string_view name) {
    if (!playerCookieData) return;
    for (const auto& flag : FLAGS) {
        if (flag.key != name) continue;
        // The value comes from the field, so callers change the field first and then save it by
        // key.
        playerCookieData->set(flag.key, this->*flag.field);
        (void)playerCookieData->flush();
        return;
    }
}

// The fields keep their values in memory; only the store is emptied.
void PlayerData::deleteCookies() {
    if (playerCookieData) playerCookieData->clear();
}

}  // namespace com::utils

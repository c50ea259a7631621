/*
 * Prepares and updates the per-category item counts and their total in the game store. setCookies
 * uses the total as its marker: only when that key is missing does it visit the categories.
 * saveData writes one key and leaves the total alone, so a caller that changes a count saves the
 * total separately.
 */
#include "com/utils/elementsCookie.h"

#include "com/data/Repository.h"
#include "platform/storage/SharedObject.h"

namespace com::utils {

using com::data::Repository;

void elementsCookie::setCookies() {
    myElements = Repository::allCategoryKeys();
    playerCookieData = platform::SharedObject::getLocal(Repository::GAME_STORAGE);
    if (playerCookieData->get(TOTAL_UNBLOCKED_PRIZES).isNullish()) {
        std::int64_t total = Repository::totalFreeElements;
        for (const auto& key : myElements) {
            platform::Value stored = playerCookieData->get(key);
            // Existing counts are kept and only gaps are filled. With freeElements at 5, two
            // missing keys and one stored 8 add 5 + 5 + 8 = 18 to totalFreeElements.
            if (stored.isNullish()) {
                playerCookieData->set(key, Repository::freeElements);
                total += Repository::freeElements;
            } else {
                total += stored.toInt();
            }
        }
        playerCookieData->set(TOTAL_UNBLOCKED_PRIZES, static_cast<int>(total));
    }
    (void)playerCookieData->flush();
}

void elementsCookie::saveData(std::string_view name, double value) {
    // Allows saving before setCookies has opened the store.
    if (!playerCookieData) playerCookieData = platform::SharedObject::getLocal(Repository::GAME_STORAGE);
    playerCookieData->set(name, static_cast<int>(platform::truncateToInt(value)));
    (void)playerCookieData->flush();
}

void elementsCookie::deleteData() {
    if (playerCookieData) playerCookieData->clear();
}

int elementsCookie::countOf(std::string_view key) const {
    if (!playerCookieData) return 0;
    return static_cast<int>(playerCookieData->get(key).toInt());
}

}  // namespace com::utils

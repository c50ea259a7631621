#pragma once
// The game store's collection counts: per category key how many items the player holds
// (items 1 to n), and their total "totalUnblockedPrizes". setCookies fills a first run with
// 5 per category and repairs a store that lost only its total from the counts it still has.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SharedObject;
}

namespace com::utils {

class elementsCookie {
public:
    static constexpr std::string_view TOTAL_UNBLOCKED_PRIZES = "totalUnblockedPrizes";

    elementsCookie() = default;

    // Builds myElements, opens the store, fills a first run, flushes.
    void setCookies();
    // Writes the whole number value under name and flushes (a fraction is cut toward zero).
    void saveData(std::string_view name, double value);
    // Empties the whole game store.
    void deleteData();

    // The stored count of a key, 0 when it has none (reads the store as other code does).
    [[nodiscard]] int countOf(std::string_view key) const;

    std::shared_ptr<platform::SharedObject> playerCookieData;
    std::vector<std::string> myElements;
};

}  // namespace com::utils

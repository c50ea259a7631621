/*
 * Keeps one stored count, which both changes read, adjust and pass to a shared write that clamps
 * and flushes. Until setPlayerCookieData has run, changes are dropped.
 */
#include "gift_system/data/CookieDataGifts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/storage/SharedObject.h"

namespace gift_system::data {

CookieDataGifts::CookieDataGifts(std::string gameId) : gameId_(std::move(gameId)) {}

void CookieDataGifts::setPlayerCookieData() {
    store_ = platform::SharedObject::getLocal(gameId_);
    if (!store_->has(TOTAL_GIFTS)) store_->set(TOTAL_GIFTS, 0);
}

// Widened before adding, so 2147483647 + 1 cannot overflow and is clamped back to 2147483647.
void CookieDataGifts::saveDataTotalGifts(int number) {
    write(static_cast<long long>(totalGifts()) + number);
}

// Spending more than is held stops at zero: 2 held minus 5 gives -3, stored as 0.
void CookieDataGifts::consumeDataTotalGifts(int number) {
    write(static_cast<long long>(totalGifts()) - number);
}

int CookieDataGifts::totalGifts() const {
    if (!store_) return 0;
    const auto count = store_->get(TOTAL_GIFTS).toInt();
    // Clamped before narrowing, so an out-of-range stored value cannot wrap.
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
}

void CookieDataGifts::write(long long count) {
    if (!store_) return;
    const auto kept = std::clamp<long long>(count, 0, std::numeric_limits<int>::max());
    store_->set(TOTAL_GIFTS, static_cast<int>(kept));
    // A failed write is logged by the store and kept in memory for the next flush.
    (void)store_->flush();
}

}  // namespace gift_system::data

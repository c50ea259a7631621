#include "gift_system/data/CookieData.h"

#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/Event.h"
#include "platform/storage/SharedObject.h"

namespace gift_system::data {

CookieData::CookieData(std::string gameId, std::vector<std::string> tasksArray, bool testingMode)
    : gameId_(std::move(gameId)), tasksArray_(std::move(tasksArray)), testingMode_(testingMode) {}

void CookieData::setPlayerCookieData() {
    store_ = platform::SharedObject::getLocal(gameId_);
    for (const auto& task : tasksArray_) {
        if (store_->has(task)) continue;
        store_->set(task, false);
        flush();
    }
    if (!store_->has(CLOCK)) store_->set(CLOCK, false);
    if (!store_->has(CURR_DATE)) {
        // First run: the period starts now; the default reaches the device with the next flush.
        storeStart(currDate);
        return;
    }
    checkIfReset();
}

void CookieData::checkIfReset() {
    if (!store_) return;
    if (!store_->has(CURR_DATE)) {
        // A first time that was unreadable stored nothing: the first readable one starts the period.
        if (!currDate.valid()) return;
        storeStart(currDate);
        flush();
        nextDate = periodEnd(currDate);
        return;
    }
    const platform::LocalDate start = periodStart();
    // A start more than one period ahead of the server (a far-future time read once) would hold
    // the flags for good: it counts as no period, and a new one starts now. An empty reply reads
    // as the epoch, which is no time at all and starts nothing.
    if (currDate.time() > 0 && start > periodEnd(currDate)) {
        platform::Log::write(std::string(LOG_PREFIX) + std::string(START_AHEAD));
        resetData();
        return;
    }
    nextDate = periodEnd(start);
    if (currDate >= nextDate) resetData();
}

platform::LocalDate CookieData::periodEnd(const platform::LocalDate& start) const {
    return testingMode_ ? platform::LocalDate(start.time() + TESTING_PERIOD_MS) : start.plusDays(1);
}

void CookieData::resetData() { resetData(currDate); }

void CookieData::resetData(const platform::LocalDate& newStart) {
    if (!store_) return;
    if (auto* manager = parent()) manager->dispatchEvent(platform::Event(std::string(DATA_RESETED)));
    for (const auto& task : tasksArray_) {
        store_->set(task, false);
        flush();
    }
    store_->set(CLOCK, false);
    storeStart(newStart);
    flush();
    // The time left is counted to the end of the period that starts here.
    nextDate = periodEnd(newStart);
}

void CookieData::saveData(std::string_view name) {
    if (!store_) return;
    store_->set(name, true);
    flush();
}

platform::LocalDate CookieData::periodStart() const {
    if (!store_ || !store_->has(CURR_DATE)) return platform::LocalDate::invalid();
    const auto stored = store_->get(CURR_DATE);
    if (!stored.isNumber()) return platform::LocalDate::invalid();
    return platform::LocalDate(stored.toNumber());
}

bool CookieData::flag(std::string_view name) const { return store_ && store_->get(name).toBool(); }

bool CookieData::hasFlag(std::string_view name) const { return store_ && store_->has(name); }

void CookieData::storeStart(const platform::LocalDate& start) {
    // An unreadable time would stop every later reset: keep the key as it is instead.
    if (!start.valid() || !std::isfinite(start.time())) return;
    store_->set(CURR_DATE, start.time());
}

void CookieData::flush() {
    // A failed write is logged by the store and kept in memory for the next flush.
    (void)store_->flush();
}

}  // namespace gift_system::data

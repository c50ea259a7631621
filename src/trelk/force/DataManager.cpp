/*
 * Reads and writes values by key in the local store named by GAME_ID, turning date objects into
 * plain records on the way in. Writes pass through storable() or toRecord(), then set and flush;
 * reads return what the store holds, without rebuilding dates.
 */
#include "trelk/force/DataManager.h"

#include "platform/storage/SharedObject.h"
#include "trelk/force/DateObject.h"

namespace trelk::force {

using platform::SharedObject;
using platform::Value;

DataManager::DataManager(std::string storeName) : GAME_ID(std::move(storeName)) {}

Value DataManager::storable(const Value& value) {
    if (auto date = value.as<DateObject>()) return date->toRecord();
    return value;
}

void DataManager::saveData(std::string_view key, const Value& value) {
    auto store = SharedObject::getLocal(GAME_ID);
    store->set(key, storable(value));
    (void)store->flush();  // a failed write is logged by the store and kept in memory
}

void DataManager::saveData(std::string_view key, const DateObject& date) { saveData(key, date.toRecord()); }

Value DataManager::loadData(std::string_view key) const { return SharedObject::getLocal(GAME_ID)->get(key); }

Value DataManager::initData(std::string_view key, const Value& defaultValue) {
    auto store = SharedObject::getLocal(GAME_ID);
    if (store->get(key).isNullish()) {
        store->set(key, storable(defaultValue));
        (void)store->flush();
    }
    // Read back from the store rather than returning defaultValue, so a date default comes back as
    // its record, just as it will on later calls.
    return store->get(key);
}

Value DataManager::initData(std::string_view key, const DateObject& defaultDate) {
    return initData(key, defaultDate.toRecord());
}

void DataManager::saveAndRefresh(std::string_view key, const Value&, const Value& value) { saveData(key, value); }

}  // namespace trelk::force

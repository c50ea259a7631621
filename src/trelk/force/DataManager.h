#pragma once
// A key-value store over one named local store of the platform, which persists between runs.
// Every operation opens the store anew by its name and every write is flushed at once, so
// nothing is cached between calls. A DateObject written here is kept as a plain record of its
// six fields; reading it back answers that record (DateObject::fromObject makes it a date).

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace trelk::force {

class DateObject;

class DataManager : public platform::Object {
public:
    explicit DataManager(std::string storeName);

    [[nodiscard]] std::string className() const override { return "DataManager"; }

    void saveData(std::string_view key, const platform::Value& value);
    void saveData(std::string_view key, const DateObject& date);
    // The key's value; undefined when absent.
    [[nodiscard]] platform::Value loadData(std::string_view key) const;
    // Sets the default when the key holds nothing (absent or null); answers the value afterwards.
    platform::Value initData(std::string_view key, const platform::Value& defaultValue);
    platform::Value initData(std::string_view key, const DateObject& defaultDate);
    // saveData(key, value); the object is not used.
    void saveAndRefresh(std::string_view key, const platform::Value& object, const platform::Value& value);

    [[nodiscard]] const std::string& storeName() const { return GAME_ID; }

private:
    // A date object becomes its plain record; anything else is stored as it is.
    [[nodiscard]] static platform::Value storable(const platform::Value& value);

    std::string GAME_ID;
};

}  // namespace trelk::force

#pragma once
// A calendar date and time of day as six unsigned whole-number fields (month 1-12), with
// parsing, comparison, difference and addition through the platform's local calendar. A value
// stored into a field drops its fraction; a missing or non-numeric one gives 0.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/time/LocalDate.h"

namespace trelk::force {

class DateObject : public platform::Object {
public:
    static constexpr std::string_view NO_DATE_FOUND = "No date found. Adding base date";

    DateObject() = default;
    DateObject(double hour, double minutes, double seconds, double day, double month, double year) {
        setDate(hour, minutes, seconds, day, month, year);
    }
    // A date copies as its six fields (the extra table stays with the original).
    DateObject(const DateObject& other) : Object() { *this = other; }
    DateObject& operator=(const DateObject& other) {
        day = other.day;
        hour = other.hour;
        month = other.month;
        minutes = other.minutes;
        seconds = other.seconds;
        year = other.year;
        return *this;
    }

    [[nodiscard]] std::string className() const override { return "DateObject"; }

    void setDate(double hour, double minutes, double seconds, double day, double month, double year);
    // Pieces in order: hour, minutes, seconds, day, month, year.
    void getDateFromString(std::string_view text, std::string_view delimiter = "/");
    void fromDate(const platform::LocalDate& date);
    [[nodiscard]] platform::LocalDate toDate() const;

    [[nodiscard]] bool isEqual(const DateObject& other) const;
    [[nodiscard]] bool isNewerThan(const DateObject& other) const;
    [[nodiscard]] bool isOlderThan(const DateObject& other) const;

    [[nodiscard]] std::string toString() const;
    // [hour, minutes, seconds, day, month, year]
    [[nodiscard]] platform::List toArray() const;
    void fromArray(const platform::List& list);
    // From a record (or another date object) of the six names; nothing at all gives the base date.
    void fromObject(const platform::Value& record);
    // The plain record a store keeps.
    [[nodiscard]] platform::Value toRecord() const;

    // This minus other as [seconds, minutes, hours, days], each part with the sign of the whole.
    [[nodiscard]] std::array<std::int64_t, 4> getDifference(const DateObject& other) const;
    // Both carry on the local calendar: the clock time moves by the seconds or days added, also
    // across a daylight-saving change (so 86400 seconds is the same clock time a day later).
    void addSeconds(std::uint32_t n);
    void addDay(std::uint32_t n);

    [[nodiscard]] std::optional<platform::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const platform::Value& value) override;

    // An unsigned 32-bit field from any value: the fraction dropped, non-numbers 0.
    [[nodiscard]] static std::uint32_t toField(const platform::Value& value);
    [[nodiscard]] static std::uint32_t toField(double value);

    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t month = 0;
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;
    std::uint32_t year = 0;
};

}  // namespace trelk::force

#pragma once
// A calendar date in the device's local time, held as milliseconds since the epoch. Built
// from fields (month 0-11, overflowing fields carried into the next ones) or from an epoch
// value; read back in local time. A date made from something that is not a number is
// invalid: every comparison with it is false and its fields read NaN.

#include <cstdint>
#include <string>

namespace platform {

class LocalDate {
public:
    // Now, from the runtime clock's wall time.
    LocalDate();
    explicit LocalDate(double epochMs);
    LocalDate(double year, double month0, double day = 1, double hours = 0, double minutes = 0, double seconds = 0,
              double ms = 0);

    [[nodiscard]] static LocalDate now();
    [[nodiscard]] static LocalDate invalid();

    [[nodiscard]] bool valid() const;
    [[nodiscard]] double time() const { return ms_; }  // epoch milliseconds, NaN when invalid

    // Local fields (NaN when invalid).
    [[nodiscard]] double fullYear() const;
    [[nodiscard]] double month() const;  // 0-11
    [[nodiscard]] double date() const;   // 1-31
    [[nodiscard]] double day() const;    // weekday 0 (Sunday) - 6
    [[nodiscard]] double hours() const;
    [[nodiscard]] double minutes() const;
    [[nodiscard]] double seconds() const;
    [[nodiscard]] double milliseconds() const;

    // The same wall-clock time one calendar day later (23 or 25 hours across a daylight-saving change).
    [[nodiscard]] LocalDate plusDays(int days) const;

    // Instants compared and subtracted in milliseconds; any invalid side makes comparisons false.
    bool operator<(const LocalDate& o) const { return valid() && o.valid() && ms_ < o.ms_; }
    bool operator<=(const LocalDate& o) const { return valid() && o.valid() && ms_ <= o.ms_; }
    bool operator>(const LocalDate& o) const { return valid() && o.valid() && ms_ > o.ms_; }
    bool operator>=(const LocalDate& o) const { return valid() && o.valid() && ms_ >= o.ms_; }
    bool operator==(const LocalDate& o) const { return valid() && o.valid() && ms_ == o.ms_; }
    bool operator!=(const LocalDate& o) const { return valid() && o.valid() && ms_ != o.ms_; }
    [[nodiscard]] double operator-(const LocalDate& o) const { return ms_ - o.ms_; }

    // "Sun Dec 27 14:26:28 GMT+0200 2026" style text; "Invalid Date" when invalid.
    [[nodiscard]] std::string toString() const;

    // The time zone for local fields ("Europe/Bucharest", "UTC"; empty restores the machine's).
    static void setTimeZone(const std::string& zone);

private:
    struct Fields;
    [[nodiscard]] Fields fields() const;
    double ms_;
};

}  // namespace platform

/*
 * Converts between epoch milliseconds and local calendar fields through mktime and localtime_r.
 * Both ways of building a date end in ms_, which is either NaN or a whole number of milliseconds
 * within kMaxMs. The field getters, plusDays and toString break ms_ down afresh on each call, so
 * they follow the time zone set at that moment.
 */
#include "platform/time/LocalDate.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace platform {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this the calendar is not meaningful (the classic range of ±100 million days).
constexpr double kMaxMs = 8.64e15;

double fromLocalFields(double year, double month0, double day, double h, double m, double s, double ms) {
    for (double v : {year, month0, day, h, m, s, ms})
        if (!std::isfinite(v)) return kNaN;
    // Carry whole months into years first so tm fields stay small; mktime carries the rest.
    double y = std::trunc(year) + std::floor(std::trunc(month0) / 12.0);
    // The floor keeps the month in 0 to 11 for negative input too: month -1 gives 11 with the year
    // one lower, and month 14 gives 2 with the year one higher.
    double mo = std::trunc(month0) - 12.0 * std::floor(std::trunc(month0) / 12.0);
    // Has to come before the casts, as converting a double outside int's range is undefined. The
    // exact limit is tested on the result.
    if (std::fabs(y) > 300000) return kNaN;
    std::tm tm{};
    tm.tm_year = static_cast<int>(y - 1900);
    tm.tm_mon = static_cast<int>(mo);
    tm.tm_mday = 1;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies at that local time.
    tm.tm_isdst = -1;
    // Start from the first of the month at midnight, then add the remaining fields as a local
    // wall-clock offset resolved by a second mktime, so large overflows carry correctly.
    double extraMs = (std::trunc(day) - 1) * 86400000.0 + std::trunc(h) * 3600000.0 + std::trunc(m) * 60000.0 +
                     std::trunc(s) * 1000.0 + std::trunc(ms);
    // Rounding down leaves rest between 0 and one day. Day 1 at hour -1 gives wholeDays -1 and a
    // rest of 23 hours, so tm_mday is 0 and mktime makes it the last day of the month before.
    double wholeDays = std::floor(extraMs / 86400000.0);
    double rest = extraMs - wholeDays * 86400000.0;
    if (std::fabs(wholeDays) > 2e8) return kNaN;
    tm.tm_mday = 1 + static_cast<int>(wholeDays);
    int restSec = static_cast<int>(std::floor(rest / 1000.0));
    tm.tm_hour = restSec / 3600;
    tm.tm_min = (restSec % 3600) / 60;
    tm.tm_sec = restSec % 60;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_year != 69) return kNaN;
    // A tm has no milliseconds, so the 0 to 999 left over are added back here.
    double out = static_cast<double>(t) * 1000.0 + (rest - restSec * 1000.0);
    return std::fabs(out) > kMaxMs ? kNaN : out;
}
}  // namespace

struct LocalDate::Fields {
    std::tm tm{};
    double ms = 0;
    bool ok = false;
};

LocalDate::LocalDate() : ms_(now().ms_) {}

// Fractions are cut toward zero, so 1.9 becomes 1 and -1.9 becomes -1.
LocalDate::LocalDate(double epochMs) : ms_(std::isfinite(epochMs) && std::fabs(epochMs) <= kMaxMs ? std::trunc(epochMs) : kNaN) {}

LocalDate::LocalDate(double year, double month0, double day, double hours, double minutes, double seconds, double ms)
    : ms_(fromLocalFields(year, month0, day, hours, minutes, seconds, ms)) {}

LocalDate LocalDate::now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return LocalDate(static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
}

LocalDate LocalDate::invalid() { return LocalDate(kNaN); }

bool LocalDate::valid() const { return !std::isnan(ms_); }

LocalDate::Fields LocalDate::fields() const {
    Fields f;
    if (!valid()) return f;
    // Rounds down so that times before 1970 keep a positive remainder: -1 ms is second -1 plus 999
    // ms.
    double secs = std::floor(ms_ / 1000.0);
    f.ms = ms_ - secs * 1000.0;
    std::time_t t = static_cast<std::time_t>(secs);
    f.ok = localtime_r(&t, &f.tm) != nullptr;
    return f;
}

double LocalDate::fullYear() const { auto f = fields(); return f.ok ? f.tm.tm_year + 1900.0 : kNaN; }
double LocalDate::month() const { auto f = fields(); return f.ok ? f.tm.tm_mon : kNaN; }
double LocalDate::date() const { auto f = fields(); return f.ok ? f.tm.tm_mday : kNaN; }
double LocalDate::day() const { auto f = fields(); return f.ok ? f.tm.tm_wday : kNaN; }
double LocalDate::hours() const { auto f = fields(); return f.ok ? f.tm.tm_hour : kNaN; }
double LocalDate::minutes() const { auto f = fields(); return f.ok ? f.tm.tm_min : kNaN; }
double LocalDate::seconds() const { auto f = fields(); return f.ok ? f.tm.tm_sec : kNaN; }
double LocalDate::milliseconds() const { auto f = fields(); return f.ok ? f.ms : kNaN; }

LocalDate LocalDate::plusDays(int days) const {
    auto f = fields();
    if (!f.ok) return invalid();
    // Goes through the local fields and not by adding 86400000 ms, so the offset is worked out
    // anew for the target day. January 31 plus one day passes day 32, which carries to February 1.
    return LocalDate(f.tm.tm_year + 1900.0, f.tm.tm_mon, f.tm.tm_mday + static_cast<double>(days), f.tm.tm_hour,
                     f.tm.tm_min, f.tm.tm_sec, f.ms);
}

std::string LocalDate::toString() const {
    auto f = fields();
    if (!f.ok) return "Invalid Date";
    char buf[128];
    // Seconds east of UTC. For -12600 the sign is taken first, then 3 hours and 30 minutes give
    // GMT-0330.
    long off = f.tm.tm_gmtoff;
    char sign = off < 0 ? '-' : '+';
    off = off < 0 ? -off : off;
    char head[64];
    std::strftime(head, sizeof head, "%a %b %d %H:%M:%S", &f.tm);
    std::snprintf(buf, sizeof buf, "%s GMT%c%02ld%02ld %d", head, sign, off / 3600, (off % 3600) / 60,
                  f.tm.tm_year + 1900);
    return buf;
}

void LocalDate::setTimeZone(const std::string& zone) {
    if (zone.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", zone.c_str(), 1);
    }
    // localtime_r need not look at TZ again by itself, so the change is applied here. It holds for
    // the whole process, and existing dates keep their instant but show new fields.
    tzset();
}

}  // namespace platform

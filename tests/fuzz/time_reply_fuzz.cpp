// The two server-time replies: Unix seconds as text (the gift module) and "HH/MM/SS/DD/MM/YYYY"
// (the store module), read into dates and used as the daily check uses them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Value.h"
#include "platform/time/LocalDate.h"
#include "trelk/force/DateObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double seconds = platform::parseNumber(text);
    const platform::LocalDate reply(seconds * 1000.0);
    const platform::LocalDate end = reply.plusDays(1);
    volatile bool due = reply >= end || end < reply;
    (void)due;
    (void)reply.toString();
    (void)(end - reply);
    (void)reply.hours();

    trelk::force::DateObject date;
    date.getDateFromString(text, "/");
    const platform::LocalDate local = date.toDate();
    (void)local.plusDays(1).toString();
    trelk::force::DateObject other;
    other.fromDate(local);
    (void)date.isNewerThan(other);
    (void)date.isEqual(other);
    return 0;
}

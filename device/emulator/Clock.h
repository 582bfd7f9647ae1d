#pragma once
// Time as the bay counts it: wall-clock milliseconds, shared by every process.

#include <cstdint>
#include <optional>

namespace tavik {

std::int64_t WallMillis();

// The drive's own calendar, strict where the system's (system/TimeConversion.h) is lenient:
// a date that names no day is refused, not carried over.
namespace bay_clock {

struct ClockFields {
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
};

// Seconds since 1970-01-01 00:00 UTC to UTC calendar fields, and back; nullopt for
// fields that name no real instant (month 13, 31 April, hour 24, ...).
ClockFields UtcCalendar(std::int64_t seconds);
std::optional<std::int64_t> UtcSeconds(const ClockFields& time);

}  // namespace bay_clock

}  // namespace tavik
